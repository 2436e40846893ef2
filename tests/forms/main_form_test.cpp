// The main window over fake controls: Add, Edit and Delete with their refusals, the date list,
// the spinners, the alarm timer, and the shell's hiding, Exit and end of the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "forms/untMain.h"
#include "forms/untOpenWith.h"
#include "support/fake_clock.h"
#include "support/fake_forms.h"
#include "support/memory_association_reader.h"
#include "support/memory_registry_store.h"
#include "support/recording_launcher.h"

using namespace vantrel;
using namespace vantrel::forms;
using namespace vantrel::testing;
using namespace std::chrono;

namespace {

// Holds the shell's state as plain fields and only records what is asked of it: quits, log lines
// and posted actions pile up in vectors for the tests to read. Quit does not end anything, so a
// test can go on using the form after it. A minimised window still counts as visible, so
// MinimiseMain sets both flags, while HideProgram clears visible and marks the other windows
// hidden.
struct FakeShell : ProgramShell {
    bool statusArea = true;
    bool iconShown = false;
    std::string tip;
    bool visible = true, minimised = false, othersHidden = false;
    std::vector<std::function<void()>> posted;
    std::vector<int> quits;
    std::vector<std::string> log;
    bool StatusAreaAvailable() const override { return statusArea; }
    void ShowTrayIcon() override { iconShown = true; }
    void RemoveTrayIcon() override { iconShown = false; }
    void SetTrayTip(const std::string& t) override { tip = t; }
    bool MainVisible() const override { return visible; }
    bool MainMinimised() const override { return minimised; }
    void MinimiseMain() override { visible = minimised = true; }
    void HideProgram() override { visible = false, othersHidden = true; }
    void ShowProgram() override { visible = true, minimised = othersHidden = false; }
    void BringBackHidden() override { othersHidden = false; }
    void Post(std::function<void()> action) override { posted.push_back(std::move(action)); }
    void Quit(int code) override { quits.push_back(code); }
    void Log(const std::string& line) override { log.push_back(line); }
    // The queue is swapped for an empty one before the loop, so an action that posts another does
    // not grow the vector being walked. What it posts waits for the next RunPosted.
    void RunPosted() {
        for (auto& action : std::exchange(posted, {}))
            action();
    }
};

// The real TfrmMain over fakes that the tests set and read directly. Members are destroyed in
// reverse order, so form, declared last, goes first, while the controls, services and shell handed
// to it still exist. Keep it below them.
struct MainFormTest : ::testing::Test {
    FakeWindow window, openWithWindow;
    FakeAlarmList LstAlarm;
    FakeCheckButton RdoDaily, RdoDays, RdoDate, RdoAm, RdoPm;
    FakeTextField EdtHour, EdtMin, EdtOpen, EdtExt, EdtDef;
    FakeSpinner UpHour{kHourMin, kHourMax, kHourMax}, UpMin{kMinuteMin, kMinuteMax, 0};
    FakeComboBox CmbFile;
    FakePanel PnlDay, PnlDate;
    // Counted from Sunday: the tests below have 1 as Mon, 2 as Tue and 5 as Fri.
    FakeCheckButton ChkDays[7];
    FakeListBox LstDate;
    FakeDatePicker DateAdd;
    FakeStatusPanels Stat;
    FakeReportList LstOpenWith;

    // Tests that leave the clock alone rely on its starting time, 5 March 2025 at 09:00, which the
    // stored last check below shows. Another starting time would change which alarms are due in
    // them.
    FakeClock clock;
    RecordingLauncher launcher;
    // The lookup takes two steps, from the extension to a class name and from there to its open
    // command. A .txt file therefore shows /usr/bin/editor, without the %1, while an extension
    // with no entry here, such as .mp3, shows "?".
    MemoryAssociationReader associations{{".txt", "textfile"},
                                         {R"(textfile\shell\open\command)", "/usr/bin/editor %1"}};
    FakeBoxes boxes;
    FakeFileDialog files;
    FakeShell shell;
    MemoryRegistryStore store;
    SettingsSession settings{OpenerOf(store)};
    // The callback only raises a flag, where a program would arrange for the report to be shown
    // later. A test that expects a report checks the flag and then calls ShowReports itself.
    ErrorReport report{boxes, [this] { reportPosted = true; }};
    bool reportPosted = false;
    TfrmOpenWith openWith{{openWithWindow, LstOpenWith, EdtExt, EdtDef},
                          {associations, boxes, files, {}}};
    std::unique_ptr<TfrmMain> form;

