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
#include "qt/form_controls.h"
#include "qt/up_down.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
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
class TfrmMain : public QMainWindow, public forms::RecentList {
    Q_OBJECT
  public:
    TfrmMain(MainServices services, TfrmOpenWith& openWith, QWidget* parent = nullptr);
    ~TfrmMain() override;

    forms::TfrmMain& Form() { return *form_; }

    // The lists while the program runs live in the controls (the alarms in the list's rows).
    void ShowLists(StoredLists lists) { form_->ShowLists(std::move(lists)); }
    StoredLists CurrentLists() const { return form_->CurrentLists(); }

    // The general error report: a box owned by this window, shown after the running handler
    // and never while another box or dialog is open; reports wait their turn.
    void ReportError(const std::string& message) { form_->ReportError(message); }

    // One tick of the alarm timer; the timer runs it just after the start of each wall-clock
    // minute and when the clock is set.
    void TmrAlarmTimer() { form_->TmrAlarmTimer(); }
    // Checks the alarms now and from then on at each minute's start.
    void StartAlarmTimer();

    AlarmRows& Rows() { return form_->Rows(); }
    const AlarmRows& Rows() const { return form_->Rows(); }
    int EditItem() const { return form_->EditItem(); }
    std::string FileText() const;
    std::string OpenText() const;
    void SetFileText(const std::string& bytes);
    void SetOpenText(const std::string& bytes);
    std::vector<std::string> RecentFiles() const override { return form_->RecentFiles(); }
    void ClearRecentFiles() override { form_->ClearRecentFiles(); }
    void SetRecentItems(const std::vector<std::string>& files) { form_->SetRecentItems(files); }
    std::string StatusText(int panel) const;

    // Handlers, by the names the window's controls know them by.
    void BtnAddClick() { form_->BtnAddClick(); }
    void BtnEditClick() { form_->BtnEditClick(); }
    void BtnDelClick() { form_->BtnDelClick(); }
    void BtnResetClick() { form_->BtnResetClick(); }
    void RdoDaysMouseUp() { form_->RdoDaysMouseUp(); }
    void RdoDateMouseUp() { form_->RdoDateMouseUp(); }
    void BtnOkClick() { form_->BtnOkClick(); }
    void BtnOk2Click() { form_->BtnOk2Click(); }
    void BtnAddDateClick() { form_->BtnAddDateClick(); }
    void BtnDelDateClick() { form_->BtnDelDateClick(); }
    void EdtFileChange() { form_->EdtFileChange(); }
    void SpdOpenClick() { form_->SpdOpenClick(); }
    void SpdOpen2Click() { form_->SpdOpen2Click(); }
    void EdtOpenDblClick() { form_->EdtOpenDblClick(); }
    void PrefillEditor() { form_->FormShow(); }

    // The shell: start-up, the tray icon, hiding, saving.
    void FormCreate(bool hiddenStart);
    void LoadSettings() { form_->LoadSettings(); }
    bool SaveSettings(bool removeIcon, std::string* error) {
        return form_->SaveSettings(removeIcon, error);
    }
    QString TrayTipText() const;
    void HideToTray() { form_->HideToTray(); }
    void ShowFromTray() { form_->ShowFromTray(); }
    void Toggle() { form_->Toggle(); }
    bool InTray() const { return form_->InTray(); }
    void HideShow1Click() { form_->HideShow1Click(); }
    void Exit1Click() { form_->Exit1Click(); }
    // Saves at the end of the session and ends; a failed save goes to standard error.
    void EndSession(int signal);
    // The session manager's request to save: the program goes on running, icon and all.
    void CommitData() { form_->CommitData(); }

    void SetOtherWindows(TfrmOp* options, TfrmAbout* about);

    // Controls, by their names.
    QTreeView* LstAlarm;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QPushButton* BtnAdd;
    QPushButton* BtnEdit;
    QPushButton* BtnDel;
    QPushButton* BtnReset;
    QFrame* PnlDate;
    QFrame* PnlDay;
    QStatusBar* Stat;
    QLabel* StatPanels[3];
    QRadioButton* RdoDaily;
    QRadioButton* RdoDays;
    QRadioButton* RdoDate;
    QButtonGroup* ScheduleGroup;  // RdoDaily, RdoDays, RdoDate: exactly one is chosen
    QLineEdit* EdtHour;
    UpDown* UpHour;
    QLineEdit* EdtMin;
    UpDown* UpMin;
    QWidget* PnlAmPm;
    QRadioButton* RdoAm;
    QRadioButton* RdoPm;
    QButtonGroup* AmPmGroup;
    QCheckBox* ChkDays[7];  // ChkSun .. ChkSat
    QListWidget* LstDate;
    QDateEdit* DateAdd;
    QPushButton* BtnAddDate;
    QPushButton* BtnDelDate;
    QPushButton* BtnOk;
    QPushButton* BtnOk2;
    QComboBox* CmbFile;
    QToolButton* SpdOpen;
    QLabel* LblOpenWith;
    QLineEdit* EdtOpen;
    QToolButton* SpdOpen2;
    QMenu* File1;
    QAction* Exit2;  // File › Exit
    QSystemTrayIcon* TrayIcon;
    QMenu* PopTray;
    QAction* HideShow1;
    QAction* N1;
    QAction* Exit1;  // the tray menu's Exit
    QMenu* Tools1;
    QAction* Options2;
    QAction* Openwithlist1;
    QAction* About1;
    MinuteWake* TmrAlarm;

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
};

}  // namespace vantrel
