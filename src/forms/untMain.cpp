/*
 * Runs the main window: its alarm list, the editor fields under it and the timed check all work on
 * the one row store, rows_. The store calls back before and after a change of its rows, and those
 * callbacks keep the edited row, the selection and the list view in step, then post a check. Add
 * turns the fields into a row and Edit turns a row back into fields; editItem_ links the two,
 * deciding whether Add replaces or appends. A change of file fills in the application through the
 * Open-with window's table. The tables at the end bind controls and handlers by name.
 */
#include "forms/untMain.h"

#include <algorithm>
#include <utility>

#include "core/alarm_row.h"
#include "core/error.h"
#include "core/file_choice.h"
#include "core/file_path.h"
#include "core/lists.h"
#include "forms/untOpenWith.h"

namespace vantrel::forms {

namespace {
constexpr const char* kErrorCaption = "Error";
// The values that Choose takes and Chosen returns for the schedule and the AM/PM groups.
constexpr int RdoDaily = MainControls::RdoDaily;
constexpr int RdoDays = MainControls::RdoDays;
constexpr int RdoDate = MainControls::RdoDate;
constexpr int RdoAm = MainControls::RdoAm;
constexpr int RdoPm = MainControls::RdoPm;
}  // namespace

// check_ is built from the member services_ because the parameter has been moved from by then;
// services_ must therefore be declared before check_ in the class.
TfrmMain::TfrmMain(MainControls controls, MainServices services, ErrorReport& report,
                   TfrmOpenWith& openWith, ProgramShell& shell)
    : c_(controls),
      services_(std::move(services)),
      report_(report),
      frmOpenWith_(openWith),
      shell_(shell),
      check_(services_.clock, services_.launcher, *this, this) {
    // From here on the row callbacks below arrive, and they use c_, check_ and shell_, so this
    // comes after the members are built.
    rows_.SetWatcher(this);
    report_.SetOwner(&c_.window);
    frmOpenWith_.SetErrorReport([this](const std::string& message) { ReportError(message); });
}

TfrmMain::~TfrmMain() {
    // Ends the callbacks before the members they use are destroyed.
    rows_.SetWatcher(nullptr);
}

// ---- Lists --------------------------------------------------------------------------------

void TfrmMain::ShowLists(StoredLists lists) {
    // Counted before the move on the next line, which takes the rows out of lists; SetLastCount
    // needs the number afterwards.
    const std::size_t count = lists.Alarms.size();
    rows_.Assign(std::move(lists.Alarms));
    SetRecentItems(lists.Recent);
    frmOpenWith_.LoadDefaultsTable(lists.Defaults);
    check_.SetLastCount(count);
    check_.SetMissedHours(lists.MissedAlarms);
    // The chosen hours outlive an option that is off: a limit of 0 with 6 stored hours gives 6
    // here while the check runs with 0; a limit of 4 gives 4 whatever the stored hours are.
    missedChosen_ = lists.MissedAlarms > 0 ? lists.MissedAlarms : lists.MissedAlarmsHours;
    check_.Restore(lists.State);
}

StoredLists TfrmMain::CurrentLists() const {
    // The values are positional and must follow the order of StoredLists' members. The result
    // holds rows of its own, whereas SaveSettings lends them.
    return {rows_.Rows(),         RecentFiles(),   frmOpenWith_.DefaultsTable(),
            check_.MissedHours(), check_.Record(), missedChosen_};
}

void TfrmMain::SetMissedAlarms(bool on, int hours) {
    // The hours are brought into range even when the option is turned off, since they are kept for
    // later: off with 0 hours gives limit 0 and chosen hours 1.
    hours = std::clamp(hours, 1, kMaxMissedHours);
    const int limit = on ? hours : 0;
    // Both values count: changing only the remembered hours while the option is off must still be
    // stored.
    if (limit == check_.MissedHours() && hours == missedChosen_)
        return;
    check_.SetMissedHours(limit);
    missedChosen_ = hours;
    // A setting holds from the moment it is made, as the log-on entry does: kept at once, not
    // only with the lists at the end.
    if (services_.settings == nullptr)
        return;
    // The new limit is already in force here, so a failed write is only logged and does not undo
    // it.
    try {
        services_.settings->KeepMissedAlarms(limit, missedChosen_);
    } catch (const std::exception& e) {
        shell_.Log(e.what());
    }
}

std::vector<std::string> TfrmMain::RecentFiles() const {
    // The combo box's items are themselves the recent-files list; the window keeps no second copy
    // that could drift from them.
    return c_.CmbFile.Items();
}

void TfrmMain::ClearRecentFiles() {
    SetRecentItems({});
}

void TfrmMain::SetRecentItems(const std::vector<std::string>& files) {
    // Replacing the items keeps the text of the file field, bytes and all.
    const std::string text = c_.CmbFile.Text();
    // Items first, then the text read above, so that whatever the new items do to the field is
    // overwritten.
    c_.CmbFile.SetItems(files);
    c_.CmbFile.SetText(text);
}

// The list is told of every change after the window has taken what it follows from it: the edited
// row, and the selection, which must not fall on the neighbour of a row that goes and stays on
// its row when rows before it come or go.
void TfrmMain::RowsAboutToBeReplaced() {
    // The old index would point at an unrelated row in the new list; with -1 the next Add appends.
    editItem_ = -1;
    c_.LstAlarm.ClearSelection();
    c_.LstAlarm.RowsAboutToBeReplaced();
}

void TfrmMain::RowsReplaced() {
    c_.LstAlarm.RowsReplaced();
    PostTick();
}

void TfrmMain::RowAboutToBeInserted(std::size_t index) {
    const int row = static_cast<int>(index);
    // A row inserted at the edited row's own index pushes it down too: with row 3 edited, an
    // insert at 3 or at 1 makes it 4, while an insert at 4 leaves it. The -1 of no edit stays
    // below every index.
    if (editItem_ >= row)
        ++editItem_;
    const int selected = c_.LstAlarm.SelectedRow();
    // Only worked out here; the view cannot select the new position until the row is in, so
    // FollowSelection applies it after RowInserted.
    selectionAfter_ = selected >= row ? selected + 1 : selected;
    c_.LstAlarm.RowAboutToBeInserted(index);
}

void TfrmMain::RowInserted() {
    c_.LstAlarm.RowInserted();
    FollowSelection();
    PostTick();
}

void TfrmMain::RowAboutToBeRemoved(std::size_t index) {
    const int row = static_cast<int>(index);
    // When the edited row itself goes, the edit ends and a later Add appends instead of
    // overwriting the row that moved into its place.
    if (editItem_ == row) {
        editItem_ = -1;
    } else if (editItem_ > row) {
        --editItem_;
    }
    const int selected = c_.LstAlarm.SelectedRow();
    if (selected == row)
        c_.LstAlarm.ClearSelection();
    // With row 5 selected, removing row 2 gives 4, removing row 7 leaves 5 and removing row 5
    // gives -1. No selection stays -1.
    selectionAfter_ = selected == row ? -1 : selected > row ? selected - 1 : selected;
    c_.LstAlarm.RowAboutToBeRemoved(index);
}

void TfrmMain::RowRemoved() {
    c_.LstAlarm.RowRemoved();
    FollowSelection();
    PostTick();
}

void TfrmMain::FollowSelection() {
    // Taken and reset in one step, so that a position is applied once. Nothing is selected when
    // the view has already moved its selection to the right row.
    const int row = std::exchange(selectionAfter_, -1);
    if (row >= 0 && c_.LstAlarm.SelectedRow() != row)
        c_.LstAlarm.SelectRow(row);
}

void TfrmMain::RowChanged(std::size_t index) {
    // The number and order of rows stay the same, so the edited row and the selection need no
    // shift, and no tick is posted.
    c_.LstAlarm.RowChanged(index);
}

// ---- The alarm timer and the reports ------------------------------------------------------

void TfrmMain::SetStatusText(int panel, const std::string& text) {
    // An unchanged text stops here, which spares the tray tip a needless update.
    if (c_.Stat.PanelText(panel) == text)
        return;
    c_.Stat.SetPanelText(panel, text);
    // TrayTipText reads the panels, so the new text must be in its panel first.
    shell_.SetTrayTip(TrayTipText());
}

void TfrmMain::PostTick() {
    // A changed number of rows is checked again at once, within the minute (a row added for this
    // minute starts now), not at the next minute's tick.
    if (tickPosted_)
        return;
    // Further changes before the queue gets to the tick share this one: adding ten rows in a row
    // costs a single check.
    tickPosted_ = true;
    shell_.Post([this] {
        // Cleared before the tick, so that rows the check itself removes can post another one.
        tickPosted_ = false;
        TmrAlarmTimer();
    });
}

void TfrmMain::KeepRecord(const CheckRecord& record) {
    if (services_.settings == nullptr)
        return;
    // An exception must not reach the check that called this. Only the first failure is logged, as
    // the flag turns true with it.
    try {
        services_.settings->KeepRecord(record);
    } catch (const std::exception& e) {
        // The alarm starts all the same; the save at the end keeps the record.
        if (!std::exchange(recordFailureLogged_, true))
            shell_.Log(e.what());
    }
}

void TfrmMain::TmrAlarmTimer() {
    // Errors are gathered over the whole tick and told together afterwards, so several failing
    // alarms make one report.
    const TickResult result = check_.Tick(rows_);
    if (!result.errors.empty())
        ReportError(CheckErrorsReport(result.errors));
}

void TfrmMain::ReportError(const std::string& message) {
    report_.ReportError(message);
}

BoxAnswer TfrmMain::Box(const std::string& text, const std::string& caption, BoxIcon icon,
                        BoxButtons buttons) {
    return report_.Show(&c_.window, text, caption, icon, buttons);
}

// ---- The editor ---------------------------------------------------------------------------

void TfrmMain::BtnAddClick() {
    // The texts are taken once, so that those checked for bars are the very ones stored, even if a
    // field changes while the question below is open.
    const std::string file = c_.CmbFile.Text();
    const std::string app = c_.EdtOpen.Text();
    const std::string hour = c_.EdtHour.Text();
    const std::string minute = c_.EdtMin.Text();
    if (file.empty()) {
        Box("No file to open selected", kErrorCaption, BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    // '|' ends a stored cell: no text that Add stores may hold one.
    const int schedule = c_.Schedule.Chosen();
    // Dates are read only for a date schedule: entries left in the list under another schedule are
    // neither checked nor stored.
    const std::vector<std::string> dates =
        schedule == RdoDate ? DateEntries() : std::vector<std::string>{};
    if (HoldsBar(file) || HoldsBar(app) || HoldsBar(hour) || HoldsBar(minute) ||
        std::any_of(dates.begin(), dates.end(), HoldsBar)) {
        Box(std::string(kBarRefusedMessage), kErrorCaption, BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    if (app == kNoApplication &&
        Box("Unable to determine default application for this file\n\r"
            "It might not run correctly, Continue?",
            kErrorCaption, BoxIcon::Error, BoxButtons::YesNo) != BoxAnswer::Yes) {
        return;
    }

    std::string scheduleText;
    if (schedule == RdoDays) {
        std::array<bool, 7> days{};
        bool any = false;
        // The assignments group from the right: the state of each box goes into days[d], and the
        // same value is then or-ed into any.
        for (std::size_t d = 0; d < days.size(); ++d)
            any |= days[d] = c_.ChkDays[d]->Checked();
        if (!any) {
            Box("No days selected", kErrorCaption, BoxIcon::Error, BoxButtons::Ok);
            return;
        }
        scheduleText = BuildWeekdaysSchedule(days);
    } else if (schedule == RdoDate) {
        if (dates.empty()) {
            Box("No dates selected", kErrorCaption, BoxIcon::Error, BoxButtons::Ok);
            return;
        }
        scheduleText = BuildDatesSchedule(dates);
    } else {
        scheduleText = std::string(kDailySchedule);
    }
    const std::string time = BuildTimeText(hour, minute, c_.Meridiem.Chosen() == RdoPm);
    // The file and application were read before the question; the edited row may have gone
    // meanwhile, and then Add appends.
    AlarmRow row{std::move(scheduleText), time, file, app};
    // The row callbacks have kept editItem_ on the row chosen for Edit, even if rows above it were
    // added or removed since.
    if (editItem_ >= 0) {
        rows_.Replace(static_cast<std::size_t>(editItem_), std::move(row));
    } else {
        rows_.Append(std::move(row));
    }

    // The reset comes last because it empties the file field, whose text SetRecentItems would
    // otherwise put back.
    std::vector<std::string> recent = RecentFiles();
    RememberRecentFile(recent, file);
    SetRecentItems(recent);
    BtnResetClick();
    // BtnResetClick leaves editItem_ alone; without this line the next Add would overwrite the row
    // just stored.
    editItem_ = -1;
}

void TfrmMain::BtnEditClick() {
    const int selected = c_.LstAlarm.SelectedRow();
    if (selected < 0) {
        Box("No alarm selected", kErrorCaption, BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    // The loading below only ticks boxes and inserts dates, so leftovers of an earlier entry must
    // go first or they would mix into this schedule.
    BtnResetClick();
    editItem_ = selected;
    // A copy, so the texts loaded below do not depend on the list staying as it is.
    const AlarmRow row = rows_.RowAt(static_cast<std::size_t>(selected));

    const LoadedSchedule schedule = ReadSchedule(row.Schedule);
    switch (schedule.kind) {
        case ScheduleKind::Daily:
            c_.Schedule.Choose(RdoDaily);
            break;
        case ScheduleKind::Days:
            c_.Schedule.Choose(RdoDays);
            for (std::size_t d = 0; d < schedule.days.size(); ++d) {
                if (schedule.days[d])
                    c_.ChkDays[d]->SetChecked(true);
            }
            break;
        case ScheduleKind::Dates:
            c_.Schedule.Choose(RdoDate);
            for (const std::string& entry : schedule.dates)
                InsertDate(entry);
            break;
    }

    // Each text goes into its field before it is converted, so one that is not a number is still
    // shown when StrToInt throws. AM/PM, file and application are then not loaded, and editItem_
    // stays set.
    try {
        const std::string hour = GetField(row.Time, 0, ':');
        c_.EdtHour.SetText(hour);
        SpinTo(c_.UpHour, StrToInt(hour));
        const std::string minute = GetField(row.Time, 1, ':');
        c_.EdtMin.SetText(minute);
        SpinTo(c_.UpMin, StrToInt(minute));
    } catch (const Error& e) {
        // Edit stops here; what it did so far stays.
        ReportError(e.what());
        return;
    }
    // Only the exact text AM chooses AM; any other third field gives PM.
    c_.Meridiem.Choose(GetField(row.Time + ":", 2, ':') == "AM" ? RdoAm : RdoPm);
    // EdtFileChange is not called here, so that the field shows the application stored with the
    // alarm and not one resolved anew.
    c_.CmbFile.SetText(row.File);
    c_.EdtOpen.SetText(row.OpenWith);
}

void TfrmMain::BtnDelClick() {
    if (c_.LstAlarm.SelectedRow() < 0) {
        Box("No Alarm selected", kErrorCaption, BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    if (Box("Are you sure you want to delete this alarm", "Check", BoxIcon::Information,
            BoxButtons::YesNo) != BoxAnswer::Yes) {
        return;
    }
    // The check may have removed rows while the question was open: the row selected now goes,
    // and none when the selected row went with them.
    const int selected = c_.LstAlarm.SelectedRow();
    if (selected >= 0)
        rows_.RemoveRow(static_cast<std::size_t>(selected));
}

void TfrmMain::BtnResetClick() {
    // The hour and minute fields keep their texts, and an edit under way stays under way: Add and
    // Edit, which call this, set editItem_ themselves afterwards.
    c_.Schedule.Choose(RdoDaily);
    c_.Meridiem.Choose(RdoPm);
    for (CheckButton* day : c_.ChkDays)
        day->SetChecked(false);
    c_.LstDate.Clear();
    // Emptying the file field is an edit like the user's: the change handler runs when there
    // was a text to empty.
    if (!c_.CmbFile.Text().empty()) {
        c_.CmbFile.SetText({});
        EdtFileChange();
    }
}

void TfrmMain::RdoDaysMouseUp() {
    // Tied to the mouse button's release and not to the choice, so Schedule.Choose in Edit and
    // Reset does not open the panel.
    c_.PnlDay.Show();
}

void TfrmMain::RdoDateMouseUp() {
    c_.PnlDate.Show();
}

void TfrmMain::BtnOkClick() {
    // Hiding is all that is needed: Add reads the day boxes directly, whether their panel is shown
    // or not.
    c_.PnlDay.Hide();
}

void TfrmMain::BtnOk2Click() {
    c_.PnlDate.Hide();
}

std::vector<std::string> TfrmMain::DateEntries() const {
    std::vector<std::string> entries;
    const int count = c_.LstDate.Count();
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        entries.push_back(c_.LstDate.Item(i));
    return entries;
}

void TfrmMain::InsertDate(const std::string& entry) {
    // The position is worked out from the entries as they are now, so it must be asked anew for
    // each insert. Duplicates are not looked for here; BtnAddDateClick does that before it calls.
    c_.LstDate.Insert(static_cast<int>(DateListPosition(DateEntries(), entry)), entry);
}

void TfrmMain::BtnAddDateClick() {
    const std::string entry = DateEntryText(c_.DateAdd.Date());
    const std::vector<std::string> entries = DateEntries();
    // Entries are compared as text, so this relies on DateEntryText giving one day the same text
    // each time.
    if (std::find(entries.begin(), entries.end(), entry) != entries.end()) {
        Box("Date already in list", "Duplicate", BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    InsertDate(entry);
}

void TfrmMain::BtnDelDateClick() {
    const int selected = c_.LstDate.SelectedIndex();
    if (selected < 0)
        return;
    // Cleared first, so that the list does not select the next date in its place and a second
    // Delete removes nothing.
    c_.LstDate.ClearSelection();
    c_.LstDate.Remove(selected);
}

bool TfrmMain::UpDownChangingEx(Spinner& sender, int value, StepDirection direction) {
    // Both spinners share this handler and are told apart by address; a sender other than UpHour
    // is taken for the minute.
    TextField& field = &sender == &c_.UpHour ? c_.EdtHour : c_.EdtMin;
    const StepOutcome outcome = StepRule(value, sender.Min(), sender.Max(), direction);
    if (outcome.text)
        field.SetText(*outcome.text);
    // The rule may set a position of its own, apart from the one asked for; the result then tells
    // the caller whether the asked value may be taken as well.
    if (outcome.position)
        sender.SetPosition(*outcome.position);
    return outcome.allow;
}

void TfrmMain::SpinTo(Spinner& spinner, int value) {
    // A position set by code passes the same rule as a click, with no direction. The rule may
    // rewrite the field's text, so callers set the text before they call this.
    if (value != spinner.Position() && UpDownChangingEx(spinner, value, StepDirection::None))
        spinner.SetPosition(value);
}

void TfrmMain::FormShow() {
    // Only the first showing fills in the time; coming back from the tray later must not overwrite
    // what the user has entered.
    if (shown_)
        return;
    shown_ = true;
    // One reading of the clock serves hour, minute and date, so they agree even when midnight
    // passes during the filling.
    const LocalDateTime now = services_.clock.Now();
    const TimePrefill prefill = PrefillTime(now);
    c_.EdtHour.SetText(TwoDigits(prefill.hour12));
    SpinTo(c_.UpHour, prefill.hour12);
    c_.EdtMin.SetText(TwoDigits(prefill.minute));
    SpinTo(c_.UpMin, prefill.minute);
    c_.Meridiem.Choose(prefill.pm ? RdoPm : RdoAm);
    c_.DateAdd.SetDate(now.date);
}

// ---- The file choice ----------------------------------------------------------------------

void TfrmMain::EdtFileChange() {
    const std::string path = c_.CmbFile.Text();
    try {
        // The Open-with table is read on each change, so a default added there counts from the
        // next change of file.
        c_.EdtOpen.SetText(ResolveOpenWith(path, services_.fileExists(path),
                                           frmOpenWith_.DefaultsTable(), services_.associations));
    } catch (const Error& e) {
        ReportError(e.what());  // the application field keeps its text
    }
}

void TfrmMain::CmbFileSelect(int index) {
    const std::vector<std::string> items = c_.CmbFile.Items();
    // An index outside the items, such as -1 for no item, changes nothing.
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    c_.CmbFile.SetText(items[static_cast<std::size_t>(index)]);
    // Choosing an item must fill in the application just as typing the path does, so the handler
    // is called directly.
    EdtFileChange();
}

void TfrmMain::SpdOpenClick() {
    c_.CmbFile.SetText(services_.files.BrowseForFile(&c_.window, "Add File", "", kAllFilesFilter));
    EdtFileChange();
}

void TfrmMain::SpdOpen2Click() {
    const std::string app = c_.EdtOpen.Text();
    // With kSelfApplication in the field no dialog opens and the text stays.
    if (app == kSelfApplication)
        return;
    // The dialog starts in the folder of the application now shown.
    c_.EdtOpen.SetText(services_.files.BrowseForFile(&c_.window, "Default Application",
                                                     ExtractFilePath(app), kProgramsFilter));
}

void TfrmMain::EdtOpenDblClick() {
    // What counts is what the two fields show now; the texts stay in the Open-with window's
    // fields after a refusal, where the user finds them when the window is next shown.
    frmOpenWith_.SetFieldTexts(ExtractFileExt(c_.CmbFile.Text()), c_.EdtOpen.Text());
    frmOpenWith_.AddFromFields(&c_.window);
}

// ---- The wiring ---------------------------------------------------------------------------

MainControls MainControlsOf(Window& window, AlarmList& list, StatusPanels& stat,
                            const ControlLookup& lookup) {
    // Gives pointers because an array cannot hold references. The controls belong to the caller
    // and must outlive the MainControls built here.
    const auto check = [&](std::string_view name) { return &Find<CheckButton>(lookup, name); };
    std::array<CheckButton*, 7> days{};
    // kDayBoxes fixes which day each index means; Add and Edit use the same index for a box and
    // for its day in the schedule, so its order must match theirs.
    for (std::size_t d = 0; d < days.size(); ++d)
        days[d] = check(kDayBoxes[d]);
    // The values are positional and must follow MainControls' members. The hour and minute
    // controls have the same types, so swapping them would still compile.
    return {window,
            list,
            {check("RdoDaily"), check("RdoDays"), check("RdoDate")},
            Find<TextField>(lookup, "EdtHour"),
            Find<Spinner>(lookup, "UpHour"),
            Find<TextField>(lookup, "EdtMin"),
            Find<Spinner>(lookup, "UpMin"),
            {check("RdoAm"), check("RdoPm")},
            Find<ComboBox>(lookup, "CmbFile"),
            Find<TextField>(lookup, "EdtOpen"),
            Find<Panel>(lookup, "PnlDay"),
            days,
            Find<Panel>(lookup, "PnlDate"),
            Find<ListBox>(lookup, "LstDate"),
            Find<DatePicker>(lookup, "DateAdd"),
            stat};
}

std::span<const EventHandler<TfrmMain>> MainEvents() {
    using E = ControlEvent;
    using F = TfrmMain;
    // Static, because the returned span only points at the table. UpHour and UpMin share a handler
    // that tells them apart by its sender, and CmbFile has one handler for typing and one for
    // choosing. RdoDaily needs no entry, having no panel to open.
    static const EventHandler<TfrmMain> events[] = {
        {"BtnAdd", E::Click, &F::BtnAddClick},
        {"BtnEdit", E::Click, &F::BtnEditClick},
        {"BtnDel", E::Click, &F::BtnDelClick},
        {"BtnReset", E::Click, &F::BtnResetClick},
        {"RdoDays", E::MouseUp, &F::RdoDaysMouseUp},
        {"RdoDate", E::MouseUp, &F::RdoDateMouseUp},
        {"UpHour", E::Changing, &F::UpDownChangingEx},
        {"UpMin", E::Changing, &F::UpDownChangingEx},
        {"CmbFile", E::EditChange, &F::EdtFileChange},
        {"CmbFile", E::Select, &F::CmbFileSelect},
        {"SpdOpen", E::Click, &F::SpdOpenClick},
        {"EdtOpen", E::DoubleClick, &F::EdtOpenDblClick},
        {"SpdOpen2", E::Click, &F::SpdOpen2Click},
        {"BtnOk", E::Click, &F::BtnOkClick},
        {"BtnAddDate", E::Click, &F::BtnAddDateClick},
        {"BtnDelDate", E::Click, &F::BtnDelDateClick},
        {"BtnOk2", E::Click, &F::BtnOk2Click},
    };
    return events;
}

}  // namespace vantrel::forms