    void SetUp() override {
        // Done before the form is built, so that it starts with one button chosen in each group,
        // the schedule and the half of the day.
        RdoDaily.checked = RdoPm.checked = true;
        form = std::make_unique<TfrmMain>(
            MainControls{window,
                         LstAlarm,
                         {&RdoDaily, &RdoDays, &RdoDate},
                         EdtHour,
                         UpHour,
                         EdtMin,
                         UpMin,
                         {&RdoAm, &RdoPm},
                         CmbFile,
                         EdtOpen,
                         PnlDay,
                         {&ChkDays[0], &ChkDays[1], &ChkDays[2], &ChkDays[3], &ChkDays[4],
                          &ChkDays[5], &ChkDays[6]},
                         PnlDate,
                         LstDate,
                         DateAdd,
                         Stat},
            MainServices{clock, launcher, associations, files,
                         [](const std::string& path) { return path.ends_with(".txt"); }, &settings},
            report, openWith, shell);
    }

    // A person's click on a radio button: the front end keeps its group.
    void Choose(FakeCheckButton& chosen) {
        // Setting checked on one fake does not clear its neighbours, so the group is kept here by
        // hand.
        for (auto group : {std::vector<FakeCheckButton*>{&RdoDaily, &RdoDays, &RdoDate},
                           std::vector<FakeCheckButton*>{&RdoAm, &RdoPm}}) {
            // The group without the clicked button is left as it is: choosing RdoAm must not touch
            // the schedule.
            if (std::find(group.begin(), group.end(), &chosen) == group.end())
                continue;
            for (FakeCheckButton* button : group)
                button->checked = button == &chosen;
        }
    }
    // The names of the chosen radio buttons.
    std::string Chosen() const {
        // The names come in a fixed order, schedule before AM or PM, so a sound state reads like
        // "RdoDaily RdoPm". A group with two buttons chosen, or none, makes the string longer or
        // shorter and fails the comparison.
        std::string chosen;
        for (auto [button, name] : {std::pair{&RdoDaily, "RdoDaily"},
                                    {&RdoDays, "RdoDays"},
                                    {&RdoDate, "RdoDate"},
                                    {&RdoAm, "RdoAm"},
                                    {&RdoPm, "RdoPm"}}) {
            if (button->checked)
                chosen += chosen.empty() ? name : std::string(" ") + name;
        }
        return chosen;
    }
    // Writing to the fake's text raises no event, so the change handler is called by hand. It
    // looks up the application and fills EdtOpen: "/home/u/a.txt" gives "/usr/bin/editor",
    // "/home/u/song.mp3" gives "?". A test that wants another value in EdtOpen has to set it after
    // this call.
    void ChooseFile(const std::string& path) {
        CmbFile.text = path;
        form->EdtFileChange();
    }
    // Fills in the file and the time only. The schedule and AM or PM are whatever the test has
    // chosen before, and Add reads them from the buttons.
    void AddAlarm(const std::string& file, const std::string& hour, const std::string& minute) {
        ChooseFile(file);
        EdtHour.text = hour;
        EdtMin.text = minute;
        form->BtnAddClick();
    }
    std::vector<AlarmRow> Rows() const { return form->Rows().Rows(); }
};

TEST_F(MainFormTest, AddStoresTheScheduleAndTimeChosenAndResetsTheEditor) {
    struct Case {
        const char* name;
        std::function<void(MainFormTest&)> choose;
        AlarmRow row;
    };
    // The time cell is joined from the two fields and the chosen half: "07", "05" and RdoPm give
    // "07:05:PM". The daily case chooses nothing, because the fixture, and later the reset after
    // each Add, leaves RdoDaily and RdoPm on.
    const Case cases[] = {
        {"daily", [](MainFormTest&) {}, {"DAILY", "07:05:PM", "/home/u/a.txt", "/usr/bin/editor"}},
        {"days",
         [](MainFormTest& t) {
             t.Choose(t.RdoDays);
             t.ChkDays[1].checked = t.ChkDays[5].checked = true;
             t.Choose(t.RdoAm);
         },
         {"DAYS(Mon, Fri)", "07:05:AM", "/home/u/a.txt", "/usr/bin/editor"}},
        {"dates",
         [](MainFormTest& t) {
             t.Choose(t.RdoDate);
             // Added latest first, yet expected earliest first in the row. The years differ on
             // purpose: sorted as text, "01/05/2026" would come before "24/12/2025", so only an
             // order by date passes.
             for (auto d : {year{2026} / 5 / 1, year{2025} / 12 / 24}) {
                 t.DateAdd.date = d;
                 t.form->BtnAddDateClick();
             }
         },
         {"DATES(24/12/2025, 01/05/2026)", "07:05:PM", "/home/u/a.txt", "/usr/bin/editor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the rows left by the case before, so the single row found below is this case's
        // own.
        form->ShowLists({});
        c.choose(*this);
        AddAlarm("/home/u/a.txt", "07", "05");
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_EQ(Rows()[0], c.row);
        EXPECT_TRUE(boxes.shown.empty());
        // The editor is back at its start, the file remembered first in the recent list.
        EXPECT_TRUE(RdoDaily.checked && RdoPm.checked && !RdoAm.checked);
        EXPECT_TRUE(LstDate.items.empty() && CmbFile.text.empty() && EdtOpen.text == "?");
        EXPECT_EQ(CmbFile.items, std::vector<std::string>{"/home/u/a.txt"});
        for (const FakeCheckButton& day : ChkDays)
            EXPECT_FALSE(day.checked);
    }
}

// Set from code (the first show, Edit, Add's reset), each radio group has exactly one button
// chosen: an AM row edited and added again stays AM, and the schedule shown is the one stored.
TEST_F(MainFormTest, CodeChoosesOneRadioButtonOfEachGroup) {
    // The rows differ in schedule and in half of the day, so that going from one to another has to
    // move the choice in both groups.
    form->ShowLists({{{"DAILY", "07:30:AM", "/a.txt", "x"},
                      {"DATES(01/01/2026)", "09:15:PM", "/c.txt", "z"},
                      {"DAYS(Mon)", "11:05:AM", "/b.txt", "y"}},
                     {},
                     {},
                     0,
                     {}});
    const auto edit = [this](int row) {
        LstAlarm.selected = row;
        form->BtnEditClick();
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* chosen;
    };
    // The steps build on each other and must stay in this order. Each edit starts from the choice
    // the step before left behind, which is where a button left on would show. Some edits follow
    // an Add or a Reset, others follow another edit that was not finished.
    const Step steps[] = {
        {"first show in the morning",
         [this] {
             // Ten in the morning, while the fixture starts on PM: the first show has to turn
             // RdoPm off as well as RdoAm on.
             clock.t = {year{2026} / 12 / 15, 10, 0, 0};
             form->FormShow();
         },
         "RdoDaily RdoAm"},
        {"edit of the AM row", [&] { edit(0); }, "RdoDaily RdoAm"},
        {"add", [this] { form->BtnAddClick(); }, "RdoDaily RdoPm"},
        {"edit of the dates row", [&] { edit(1); }, "RdoDate RdoPm"},
        {"edit of the days row", [&] { edit(2); }, "RdoDays RdoAm"},
        {"add", [this] { form->BtnAddClick(); }, "RdoDaily RdoPm"},
        {"edit of the dates row", [&] { edit(1); }, "RdoDate RdoPm"},
        {"edit of the daily row", [&] { edit(0); }, "RdoDaily RdoAm"},
        {"reset", [this] { form->BtnResetClick(); }, "RdoDaily RdoPm"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(Chosen(), step.chosen);
    }
    EXPECT_TRUE(boxes.shown.empty());
    // Both Adds wrote their row back unchanged and appended nothing, and the edits left unfinished
    // changed nothing. The application "x" survives although .txt is associated with
    // /usr/bin/editor, so Edit takes that field from the row and does not look it up again.
    EXPECT_EQ(Rows(), (std::vector<AlarmRow>{{"DAILY", "07:30:AM", "/a.txt", "x"},
                                             {"DATES(01/01/2026)", "09:15:PM", "/c.txt", "z"},
                                             {"DAYS(Mon)", "11:05:AM", "/b.txt", "y"}}));
}

// Each case spoils one thing in an editor that Add would otherwise accept, so the one box shown
// can only come from that.
TEST_F(MainFormTest, AddRefusesWhatItCannotStore) {
    struct Case {
        const char* name;
        std::function<void(MainFormTest&)> set;
        std::string message;
    };
    const std::string bar(kBarRefusedMessage);
    const Case cases[] = {
        {"no file", [](MainFormTest& t) { t.CmbFile.text.clear(); }, "No file to open selected"},
        {"bar in the file", [](MainFormTest& t) { t.CmbFile.text = "/a|b.txt"; }, bar},
        {"bar in the hour", [](MainFormTest& t) { t.EdtHour.text = "1|"; }, bar},
        {"bar in a date",
         [](MainFormTest& t) {
             // The date button writes real dates in its own format, so a bar can only get into the
             // list here by putting the text there directly.
             t.Choose(t.RdoDate);
             t.LstDate.items = {"01/01/2026|"};
         },
         bar},
        {"no day", [](MainFormTest& t) { t.Choose(t.RdoDays); }, "No days selected"},
        {"no date", [](MainFormTest& t) { t.Choose(t.RdoDate); }, "No dates selected"},
        {"no application, not confirmed", [](MainFormTest& t) { t.EdtOpen.text = "?"; },
         "Unable to determine default application for this file\n\r"
         "It might not run correctly, Continue?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused Add leaves the editor as it was, so each case first puts back what the one
        // before spoiled. The case's own change has to come after ChooseFile, whose lookup would
        // otherwise overwrite the "?" set for the application.
        Choose(RdoDaily);
        LstDate.items.clear();
        ChooseFile("/home/u/a.txt");
        EdtHour.text = "07";
        EdtMin.text = "05";
        boxes.shown.clear();
        c.set(*this);
        form->BtnAddClick();
        EXPECT_TRUE(Rows().empty());
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(boxes.shown[0].owner, &window);
    }
    // Confirmed, the alarm without an application is added.
    boxes.answers = {BoxAnswer::Yes};
    // The file, the time and the daily schedule are still there from the last case, whose Add was
    // refused. Only the answer differs now, and the row is stored with "?" as its application.
    EdtOpen.text = "?";
    form->BtnAddClick();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].OpenWith, "?");
}

// A bar is refused before Add asks about an unknown application: one box, no row, and the
// editor keeps what was typed.
TEST_F(MainFormTest, AddRefusesABarBeforeAskingAboutTheApplication) {
    struct Case {
        const char* name;
        std::string file, hour, minute;
    };
    // Each file is an .mp3, which has no association, so both reasons to stop Add, the bar and the
    // unknown application, hold at once. With a known application the order of the two checks
    // could not be seen.
    const Case cases[] = {
        {"file", "/home/u/a|b.mp3", "07", "30"},
        {"hour", "/home/u/song.mp3", "7|", "30"},
        {"minute", "/home/u/song.mp3", "07", "3|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the Yes queued by the case before. It is still unused, since the refusal
        // comes before the question that would have taken it.
        boxes = {};
        ChooseFile(c.file);
        ASSERT_EQ(EdtOpen.text, "?");
        EdtHour.text = c.hour;
        EdtMin.text = c.minute;
        boxes.answers = {BoxAnswer::Yes};
        form->BtnAddClick();
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{std::string(kBarRefusedMessage)});
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(CmbFile.text, c.file);
        EXPECT_EQ(EdtHour.text, c.hour);
    }
    // Not confirmed, the question's No keeps the file too.
    boxes = {};
    ChooseFile("/home/u/song.mp3");
    EdtHour.text = "07";
    EdtMin.text = "30";
    form->BtnAddClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, BoxButtons::YesNo);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(CmbFile.text, "/home/u/song.mp3");
}

// Neither a refused Add nor Reset ends an edit: the row keeps its cells, and the next Add
// replaces it.
TEST_F(MainFormTest, AnEditLastsThroughARefusalAndAReset) {
    form->ShowLists({{{"DAILY", "07:30:AM", "/home/u/a.txt", "x"},
                      {"DAYS(Mon, Fri)", "07:05:pm", "/home/u/b.txt", "x"}},
                     {},
                     {},
                     0,
                     {}});
    LstAlarm.selected = 1;
    form->BtnEditClick();
    // Edit has ticked Mon and Fri from the row. Clearing them leaves the days schedule with no
    // day, which Add refuses.
    for (FakeCheckButton& day : ChkDays)
        day.checked = false;
    form->BtnAddClick();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No days selected"});
    EXPECT_EQ(Rows()[1].Schedule, "DAYS(Mon, Fri)");
    // EditItem is the index of the row being edited, or -1 when there is none. It decides whether
    // the next Add replaces a row or appends one.
    EXPECT_EQ(form->EditItem(), 1);

    form->BtnResetClick();
    EXPECT_EQ(form->EditItem(), 1);
    // The schedule and the half come from the Reset just before, hence DAILY and PM in the row
    // below instead of the days it held. The count stays at two because the row is replaced.
    AddAlarm("/home/u/a.txt", "08", "15");
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1], (AlarmRow{"DAILY", "08:15:PM", "/home/u/a.txt", "/usr/bin/editor"}));
    EXPECT_EQ(form->EditItem(), -1);
}

