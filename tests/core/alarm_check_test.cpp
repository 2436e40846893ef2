/*
 * Runs the alarm check against a clock the tests set and records what it does: the files it
 * launches, the text in two status panels, the errors it returns and the rows it removes. A
 * fixture test fills the rows, sets the clock and then ticks. The check remembers its last minute,
 * its last row count and the day's launches from tick to tick, so the order of ticks within a test
 * matters. Later tests put the error report and the list parser through tables of inputs, and
 * watch an AlarmRows list while the check or a borrower works on it.
 */
#include <gtest/gtest.h>

#include "core/alarm_check.h"
#include "support/fake_clock.h"
#include "support/recording_launcher.h"

using namespace vantrel;
using namespace std::chrono;

namespace {

using vantrel::testing::FakeClock;
using vantrel::testing::RecordingLauncher;

struct RecordingStatus : StatusSink {
    // Indexed straight by p, so 0 and 1 are the valid panels.
    std::string panel[2];
    // Counts writes to panel 1 even when the text stays the same, which tells a check that ran
    // from a tick that was skipped.
    int writes1 = 0;
    void SetStatusText(int p, const std::string& text) override {
        panel[p] = text;
        if (p == 1)
            ++writes1;
    }
};

AlarmRow Row(std::string schedule, std::string time, std::string file,
             std::string app = "/bin/app") {
    return {std::move(schedule), std::move(time), std::move(file), std::move(app)};
}

// GoogleTest makes a new fixture for each test, so no launch, reported error or last minute
// carries over from one test to the next.
class AlarmCheckTest : public ::testing::Test {
  protected:
    FakeClock clock;
    RecordingLauncher launcher;
    RecordingStatus status;
    // Members are made in the order they are declared: clock, launcher and status must stand above
    // the check that takes them, and rows above list.
    AlarmCheck check{clock, launcher, status};
    std::vector<AlarmRow> rows;
    // Works on rows itself, not on a copy: tests fill rows later and read the check's removals
    // back from it.
    VectorRowList list{rows};

    TickResult Tick() { return check.Tick(list); }
};

constexpr year_month_day kWed = 2025y / March / 5;  // a Wednesday

}  // namespace

TEST_F(AlarmCheckTest, EmptyListWritesBothPanels) {
    clock.Set(kWed, 9, 0);
    EXPECT_TRUE(Tick().checked);
    EXPECT_EQ(status.panel[0], "Alarms: 0");
    EXPECT_EQ(status.panel[1], "Alarms due today: 0");
    // One second on, minute and row count are both unchanged, so the gate skips the check and
    // panel 1 keeps its single write.
    clock.Set(kWed, 9, 0, 1);
    EXPECT_FALSE(Tick().checked);
    EXPECT_EQ(status.panel[0], "Alarms: 0");
    EXPECT_EQ(status.writes1, 1);
}

TEST_F(AlarmCheckTest, DailyRowsLaunchAtTheirMinuteLowerRowFirst) {
    // Rows d, e and f share the due time, so only their schedule text can keep them from
    // launching: lower case, a trailing space and an unknown word all fail to match.
    rows = {Row("DAILY", "07:30:AM", "a"),  Row("DAILY", "07:30:AM", "b"),
            Row("DAILY", "07:31:AM", "c"),  Row("daily", "07:30:AM", "d"),
            Row("DAILY ", "07:30:AM", "e"), Row("WEEKLY(Wed)", "07:30:AM", "f")};
    clock.Set(kWed, 7, 30, 40);  // started mid-minute
    Tick();
    // The check walks from the last row up, so b at index 1 starts before a at index 0.
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(launcher.openWith[0], "/bin/app");
    EXPECT_EQ(status.panel[0], "Alarms: 6");
    // Row c is counted although its minute, 07:31, is still to come: the panel counts by day, not
    // by minute.
    EXPECT_EQ(status.panel[1], "Alarms due today: 3");  // only the three DAILY rows count
    EXPECT_EQ(rows.size(), 6u);                         // unknown schedules stay untouched

    clock.Set(kWed, 7, 30, 41);
    Tick();
    clock.Set(kWed, 7, 31, 0);
    Tick();
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(AlarmCheckTest, TwelveHourClockTexts) {
    // Hour 0 reads as 12 AM and hour 12 as 12 PM, so none of the 24 ticks below produces the text
    // "00:30:AM".
    rows = {Row("DAILY", "00:30:AM", "never"), Row("DAILY", "12:30:AM", "midnight"),
            Row("DAILY", "12:30:PM", "noon")};
    for (int h = 0; h < 24; ++h) {
        clock.Set(kWed, h, 30);
        Tick();
    }
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"midnight", "noon"}));
}

