// The main window: the alarm list, the editor for one alarm, the file choice, the status bar
// and the alarm timer.
#pragma once

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form_controls.h"
#include "app/up_down.h"
#include "core/alarm_check.h"
#include "core/association.h"
#include "core/file_choice.h"
#include "core/lists.h"
#include "core/settings_store.h"
#include "forms/error_report.h"
#include "forms/services.h"
#include "platform/message_boxes.h"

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
class TfrmAbout;
class TfrmOp;
class TfrmOpenWith;

// What the window needs from the system; tests hand in fakes.
struct MainServices {
    const Clock& clock;
    Launcher& launcher;
    MessageBoxes& boxes;
    const AssociationReader& associations;
    std::function<bool(const std::string& path)> fileExists;
    std::function<std::string(QWidget* owner, const std::string& title, const std::string& folder,
                              const std::vector<FileFilter>& filter)>
        browseForFile;
    // The store of this run; none keeps the lists in the windows only.
    SettingsSession* settings = nullptr;
    // Whether a status area (a tray) is there to hide to; decided at each hide.
    std::function<bool()> statusAreaAvailable = [] { return true; };
    // Whether the status area is a StatusNotifierItem host, where one click activates.
    std::function<bool()> statusNotifierHost = [] { return false; };
};

class TfrmMain : public QMainWindow, public forms::RecentList, private StatusSink {
    Q_OBJECT
  public:
    TfrmMain(MainServices services, TfrmOpenWith& openWith, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The lists while the program runs live in the controls (the alarms in the list's rows);
    // these fill and read them.
    void ShowLists(StoredLists lists);
    StoredLists CurrentLists() const;

    // The last steps of the first show: the editor's hour, minute, AM/PM and date from the clock.
    void PrefillEditor();

    // The general error report: a box owned by this window, shown after the running handler
    // and never while another box or dialog is open; reports wait their turn.
    void ReportError(const std::string& message);

    // One tick of the alarm timer (the timer calls it every second).
    void TmrAlarmTimer();
    void StartAlarmTimer();

    // The alarm list's rows: those the list shows and the check reads.
    AlarmRows& Rows();
    const AlarmRows& Rows() const;
    // The row being edited, or -1 when Add appends: it follows its row when rows before it go,
    // and the edit ends when its row goes.
    int EditItem() const { return editItem_.isValid() ? editItem_.row() : -1; }
    std::string FileText() const;
    std::string OpenText() const;
    void SetFileText(const std::string& bytes);
    void SetOpenText(const std::string& bytes);
    std::vector<std::string> RecentFiles() const override;
    void ClearRecentFiles() override;
    void SetRecentItems(const std::vector<std::string>& files);
    std::string StatusText(int panel) const;

    // Handlers, by the names the window's controls know them by.
    void BtnAddClick();
    void BtnEditClick();
    void BtnDelClick();
    void BtnResetClick();
    void RdoDaysMouseUp();
    void RdoDateMouseUp();
    void BtnOkClick();
    void BtnOk2Click();
    void BtnAddDateClick();
    void BtnDelDateClick();
    bool UpDownChangingEx(UpDown* sender, int value, StepDirection direction);
    void EdtFileChange();
    void SpdOpenClick();
    void SpdOpen2Click();

    // The shell: start-up, the tray icon, hiding, saving.
    // The creation steps: the tray icon, the minimize handler, the minute cleared, and with
    // the "s" switch the toggle posted so that the event loop's first act hides the program.
    void FormCreate(bool hiddenStart);
    // Loads the three lists once per run; the store's reports follow the window's show.
    void LoadSettings();
    // Saves the three lists; removeIcon also takes the tray icon away (Exit, log-off).
    // False, with the message, when the save failed.
    bool SaveSettings(bool removeIcon, std::string* error);
    void AddTrayIcon();
    void SetTrayTip(const QString& tip);
    QString TrayTipText() const;
    void HideToTray();
    void ShowFromTray();
    void Toggle();
    bool InTray() const { return inTray_; }
    void HideShow1Click() { Toggle(); }
    void Exit1Click();
    // Saves at the end of the session and ends; a failed save goes to standard error.
    void EndSession(int signal);
    // The session manager's request to save: the program goes on running, icon and all.
    void CommitData();

    // Double-click on EdtOpen: adds the file's extension with the application shown to the
    // Open-with defaults, without showing that window.
    void EdtOpenDblClick();

    void SetOtherWindows(TfrmOp* options, TfrmAbout* about) {
        frmOp_ = options;
        frmAbout_ = about;
    }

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
    QTimer* TmrAlarm;

  signals:
    // The program is to end with this code (after Exit's save, or at the end of the session).
    void quitRequested(int code);
    void statusTextsChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildWindow();
    void BuildTray();
    void WatchStatusArea();
    void SetStatusText(int panel, const std::string& text) override;
    void RemoveAlarmRow(int index);
    // The selected row of the alarm list, or -1.
    int SelectedAlarmRow() const;
    void InsertDate(const std::string& entry);
    std::vector<std::string> DateEntries() const;
    void ShowWindowFront(QWidget* window);
    void BringBackHiddenWindows();
    void ScheduleNextTick();
    // Every box of this window goes through here, so that reports know when one is open.
    MessageAnswer Box(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons);
    void ShowReports();

    MainServices services_;
    // The general error report and its boxes, owned by this window.
    QtWindow reportOwner_{this};
    QtBoxes reportBoxes_{services_.boxes};
    forms::ErrorReport report_;
    TfrmOpenWith& frmOpenWith_;
    TfrmOp* frmOp_ = nullptr;
    TfrmAbout* frmAbout_ = nullptr;
    AlarmCheck check_;
    AlarmListModel* alarmModel_ = nullptr;
    QPersistentModelIndex editItem_;
    bool inTray_ = false;
    bool prefilled_ = false;
    bool statusAreaSeen_ = true;
    // The other windows and open boxes that went to the tray with this one.
    QList<QPointer<QWidget>> hiddenWith_;
    QTimer* reportRetry_ = nullptr;
    QTimer* statusAreaWatch_ = nullptr;
};

}  // namespace vantrel