// Edit and Delete without a selected row say so; Delete's question is an information box.
TEST_F(MainFormTest, EditAndDeleteBoxes) {
    form->ShowLists({{{"DAILY", "07:30:AM", "/home/u/a.txt", "x"}}, {}, {}, 0, {}});
    form->BtnEditClick();
    form->BtnDelClick();
    // The two messages differ in one capital letter: the first is Edit's, the second Delete's.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No alarm selected", "No Alarm selected"}));
    LstAlarm.selected = 0;
    boxes.answers = {BoxAnswer::No};
    form->BtnDelClick();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].caption, "Check");
    EXPECT_EQ(boxes.shown[2].icon, BoxIcon::Information);
    EXPECT_EQ(boxes.shown[2].buttons, BoxButtons::YesNo);
    EXPECT_EQ(Rows().size(), 1u);
}

// The file button fills the file field and its application, a cancel empties it; the
// application button starts in the shown application's folder, and not for "Self".
TEST_F(MainFormTest, TheBrowseButtonsFillTheirFields) {
    files.answer = "/home/u/a.txt";
    form->SpdOpenClick();
    EXPECT_EQ(CmbFile.text, "/home/u/a.txt");
    EXPECT_EQ(EdtOpen.text, "/usr/bin/editor");
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].title, "Add File");
    EXPECT_EQ(files.calls[0].owner, &window);

    // An empty answer stands for a cancelled dialog. The folder offered is the shown application's
    // path up to its last slash, "/usr/bin/" for "/usr/bin/editor", and the cancel then empties
    // the field.
    files.answer = "";
    form->SpdOpen2Click();
    ASSERT_EQ(files.calls.size(), 2u);
    EXPECT_EQ(files.calls[1].title, "Default Application");
    EXPECT_EQ(files.calls[1].folder, "/usr/bin/");
    EXPECT_EQ(EdtOpen.text, "");
    // No dialog opens for "Self", so the count of calls stays at two and the field is not emptied.
    EdtOpen.text = "Self";
    form->SpdOpen2Click();
    EXPECT_EQ(files.calls.size(), 2u);
    EXPECT_EQ(EdtOpen.text, "Self");

    form->SpdOpenClick();  // a cancel empties the file field
    EXPECT_EQ(CmbFile.text, "");
    EXPECT_EQ(EdtOpen.text, "?");
}