TEST_F(AlarmCheckTest, WeekdaysCountEachMatchingEntryAndStopAtALaunch) {
    // Spaces around an entry do not matter. "twice" is not due until 10:00, so both its entries
    // are counted; "once" launches at its first Wed, which ends the scan before the second. "cut"
    // stops at the empty entry and never reaches its Wed.
    rows = {Row("DAYS(Sun, Wed, Sat)", "09:00:AM", "wed"), Row("DAYS(Mon,Tue)", "09:00:AM", "no"),
            Row("DAYS( Wed ,Wed)", "10:00:AM", "twice"), Row("DAYS(Wed, Wed)", "09:00:AM", "once"),
            Row("DAYS(Mon, , Wed)", "09:00:AM", "cut")};  // an empty entry ends the list
    clock.Set(kWed, 9, 0);
    Tick();
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"once", "wed"}));
    EXPECT_EQ(status.panel[1], "Alarms due today: 4");  // wed 1 + twice 2 + once 1
}

TEST_F(AlarmCheckTest, DatesRowLaunchesOnEachDateAndGoesAfterItsLast) {
    rows = {Row("DATES(05/03/2025, 12/03/2025)", "09:00:AM", "dates"),
            Row("DAILY", "09:00:AM", "daily")};
    clock.Set(2025y / March / 5, 9, 0);
    Tick();
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"daily", "dates"}));
    EXPECT_EQ(rows.size(), 2u);

    clock.Set(2025y / March / 12, 9, 0);
    Tick();
    // Both rows are counted before the finished one is removed, so the panel says 2 while one row
    // is left. The next check corrects it to 1.
    EXPECT_EQ(status.panel[1], "Alarms due today: 2");
    ASSERT_EQ(rows.size(), 1u);  // came due on its last entry: launched and removed
    EXPECT_EQ(rows[0].File, "daily");
    // The count changed, so the next tick checks again in the same minute; nothing that has
    // launched today launches again.
    clock.Set(2025y / March / 12, 9, 0, 1);
    EXPECT_TRUE(Tick().checked);
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"daily", "dates", "daily", "dates"}));
    EXPECT_EQ(status.panel[1], "Alarms due today: 1");
}

TEST_F(AlarmCheckTest, ExpiredDatesRowsGoAtTheFirstCheckOfALaterDay) {
    // Expiry goes by the last entry as written, not by the latest date. "out of order" ends with
    // 01/03, so it goes at 08:00 on the 15th although its first entry is that very day; that entry
    // still counts, which with "today" makes 2.
    rows = {Row("DATES(05/03/2025, 12/03/2025)", "09:00:AM", "missed"),
            Row("DATES(15/03/2025, 01/03/2025)", "11:00:PM", "out of order"),
            Row("DATES(15/03/2025)", "09:00:AM", "today"),
            Row("DATES(16/03/2025, , 01/01/2020)", "09:00:AM", "cut list")};
    clock.Set(2025y / March / 15, 8, 0);
    Tick();
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(status.panel[1], "Alarms due today: 2");  // counted before its expiry removed it
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].File, "today");
    EXPECT_EQ(rows[1].File, "cut list");  // its last entry is 16/03 once the list is cut
}

TEST_F(AlarmCheckTest, TheGateComparesTheWholeMinute) {
    rows = {Row("DAILY", "07:30:AM", "seven"), Row("DAILY", "08:30:AM", "eight")};
    clock.Set(kWed, 7, 30);
    Tick();
    // The machine sleeps exactly one hour: the next tick falls on the same two-digit minute.
    clock.Set(kWed, 8, 30, 2);
    EXPECT_TRUE(Tick().checked);
    clock.Set(2025y / March / 6, 8, 30, 2);  // and a whole day
    // Hour and minute equal those of the last check and the row count is the same, so only the
    // date can open the gate here.
    EXPECT_TRUE(Tick().checked);
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"seven", "eight", "eight"}));
}

