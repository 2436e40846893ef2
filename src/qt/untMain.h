// The main window: the alarm list, the editor for one alarm, the file choice, the status bar
// and the alarm timer.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/alarm_check.h"
#include "core/association.h"
#include "core/file_choice.h"
#include "core/lists.h"
#include "core/settings_store.h"
#include "forms/error_report.h"
#include "forms/services.h"
#include "forms/tray_gesture.h"
#include "forms/untMain.h"
#include "forms/wiring.h"
#include "qt/form_controls.h"

class QAction;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeView;

namespace vantrel {

class AlarmListModel;
class MinuteWake;
class TfrmAbout;
class TfrmOp;
class TfrmOpenWith;

// What the window needs from the system; tests hand in fakes.
struct MainServices {
    const Clock& clock;
    Launcher& launcher;
    // The boxes of every window go through the window's general error report to these.
    forms::MessageBoxService& boxes;
    const AssociationReader& associations;
    std::function<bool(const std::string& path)> fileExists;
    forms::FileDialogService& files;
    // The store of this run; none keeps the lists in the windows only.
    SettingsSession* settings = nullptr;
    // Whether a status area (a tray) is there to hide to; decided at each hide. Empty, the
    // shell asks the desktop, and makes the tray icon only once a host is there.
    std::function<bool()> statusAreaAvailable = [] { return true; };
    // How the icon sits in the status area; empty, the shell asks the icon in use.
    std::function<forms::TrayKind()> trayKind = nullptr;
};

class MainShell;

// The main window's widgets, carrying their events to the window's handlers in forms::TfrmMain.
class TfrmMain : public QMainWindow {
    Q_OBJECT
  public:
    TfrmMain(MainServices services, TfrmOpenWith& openWith, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The handlers and the state they keep; the widgets are found by their layout names.
    forms::TfrmMain& Form() { return *form_; }

    // Checks the alarms now and from then on at each minute's start.
    void StartAlarmTimer();
    // Tools › Options and About show these windows; they go to the tray with this one.
    void SetOtherWindows(TfrmOp* options, TfrmAbout* about);

  signals:
    // The program is to end with this code (after Exit's save, or at the end of the session).
    void quitRequested(int code);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildWindow();
    void BuildForm();
    void ShowReports();

    MainServices services_;
    TfrmOpenWith& frmOpenWith_;
    // The general error report, whose boxes this window owns.
    QtWindow window_{this};
    forms::ErrorReport report_;
    std::unique_ptr<AlarmListModel> alarmModel_;
    forms::Adapters adapters_;
    std::unique_ptr<QtAlarmList> list_;
    std::unique_ptr<QtStatusPanels> stat_;
    std::unique_ptr<MainShell> shell_;
    std::unique_ptr<forms::TfrmMain> form_;
    QTimer* reportRetry_ = nullptr;

    // The controls the window itself works with.
    QTreeView* LstAlarm_;
    QLabel* StatPanels_[3];
    QLineEdit* EdtHour_;
    QLineEdit* EdtMin_;
    QAction* Options2_;
    QAction* About1_;
    MinuteWake* TmrAlarm_;
};

}  // namespace vantrel