TEST_F(MainFormTest, EditLoadsTheRowAndAddReplacesItWhereverItMoved) {
    // The third row holds its dates out of order on purpose. Edit shows them sorted, so the Add
    // further down writes them back sorted too.
    form->ShowLists({{{"DAILY", "01:00:AM", "/a.txt", "x"},
                      {"DAYS(Mon, Wed)", "11:30:AM", "/b.txt", "y"},
                      {"DATES(02/01/2026, 01/01/2026)", "09:15:PM", "/c.txt", "z"}},
                     {},
                     {},
                     0,
                     {}});
    LstAlarm.selected = 2;
    form->BtnEditClick();
    EXPECT_TRUE(RdoDate.checked && !RdoDaily.checked && RdoPm.checked);
    EXPECT_EQ(LstDate.items, (std::vector<std::string>{"01/01/2026", "02/01/2026"}));
    EXPECT_EQ(EdtHour.text, "09");
    // The spinner moves along with the text; otherwise its next step would start from an old
    // position and overwrite the hour just loaded.
    EXPECT_EQ(UpHour.position, 9);
    EXPECT_EQ(EdtMin.text, "15");
    EXPECT_EQ(UpMin.position, 15);
    EXPECT_EQ(CmbFile.text, "/c.txt");
    EXPECT_EQ(EdtOpen.text, "z");

    // Rows above the edited one go (the check removes finished alarms): the edit follows.
    form->Rows().RemoveRow(0);
    // The edited row was at 2 and moves up to 1. Had the edit stayed at 2, the Add below would aim
    // past the two rows that are left.
    EXPECT_EQ(form->EditItem(), 1);
    EXPECT_EQ(LstAlarm.selected, 1) << "the selection follows its row";
    EdtMin.text = "45";
    form->BtnAddClick();
    EXPECT_EQ(Rows()[1], (AlarmRow{"DATES(01/01/2026, 02/01/2026)", "09:45:PM", "/c.txt", "z"}));
    EXPECT_EQ(form->EditItem(), -1);

    // The edited row itself goes: the edit ends and Add appends.
    LstAlarm.selected = 0;
    form->BtnEditClick();
    // The rows are now /b.txt and /c.txt, and /b.txt is the one in the editor. Once it is gone,
    // /c.txt moves up to index 0, so an edit still pointing there would overwrite it. Add has to
    // append, which puts /b.txt at index 1.
    form->Rows().RemoveRow(0);
    EXPECT_EQ(form->EditItem(), -1);
    EXPECT_EQ(LstAlarm.selected, -1);
    form->BtnAddClick();
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1].File, "/b.txt");
}