TEST_F(AlarmCheckTest, ARowLaunchesAtMostOnceADay) {
    rows = {Row("DAILY", "01:30:AM", "a")};
    clock.Set(kWed, 1, 30);
    Tick();
    // Another row added in the same minute: the check runs again, counts both, and starts
    // only the new one.
    rows.push_back(Row("DAILY", "01:30:AM", "b"));
    clock.Set(kWed, 1, 30, 5);
    EXPECT_TRUE(Tick().checked);
    EXPECT_EQ(status.panel[1], "Alarms due today: 2");
    // A deleted row makes the check run again: nothing launches twice.
    rows.erase(rows.begin());
    clock.Set(kWed, 1, 30, 6);
    EXPECT_TRUE(Tick().checked);
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"a", "b"}));

    // Daylight saving time ends: 01:30 comes round again on the same date.
    clock.Set(kWed, 1, 59);
    // This tick moves the remembered minute on to 01:59. The return to 01:30 then passes the gate,
    // and only the record of the day's launches keeps b from starting again.
    Tick();
    clock.Set(kWed, 1, 30);
    EXPECT_TRUE(Tick().checked);
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"a", "b"}));

    // The next day it launches again.
    clock.Set(2025y / March / 6, 1, 30);
    Tick();
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(AlarmCheckTest, ASecondRowWithTheSameTextsAddedInTheMinuteStillLaunches) {
    rows = {Row("DAILY", "09:00:AM", "same")};
    clock.Set(kWed, 9, 0);
    Tick();
    // Equal texts cannot simply be marked as launched: two equal rows are owed two launches, and
    // one has been made.
    rows.push_back(Row("DAILY", "09:00:AM", "same"));
    clock.Set(kWed, 9, 0, 1);
    Tick();
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"same", "same"}));
    clock.Set(kWed, 9, 0, 2);
    // Not due in the morning; it is there to change the row count from 2 to 3, so that the check
    // runs again within the minute and could repeat a launch.
    rows.push_back(Row("DAILY", "09:00:PM", "other"));
    Tick();
    EXPECT_EQ(launcher.started.size(), 2u);
}

TEST_F(AlarmCheckTest, AnUnreadableFinalDateNeitherStopsTheCheckNorRepeatsItsError) {
    // 31/02 is made of valid numbers but is no date, while "1x" and the empty entry are no
    // numbers, hence the different error texts. "bad int" still launches, because its first entry
    // is due today and only its final one is unreadable.
    rows = {Row("DAILY", "09:00:AM", "above"), Row("DATES(31/02/2025)", "09:00:AM", "bad date"),
            Row("DATES()", "09:00:AM", "empty"),
            Row("DATES(05/03/2025, 1x/03/2025)", "09:00:AM", "bad int"),
            Row("DATES(01/01/2020)", "09:00:AM", "expired")};
    clock.Set(kWed, 9, 0);
    TickResult r = Tick();
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"bad int", "above"}));
    // The errors come in the order of the walk, from the bottom row up.
    EXPECT_EQ(r.errors, (std::vector<std::string>{"'1x' is not a valid integer value",
                                                  "'' is not a valid integer value",
                                                  "Invalid argument to date encode"}));
    EXPECT_EQ(status.panel[1], "Alarms due today: 2");
    ASSERT_EQ(rows.size(), 4u);  // the failing rows stay, the expired one went
    EXPECT_EQ(rows[3].File, "bad int");

    clock.Set(kWed, 9, 1);
    EXPECT_TRUE(Tick().errors.empty());  // once per run for the same texts
    // Only the time differs from the row already reported, yet that makes its texts new, so its
    // error is told once more while the older failing rows stay silent.
    rows.push_back(Row("DATES(31/02/2025)", "10:00:AM", "bad date"));
    clock.Set(kWed, 9, 2);
    EXPECT_EQ(Tick().errors, (std::vector<std::string>{"Invalid argument to date encode"}));
}

