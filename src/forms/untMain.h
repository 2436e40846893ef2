// The main window: the alarm list, the editor for one alarm, the file choice, the status bar and
// the alarm timer, and the program's shell: the tray icon, hiding, loading and saving the lists.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_check.h"
#include "core/association.h"
#include "core/editor.h"
#include "core/settings_store.h"
#include "forms/controls.h"
#include "forms/error_report.h"
#include "forms/services.h"
#include "forms/wiring.h"

namespace vantrel::forms {

class TfrmOpenWith;

struct MainControls {
    // The places of the radio buttons in their groups.
    static constexpr int RdoDaily = 0, RdoDays = 1, RdoDate = 2;
    static constexpr int RdoAm = 0, RdoPm = 1;

    Window& window;
    AlarmList& LstAlarm;
    RadioGroup Schedule;  // RdoDaily, RdoDays, RdoDate
    TextField& EdtHour;
    Spinner& UpHour;
    TextField& EdtMin;
    Spinner& UpMin;
    RadioGroup Meridiem;  // RdoAm, RdoPm
    ComboBox& CmbFile;
    TextField& EdtOpen;
    Panel& PnlDay;
    std::array<CheckButton*, 7> ChkDays;  // kDayBoxes
    Panel& PnlDate;
    ListBox& LstDate;
    DatePicker& DateAdd;
    StatusPanels& Stat;
};

// The day panel's boxes by their table names, Sunday first.
inline constexpr std::array<std::string_view, 7> kDayBoxes = {
    "ChkSun", "ChkMon", "ChkTue", "ChkWed", "ChkThu", "ChkFri", "ChkSat"};

// The main window's controls, its table's ones taken from the front end's adapters by name.
MainControls MainControlsOf(Window& window, AlarmList& list, StatusPanels& stat,
                            const ControlLookup& lookup);

// What the shell asks of the front end: the tray icon, and hiding and showing the program's
// windows.
class ProgramShell {
  public:
    virtual ~ProgramShell() = default;
    // Whether a status area (a tray) is there to hide to; asked at each hide.
    virtual bool StatusAreaAvailable() const = 0;
    // Adds the icon to the status area (again, after the area came back).
    virtual void ShowTrayIcon() = 0;
    virtual void RemoveTrayIcon() = 0;
    // The tip's lines are joined by "\n\r".
    virtual void SetTrayTip(const std::string& tip) = 0;
    virtual bool MainVisible() const = 0;
    virtual bool MainMinimised() const = 0;
    // Minimises the main window to the taskbar.
    virtual void MinimiseMain() = 0;
    // Hides the main window with the program's other shown windows and open message boxes, and
    // remembers those others.
    virtual void HideProgram() = 0;
    // Shows the main window (restored when minimised) in front, and brings back what went with it.
    virtual void ShowProgram() = 0;
    // Brings back what went with the main window, which is already shown.
    virtual void BringBackHidden() = 0;
    // Runs action from the event loop, after the running handler.
    virtual void Post(std::function<void()> action) = 0;
    // Ends the program's event loop with this code.
    virtual void Quit(int code) = 0;
    // A save's notes that no window shows (standard error where there is one).
    virtual void Log(const std::string& line) = 0;
};

struct MainServices {
    const Clock& clock;
    Launcher& launcher;
    const AssociationReader& associations;
    FileDialogService& files;
    std::function<bool(const std::string& path)> fileExists;
    // The store of this run; none keeps the lists in the windows only.
    SettingsSession* settings = nullptr;
};

class TfrmMain final : public RecentList,
                       public MissedAlarmsOption,
                       private StatusSink,
                       private CheckJournal,
                       private AlarmRows::Watcher {
  public:
    // The report's boxes are owned by controls.window; openWith holds the defaults table.
    TfrmMain(MainControls controls, MainServices services, ErrorReport& report,
             TfrmOpenWith& openWith, ProgramShell& shell);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    // The lists while the program runs live in the controls (the alarms in the list's rows).
    void ShowLists(StoredLists lists);
    StoredLists CurrentLists() const;

    AlarmRows& Rows() { return rows_; }
    const AlarmRows& Rows() const { return rows_; }
    // The row being edited, or -1 when Add appends: it follows its row when rows before it go,
    // and the edit ends when its row goes.
    int EditItem() const { return editItem_; }

    std::vector<std::string> RecentFiles() const override;
    void ClearRecentFiles() override;
    void SetRecentItems(const std::vector<std::string>& files);

    int MissedHours() const override { return check_.MissedHours(); }
    int ChosenMissedHours() const override { return missedChosen_; }
    void SetMissedAlarms(bool on, int hours) override;

    // The first show: the editor's hour, minute, AM/PM and date from the clock, once.
    void FormShow();

    // The general error report, shown after the running handler.
    void ReportError(const std::string& message);

    // One tick of the alarm timer. The front end calls it at the start of every minute and when
    // the clock was set or the machine woke up; the window itself runs one after every change
    // of the number of rows.
    void TmrAlarmTimer();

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
    // Before a spinner's position changes, by a step (Up, Down) or by code (None): sets the
    // field beside it; false refuses the value asked for.
    bool UpDownChangingEx(Spinner& sender, int value, StepDirection direction);
    void EdtFileChange();
    // An item of the file list chosen: it becomes the field's text, and the change handler runs.
    void CmbFileSelect(int index);
    void SpdOpenClick();
    void SpdOpen2Click();
    // Double-click on EdtOpen: adds the file's extension with the application shown to the
    // Open-with defaults, without showing that window.
    void EdtOpenDblClick();

    // The shell.
    // The creation steps: the tray icon, the minute cleared, and with the "s" switch the toggle
    // posted so that the event loop's first act hides the program.
    void FormCreate(bool hiddenStart);
    // Loads the three lists once per run; the store's reports follow.
    void LoadSettings();
    // Saves the three lists; removeIcon also takes the tray icon away (Exit, log-off). False,
    // with the message, when the save failed.
    bool SaveSettings(bool removeIcon, std::string* error);
    std::string TrayTipText() const;
    void HideToTray();
    void ShowFromTray();
    void Toggle();
    bool InTray() const { return inTray_; }
    void HideShow1Click() { Toggle(); }
    void Exit1Click();
    // The end of the session: saves and ends; a failed save is logged and ends with code 1.
    void EndSession(const std::string& why);
    // The session manager's request to save: the program goes on running, icon and all.
    void CommitData();
    // When the status area may have gone away or come back: whether it did.
    void WatchStatusArea();
    // The window was minimised, or came back from the taskbar.
    void WindowMinimised();
    void WindowRestored();

  private:
    void SetStatusText(int panel, const std::string& text) override;
    void KeepRecord(const CheckRecord& record) override;
    // A tick after the running handler, once however many changes ask for it.
    void PostTick();
    void RowsAboutToBeReplaced() override;
    void RowsReplaced() override;
    void RowAboutToBeInserted(std::size_t index) override;
    void RowInserted() override;
    void RowAboutToBeRemoved(std::size_t index) override;
    void RowRemoved() override;
    void RowChanged(std::size_t index) override;
    // Selects the row the selection followed, where the list did not move it itself.
    void FollowSelection();

    BoxAnswer Box(const std::string& text, const std::string& caption, BoxIcon icon,
                  BoxButtons buttons);
    // Sets a spinner's position as code does: the changing handler decides.
    void SpinTo(Spinner& spinner, int value);
    std::vector<std::string> DateEntries() const;
    void InsertDate(const std::string& entry);

    MainControls c_;
    MainServices services_;
    ErrorReport& report_;
    TfrmOpenWith& frmOpenWith_;
    ProgramShell& shell_;
    AlarmRows rows_;
    AlarmCheck check_;
    // The missed-alarms hours the user chose; the check's limit while the option is on.
    int missedChosen_ = kDefaultMissedHours;
    int editItem_ = -1;
    bool inTray_ = false;
    bool shown_ = false;
    bool statusAreaSeen_ = true;
    bool tickPosted_ = false;
    bool recordFailureLogged_ = false;
    // Where the selected row is once the row that comes or goes has: -1 for none.
    int selectionAfter_ = -1;
};

// Which event of which control of the main window runs which handler.
std::span<const EventHandler<TfrmMain>> MainEvents();

}  // namespace vantrel::forms