// Rows come and go by code (the check removes a finished dates row, Add appends): the selection
// stays on its row, whether the list keeps its marks through a change or loses them all, and
// goes with the selected row.
TEST_F(MainFormTest, TheSelectionStaysOnItsRowWhenRowsComeOrGo) {
    struct Case {
        const char* what;
        int selected;
        std::function<void(AlarmRows&)> change;
        int after;
    };
    const auto remove = [](std::size_t row) { return [row](AlarmRows& r) { r.RemoveRow(row); }; };
    // In the first case /d is selected at 3 and /b goes from 1, so /d must end up selected at 2.
    // When the selected row itself goes, the answer is -1, although /e has moved into its place.
    const Case cases[] = {
        {"a row above goes", 3, remove(1), 2},
        {"the selected row goes", 3, remove(3), -1},
        {"a row below goes", 1, remove(3), 1},
        {"a row is appended", 2,
         [](AlarmRows& r) {
             r.Append({"DAILY", "06:00:AM", "/f", "x"});
         },
         2},
        {"none was selected", -1, remove(0), -1},
    };
    // Each case runs on both kinds of list, so the result may not depend on what the control does
    // with its marks when rows change.
    for (const bool losesMarks : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (losesMarks ? ", marks lost" : ", marks kept"));
            std::vector<AlarmRow> rows;
            for (const char* file : {"/a", "/b", "/c", "/d", "/e"})
                rows.push_back({"DAILY", "01:00:AM", file, "x"});
            form->ShowLists({rows, {}, {}, 0, {}});
            LstAlarm.losesMarks = losesMarks;
            LstAlarm.selected = c.selected;
            // Noted before the change, so the check afterwards is that the same row is selected
            // and not just that the number is right.
            const std::string file = c.selected >= 0 ? rows[c.selected].File : "";
            c.change(form->Rows());
            ASSERT_EQ(LstAlarm.selected, c.after);
            if (c.after >= 0) {
                EXPECT_EQ(Rows()[static_cast<std::size_t>(c.after)].File, file);
            }
            LstAlarm.losesMarks = false;
        }
    }
}