TEST(CheckErrorsReport, NamesTheFirstErrorAndCountsTheRest) {
    const struct {
        // The first error stands alone or is followed by the number of the others, so 6000 errors
        // give 5999 more; exactly one other takes the singular wording.
        std::vector<std::string> errors;
        std::string report;
    } cases[] = {
        {{"Invalid argument to date encode"}, "Invalid argument to date encode"},
        {{"'1x' is not a valid integer value", "Invalid argument to date encode"},
         "'1x' is not a valid integer value. 1 more alarm has a final date that cannot be read"},
        {std::vector<std::string>(6000, "Invalid argument to date encode"),
         "Invalid argument to date encode. 5999 more alarms have a final date that cannot be "
         "read"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckErrorsReport(c.errors), c.report);
}

TEST_F(AlarmCheckTest, LoadedCountAndClearedMinuteDriveTheGate) {
    rows = {Row("DAILY", "09:00:AM", "a")};
    // The count already matches the one row, so a changed count cannot be what lets the first tick
    // through.
    check.SetLastCount(1);
    clock.Set(kWed, 9, 0);
    EXPECT_TRUE(Tick().checked);  // the minute is clear before the first check
    // The clock has not moved: clearing the minute alone makes the check run again, and the row
    // still launches just once.
    check.ClearLastMinute();
    EXPECT_TRUE(Tick().checked);
    EXPECT_EQ(check.LastCount(), 1u);
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST(ListEntries, AgreeWithGetListEntry) {
    for (std::string s : {"DAYS(Sun, Mon)", "DATES()", "", "(", "()", "x", "a(b,c", "DAILY", ",,,",
                          "DATES(05/03/2025, 12/03/2025)"}) {
        // The entries are views that own no text, so s has to outlive them.
        std::vector<std::string_view> entries = ListEntries(s);
        for (std::size_t n = 0; n < entries.size(); ++n) {
            EXPECT_EQ(std::string(entries[n]), GetListEntry(s, static_cast<long long>(n))) << s;
        }
        // One past the last entry must read as empty, which is how a caller stepping through by
        // index finds the end.
        EXPECT_EQ(GetListEntry(s, static_cast<long long>(entries.size())), "") << s;
    }
}

namespace {
// What a view of the list hears: each change with the index it names at that moment.
struct RecordingWatcher : AlarmRows::Watcher {
    std::vector<std::string> heard;
    // Must be set before the watcher is attached, since the callbacks read the list through it.
    const AlarmRows* rows = nullptr;
    void RowsAboutToBeReplaced() override { heard.push_back("reset " + Count()); }
    void RowsReplaced() override { heard.push_back("reset done " + Count()); }
    void RowAboutToBeInserted(std::size_t i) override {
        // The count is taken before the row goes in: "insert 2 of 2" is a row appended to two.
        heard.push_back("insert " + std::to_string(i) + " of " + Count());
    }
    void RowInserted() override { heard.push_back("inserted " + Count()); }
    void RowAboutToBeRemoved(std::size_t i) override {
        // Still there while the view lets go of it.
        heard.push_back("remove " + std::to_string(i) + " " + rows->RowAt(i).File);
    }
    void RowRemoved() override { heard.push_back("removed " + Count()); }
    void RowChanged(std::size_t i) override {
        heard.push_back("changed " + std::to_string(i) + " " + rows->RowAt(i).File);
    }
    std::string Count() const { return std::to_string(rows->RowCount()); }
};
}  // namespace

TEST(AlarmRowsTest, TheCheckRemovesInPlaceAndAViewHearsEachRowBeforeItGoes) {
    FakeClock clock;
    RecordingLauncher launcher;
    RecordingStatus status;
    AlarmCheck check{clock, launcher, status};
    AlarmRows rows;
    RecordingWatcher watcher;
    watcher.rows = &rows;
    rows.SetWatcher(&watcher);

    rows.Assign({Row("DATES(01/03/2025)", "09:00:AM", "gone"), Row("DAILY", "09:00:AM", "a")});
    rows.Append(Row("DATES(05/03/2025)", "09:00:AM", "due"));
    rows.Append(Row("DATES(04/03/2025)", "07:00:AM", "expired"));
    clock.Set(kWed, 9, 0);
    check.Tick(rows);

    // Going from the bottom up, a removal never shifts a row still to be visited: 3 goes as
    // expired, 2 launches and goes, 1 launches and stays, 0 goes.
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{
                                 "reset 0", "reset done 2", "insert 2 of 2", "inserted 3",
                                 "insert 3 of 3", "inserted 4", "remove 3 expired", "removed 3",
                                 "remove 2 due", "removed 2", "remove 0 gone", "removed 1"}));
    ASSERT_EQ(rows.RowCount(), 1u);
    EXPECT_EQ(rows.RowAt(0).File, "a");
    EXPECT_EQ(launcher.started, (std::vector<std::string>{"due", "a"}));
    EXPECT_EQ(launcher.openWith, (std::vector<std::string>{"/bin/app", "/bin/app"}));

    // A row that went while a question was open is neither removed nor replaced again.
    watcher.heard.clear();
    // Only row 0 is left, so index 1 is out of range: both calls do nothing and the watcher hears
    // nothing.
    rows.RemoveRow(1);
    rows.Replace(1, Row("DAILY", "10:00:AM", "late"));
    rows.Replace(0, Row("DAILY", "10:00:AM", "b"));
    EXPECT_EQ(watcher.heard, std::vector<std::string>{"changed 0 b"});
    // With no watcher set, the list must still take changes.
    rows.SetWatcher(nullptr);
    rows.RemoveRow(0);
    EXPECT_EQ(rows.RowCount(), 0u);
}

TEST(AlarmRowsTest, LentRowsComeBackWhateverTheBorrowerDoes) {
    AlarmRows rows;
    rows.Assign({Row("DAILY", "07:30:AM", "a"), Row("DAILY", "08:00:AM", "b")});
    const std::vector<AlarmRow> before = rows.Rows();
    std::vector<AlarmRow> lent;
    // During the call the rows are in lent, and the callback's copy of them comes back as the
    // result of Lend; afterwards lent is empty again.
    EXPECT_EQ(rows.Lend(lent, [&] { return lent; }), before);
    EXPECT_EQ(rows.Rows(), before);
    EXPECT_TRUE(lent.empty());

    // The rows must return even when the callback throws, and the exception must still reach the
    // caller.
    EXPECT_THROW(rows.Lend(lent,
                           [&]() -> int {
                               EXPECT_EQ(lent, before);
                               throw std::runtime_error("the store failed");
                           }),
                 std::runtime_error);
    EXPECT_EQ(rows.Rows(), before);
}