// Edit loads the schedule first, then the time, then the file. The hour "xx" stops it in the
// middle, so the days are already set while the file field is still empty.
TEST_F(MainFormTest, EditOfATimeThatCannotBeReadReportsAndStops) {
    form->ShowLists({{{"DAYS(Tue)", "xx:10:AM", "/a.txt", "x"}}, {}, {}, 0, {}});
    LstAlarm.selected = 0;
    form->BtnEditClick();
    EXPECT_TRUE(RdoDays.checked && ChkDays[2].checked);
    EXPECT_EQ(EdtHour.text, "xx") << "the row's text stays in the field";
    EXPECT_TRUE(CmbFile.text.empty()) << "Edit stopped before the file";
    EXPECT_TRUE(boxes.shown.empty()) << "the report waits until the handler has returned";
    EXPECT_TRUE(reportPosted);
    // Called by hand in place of the posted callback, now that the handler has returned.
    report.ShowReports(false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Vantrel");
}

TEST_F(MainFormTest, DeleteAsksAndRemovesOnlyTheRowSelectedWhenAnswered) {
    form->ShowLists({{{"DAILY", "01:00:AM", "/a.txt", "x"},
                      {"DAILY", "02:00:AM", "/b.txt", "x"},
                      {"DAILY", "03:00:AM", "/c.txt", "x"}},
                     {},
                     {},
                     0,
                     {}});
    form->BtnDelClick();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No Alarm selected"});

    LstAlarm.selected = 1;
    boxes.answers = {BoxAnswer::No};
    form->BtnDelClick();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(boxes.shown.back().caption, "Check");

    boxes.answers = {BoxAnswer::Yes};
    form->BtnDelClick();
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1].File, "/c.txt");
    EXPECT_EQ(LstAlarm.selected, -1) << "no neighbour takes the selection";

    // The selected row goes while the question is open: nothing else is removed.
    LstAlarm.selected = 0;
    boxes.answers = {BoxAnswer::Yes};
    // Takes away the selected row, /a.txt, while the question is still up. Delete has to look at
    // the selection again after the Yes: the index 0 it had before asking now belongs to /c.txt,
    // which must stay.
    boxes.whileOpen = [this] { form->Rows().RemoveRow(0); };
    form->BtnDelClick();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].File, "/c.txt");
}

TEST_F(MainFormTest, TheDateListKeepsItsOrderRefusesTwinsAndDeletesOnce) {
    for (auto d : {year{2026} / 3 / 1, year{2025} / 12 / 31, year{2026} / 1 / 15}) {
        DateAdd.date = d;
        form->BtnAddDateClick();
    }
    // The order is by date. As text, "01/03/2026" would come first.
    EXPECT_EQ(LstDate.items, (std::vector<std::string>{"31/12/2025", "15/01/2026", "01/03/2026"}));
    DateAdd.date = year{2026} / 1 / 15;
    form->BtnAddDateClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Date already in list");
    EXPECT_EQ(boxes.shown[0].caption, "Duplicate");

    // Index 1 is 15/01/2026. After the first click 01/03/2026 moves up into that place, and the
    // second click must not take it as well.
    LstDate.selected = 1;
    form->BtnDelDateClick();
    form->BtnDelDateClick();
    EXPECT_EQ(LstDate.items, (std::vector<std::string>{"31/12/2025", "01/03/2026"}));

    form->RdoDateMouseUp();
    EXPECT_TRUE(PnlDate.visible);
    form->BtnOk2Click();
    EXPECT_FALSE(PnlDate.visible);
}

TEST_F(MainFormTest, SpinnersWrapAtTheirEndsAndWriteTheirField) {
    struct Case {
        FakeSpinner* spinner;
        int value;
        StepDirection direction;
        bool allowed;
        int position;
        std::string text;
    };
    // At an end the handler sets the position and the field itself and returns false, so the step
    // past the end is refused: 13 upwards becomes 1, and 0 downwards becomes 12. Within the range
    // it writes the field and returns true but leaves the position to the control, so the fake
    // stays at 4 while the text is "05". Without a direction, 75 is refused and nothing is
    // written.
    const Case cases[] = {
        {&UpHour, 13, StepDirection::Up, false, 1, "01"},
        {&UpHour, 0, StepDirection::Down, false, 12, "12"},
        {&UpHour, 5, StepDirection::Up, true, 4, "05"},
        {&UpMin, 60, StepDirection::Up, false, 0, "00"},
        {&UpMin, -1, StepDirection::Down, false, 59, "59"},
        {&UpMin, 75, StepDirection::None, false, 4, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A position and a text that the wrapping cases do not produce, so a value that was left
        // alone can be told from one that was written.
        c.spinner->position = 4;
        FakeTextField& field = c.spinner == &UpHour ? EdtHour : EdtMin;
        field.text = "keep";
        EXPECT_EQ(form->UpDownChangingEx(*c.spinner, c.value, c.direction), c.allowed);
        EXPECT_EQ(c.spinner->position, c.position);
        EXPECT_EQ(field.text, c.text);
    }
}

TEST_F(MainFormTest, TheFirstShowFillsTheEditorFromTheClockOnce) {
    // Seven minutes past midnight is where the 12-hour clock is easiest to get wrong: hour 0 has
    // to show as 12 with AM.
    clock.t = {year{2026} / 12 / 15, 0, 7, 0};
    form->FormShow();
    EXPECT_EQ(EdtHour.text, "12");
    EXPECT_EQ(EdtMin.text, "07");
    EXPECT_EQ(UpMin.position, 7);
    EXPECT_TRUE(RdoAm.checked && !RdoPm.checked);
    EXPECT_EQ(DateAdd.date, year{2026} / 12 / 15);
    // Typed over by the person; a second show must not replace it with the clock's hour.
    EdtHour.text = "03";
    form->FormShow();
    EXPECT_EQ(EdtHour.text, "03");
}

TEST_F(MainFormTest, ADueAlarmStartsOnceAndTheCountsReachTheTip) {
    form->FormCreate(false);
    form->ShowLists(
        {{{"DAILY", "09:00:AM", "/home/u/a.txt", "x"}, {"DAILY", "10:00:AM", "/home/u/b.txt", "x"}},
         {},
         {},
         0,
         {}});
    // Two ticks within the same minute, 09:00. The alarm is still due at the second one, but it
    // has been started already and is not started again. The tip's count for today still includes
    // it, next to the one at 10:00.
    form->TmrAlarmTimer();
    form->TmrAlarmTimer();
    EXPECT_EQ(launcher.started, std::vector<std::string>{"/home/u/a.txt"});
    EXPECT_EQ(Stat.texts[0], "Alarms: 2");
    EXPECT_EQ(shell.tip, "Vantrel\n\rAlarms: 2\n\rAlarms due today: 2");
}

// With missed alarms on in the store, the first check after the load starts what came due since
// the stored last check; each launch finds its record in the store already. A row added or
// deleted is checked at once, not at the next minute.
TEST_F(MainFormTest, MissedAlarmsStartFromTheStoredRecordKeptBeforeEachLaunch) {
    // The last check was at 06:40, it is now 09:00, and up to two hours may be made up. 08:50 lies
    // within them and starts late, and 09:00 is due now. 06:50 also came after the last check, but
    // it is more than two hours ago and stays unstarted.
    const StoredLists stored{{{"DAILY", "08:50:AM", "/home/u/missed.txt", "x"},
                              {"DAILY", "09:00:AM", "/home/u/now.txt", "x"},
                              {"DAILY", "06:50:AM", "/home/u/too-late.txt", "x"}},
                             {},
                             {},
                             2,
                             {LocalMinute{2025, 3, 5, 6, 40}, {}}};
    SaveSettings(store, stored);
    std::vector<std::size_t> keptAtLaunch;
    // Reads the store back at the moment of each launch. Both readings give 2, so the records of
    // the whole check are written before its first launch, not one by one as the files start.
    launcher.atLaunch = [&] {
        keptAtLaunch.push_back(LoadSettings(store).lists.State.launched.size());
    };
    form->FormCreate(false);
    form->LoadSettings();
    EXPECT_EQ(form->MissedHours(), 2);
    shell.RunPosted();  // the load changed the rows: a check follows at once
    EXPECT_EQ(launcher.started,
              (std::vector<std::string>{"/home/u/missed.txt", "/home/u/now.txt"}));
    EXPECT_EQ(keptAtLaunch, (std::vector<std::size_t>{2, 2}));

    form->Rows().Append({"DAILY", "09:00:AM", "/home/u/added.txt", "x"});
    shell.RunPosted();
    EXPECT_EQ(launcher.started.back(), "/home/u/added.txt");
    EXPECT_EQ(Stat.texts[0], "Alarms: 4");
    form->Rows().RemoveRow(0);
    shell.RunPosted();
    EXPECT_EQ(Stat.texts[0], "Alarms: 3");
    EXPECT_EQ(launcher.started.size(), 3u);

    // A change of the option is kept at once, and turning it off keeps the hours chosen.
    form->SetMissedAlarms(true, 5);
    EXPECT_EQ(LoadSettings(store).lists.MissedAlarms, 5);
    form->SetMissedAlarms(false, 5);
    // Off is stored as 0 hours in MissedAlarms, while the number last chosen is kept apart in
    // MissedAlarmsHours. Stored in one field, the 5 would be lost.
    EXPECT_EQ(form->MissedHours(), 0);
    EXPECT_EQ(LoadSettings(store).lists.MissedAlarms, 0);
    EXPECT_EQ(LoadSettings(store).lists.MissedAlarmsHours, 5);
    form->SetMissedAlarms(true, 2);

    // Saved at the end with the lists: the option and the day's three launches.
    ASSERT_TRUE(form->SaveSettings(false, nullptr));
    const StoredLists saved = LoadSettings(store).lists;
    EXPECT_EQ(saved.MissedAlarms, 2);
    EXPECT_EQ(saved.State.lastCheck, (CheckedMinute{LocalMinute{2025, 3, 5, 9, 0}, 0}));
    // The row of missed.txt was removed above, but the record of its launch stays: missed.txt,
    // now.txt and added.txt make three.
    EXPECT_EQ(saved.State.launched.size(), 3u);
}

TEST_F(MainFormTest, TheToggleHidesToTheTrayOrToTheTaskbarWithoutOne) {
    // A hidden start does not hide the window at once; it posts a toggle, which takes effect when
    // the posted actions run.
    form->FormCreate(true);
    EXPECT_TRUE(shell.iconShown);
    shell.RunPosted();  // the hidden start's toggle
    EXPECT_TRUE(form->InTray());
    EXPECT_FALSE(shell.visible);
    EXPECT_TRUE(shell.othersHidden);
    form->Toggle();
    EXPECT_FALSE(form->InTray());
    EXPECT_TRUE(shell.visible && !shell.othersHidden);

    // No status area: the window goes to the taskbar, and comes back from it.
    shell.statusArea = false;
    // With no icon to bring it back, a program hidden altogether would be out of reach, so the
    // toggle minimises the window and InTray stays false.
    form->Toggle();
    EXPECT_FALSE(form->InTray());
    EXPECT_TRUE(shell.minimised);
    form->Toggle();
    EXPECT_FALSE(shell.minimised);

    // The status area goes away under the hidden program: it comes back minimised.
    shell.statusArea = true;
    // Lets the form see that the status area is back before the toggle, which can then hide to the
    // tray again.
    form->WatchStatusArea();
    form->Toggle();
    ASSERT_TRUE(form->InTray());
    shell.statusArea = false;
    form->WatchStatusArea();
    EXPECT_FALSE(form->InTray());
    EXPECT_TRUE(shell.minimised);
    // It comes back: the icon is added again, with the tip.
    shell.iconShown = false;
    shell.statusArea = true;
    form->WatchStatusArea();
    EXPECT_TRUE(shell.iconShown);
    // The tip has no numbers because no check of the alarms has run in this test.
    EXPECT_EQ(shell.tip, "Vantrel\n\rAlarms:\n\rAlarms due today:");
}

TEST_F(MainFormTest, ExitSavesAndAFailedSaveAsksBeforeEndingWithoutTheLists) {
    form->FormCreate(false);
    form->LoadSettings();
    form->ShowLists({{{"DAILY", "09:00:AM", "/home/u/a.txt", "x"}}, {"/home/u/a.txt"}, {}, 0, {}});
    // Lets each operation through except the commit, so the save fails only at its last step,
    // after the values have been written.
    store.allow = [](MemoryRegistryStore::Op op, std::string_view, std::string_view) {
        return op != MemoryRegistryStore::Op::CommitTransaction;
    };
    boxes.answers = {BoxAnswer::No};
    form->Exit1Click();
    EXPECT_TRUE(shell.quits.empty());
    EXPECT_TRUE(shell.iconShown);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("\n\nEnd Vantrel without saving the lists?"),
              std::string::npos);
    EXPECT_EQ(boxes.shown[0].caption, "Vantrel");

    boxes.answers = {BoxAnswer::Yes};
    form->Exit1Click();
    // The exit code tells whether the lists were saved: 1 when the program ends without them, 0
    // after a good save.
    EXPECT_EQ(shell.quits, std::vector<int>{1});
    EXPECT_FALSE(shell.iconShown);

    // At the end of the session nobody is asked: the failure is logged, and the code tells it.
    form->EndSession("at signal 15");
    EXPECT_EQ(shell.quits, (std::vector<int>{1, 1}));
    ASSERT_EQ(shell.log.size(), 1u);
    // rfind from position 0 only matches at the start, so this checks the beginning of the line
    // and leaves the reason after it open.
    EXPECT_EQ(shell.log[0].rfind("the lists were not saved at signal 15: ", 0), 0u);

    store.allow = nullptr;
    form->Exit1Click();
    EXPECT_EQ(shell.quits, (std::vector<int>{1, 1, 0}));
    // A second session on the same store, so the comparison is with what was really written and
    // not with what the form still holds.
    SettingsSession again{OpenerOf(store)};
    const LoadResult loaded = again.Load();
    EXPECT_EQ(loaded.lists.Alarms, form->Rows().Rows());
    EXPECT_EQ(loaded.lists.Recent, std::vector<std::string>{"/home/u/a.txt"});
}

}  // namespace
