// Alarms whose minute no check saw: started late, once, within the limit, and never twice after
// a restart or a clock set back.
#include <gtest/gtest.h>

#include "core/alarm_check.h"
#include "core/check_record.h"
#include "support/fake_clock.h"
#include "support/recording_launcher.h"

using namespace vantrel;
using namespace std::chrono;

namespace {

using vantrel::testing::FakeClock;
using vantrel::testing::RecordingLauncher;

// The records kept, each with how many launches had been made when it was kept.
struct Journal : CheckJournal {
    explicit Journal(const RecordingLauncher& l) : launcher(l) {}
    const RecordingLauncher& launcher;
    std::vector<CheckRecord> records;
    std::vector<std::size_t> launchesBefore;
    void KeepRecord(const CheckRecord& record) override {
        records.push_back(record);
        launchesBefore.push_back(launcher.started.size());
    }
};

struct NoStatus : StatusSink {
    void SetStatusText(int, const std::string&) override {}
};

AlarmRow Row(std::string schedule, std::string time, std::string file) {
    return {std::move(schedule), std::move(time), std::move(file), "Self"};
}

constexpr year_month_day kWed = 2025y / March / 5;
constexpr year_month_day kTue = 2025y / March / 4;

struct CheckRun {
    FakeClock clock;
    RecordingLauncher launcher;
    Journal journal{launcher};
    NoStatus status;
    AlarmCheck check{clock, launcher, status, &journal};
};

}  // namespace

// The minutes between the last check and now: which rows start, in what order.
TEST(MissedAlarms, StartOnceOldestFirstWithinTheLimit) {
    struct Case {
        const char* why;
        int hours;               // the option; 0 is off
        year_month_day lastDay;  // the last check
        int lastHour, lastMinute;
        int nowHour, nowMinute;  // on kWed
        std::vector<std::string> started;
    };
    const Case cases[] = {
        {"asleep 40 minutes", 2, kWed, 7, 0, 7, 40, {"b", "a", "c", "daily"}},
        {"the option off", 0, kWed, 7, 0, 7, 40, {}},
        {"a gap of one minute is none", 2, kWed, 7, 39, 7, 40, {}},
        // The limit counts from now: 05:41 is less than two hours before 07:40, 05:30 more.
        {"beyond the limit", 2, kWed, 4, 0, 7, 40, {"edge", "b", "a", "c", "daily"}},
        {"one hour", 1, kWed, 4, 0, 7, 40, {"b", "a", "c", "daily"}},
        // Switched off for a week: every row due in the last day starts once, yesterday's
        // evening row too.
        {"a week off",
         24,
         2025y / February / 26,
         9,
         0,
         7,
         40,
         {"evening", "edge", "b", "a", "c", "daily"}},
        // The clock set back: no minute was missed.
        {"clock set back", 24, kWed, 9, 0, 7, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CheckRun run;
        std::vector<AlarmRow> rows = {
            Row("DAILY", "07:20:AM", "a"),
            Row("DAYS(Tue, Wed)", "07:10:AM", "b"),
            Row("DATES(05/03/2025, 06/03/2025)", "07:20:AM", "c"),
            Row("DAILY", "05:30:AM", "early"),
            Row("DAILY", "05:41:AM", "edge"),
            Row("DAYS(Mon, Tue)", "10:00:PM", "evening"),
            Row("DAYS(Thu)", "07:15:AM", "not today"),
            Row("DAILY", "07:40:AM", "daily"),  // due now: the usual check starts it
            Row("DAILY", "00:30:AM", "never"),
        };
        // The row due now starts after the late ones; "early" is only within a day's limit.
        if (c.hours == 24)
            std::erase_if(rows, [](const AlarmRow& r) { return r.File == "early"; });
        VectorRowList list{rows};
        run.check.SetMissedHours(c.hours);
        run.check.Restore(
            {LocalMinute{static_cast<int>(c.lastDay.year()),
                         static_cast<unsigned>(c.lastDay.month()),
                         static_cast<unsigned>(c.lastDay.day()), c.lastHour, c.lastMinute},
             {}});
        run.clock.Set(kWed, c.nowHour, c.nowMinute);
        run.check.Tick(list);
        std::vector<std::string> want = c.started;
        if (c.started.empty())
            want = {"daily"};
        EXPECT_EQ(run.launcher.started, want);
    }
}

// The limit counts the time that really passed, not the wall clock's difference, across both
// changes of Central European summer time; the late rows start in the order they were due.
TEST(MissedAlarms, TheLimitCountsRealTimeAcrossSummerTimeChanges) {
    constexpr int CET = 60, CEST = 120;
    constexpr year_month_day kSpring = 2026y / March / 29, kAutumn = 2026y / October / 25;
    struct Moment {
        year_month_day day;
        int hour, minute, utcOffset;
    };
    struct Case {
        const char* why;
        int hours;
        Moment last, now;
        std::vector<AlarmRow> rows;
        std::vector<std::string> started;
    };
    const Case cases[] = {
        // 00:50 CET to 03:20 CEST is 1 h 30 min: both rows are less than two hours late.
        {"spring, within the limit",
         2,
         {kSpring, 0, 50, CET},
         {kSpring, 3, 20, CEST},
         {Row("DAILY", "01:10:AM", "b"), Row("DAILY", "12:55:AM", "a"),
          Row("DAILY", "12:45:AM", "seen before")},
         {"a", "b"}},
        // 01:30 CET to 03:20 CEST is 50 minutes: 01:40 is 40 minutes late; 02:30 never comes
        // that night; 03:10 is 10 minutes late.
        {"spring, an hour's limit",
         1,
         {kSpring, 1, 30, CET},
         {kSpring, 3, 20, CEST},
         {Row("DAILY", "02:30:AM", "no such time"), Row("DAILY", "03:10:AM", "c"),
          Row("DAILY", "01:40:AM", "b")},
         {"b", "c"}},
        // 00:30 CEST to 02:20 CET is 2 h 50 min: 00:35 is beyond the limit; 02:10 passed in
        // summer time; 02:40 comes again in 20 minutes and starts then.
        {"autumn, beyond the limit",
         2,
         {kAutumn, 0, 30, CEST},
         {kAutumn, 2, 20, CET},
         {Row("DAILY", "12:35:AM", "too late"), Row("DAILY", "02:40:AM", "comes again"),
          Row("DAILY", "02:10:AM", "b"), Row("DAILY", "01:30:AM", "a")},
         {"a", "b"}},
        // Within the repeated hour the real order: 02:55 CEST came before 02:10 CET; 02:30
        // comes again nearer than it was missed.
        {"autumn, the repeated hour",
         1,
         {kAutumn, 2, 15, CEST},
         {kAutumn, 2, 20, CET},
         {Row("DAILY", "02:10:AM", "second pass"), Row("DAILY", "02:30:AM", "comes again"),
          Row("DAILY", "02:55:AM", "first pass")},
         {"first pass", "second pass"}},
        // The wall clock went back ten minutes, yet fifty passed: 02:50 CEST was missed, and
        // 02:00 CET.
        {"autumn, the clock went back",
         2,
         {kAutumn, 2, 20, CEST},
         {kAutumn, 2, 10, CET},
         {Row("DAILY", "02:00:AM", "b"), Row("DAILY", "02:40:AM", "comes again"),
          Row("DAILY", "02:50:AM", "a")},
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CheckRun run;
        run.clock.centralEuropean = true;
        std::vector<AlarmRow> rows = c.rows;
        VectorRowList list{rows};
        run.check.SetMissedHours(c.hours);
        CheckRecord record;
        record.lastCheck = CheckedMinute{
            LocalMinute{static_cast<int>(c.last.day.year()),
                        static_cast<unsigned>(c.last.day.month()),
                        static_cast<unsigned>(c.last.day.day()), c.last.hour, c.last.minute},
            c.last.utcOffset};
        run.check.Restore(record);
        run.clock.Set(c.now.day, c.now.hour, c.now.minute, 0, c.now.utcOffset);
        run.check.Tick(list);
        EXPECT_EQ(run.launcher.started, c.started);
        // The record tells the real moment of this check, also in the repeated hour.
        EXPECT_EQ(run.check.Record().lastCheck->utcOffset, c.now.utcOffset);
    }
}

// A record kept before the offset was: the zone's rules tell its moment.
TEST(MissedAlarms, AnOlderRecordIsReadByTheZonesRules) {
    CheckRun run;
    run.clock.centralEuropean = true;
    std::vector<AlarmRow> rows = {Row("DAILY", "01:10:AM", "b"), Row("DAILY", "12:55:AM", "a")};
    VectorRowList list{rows};
    run.check.SetMissedHours(2);
    run.check.Restore({LocalMinute{2026, 3, 29, 0, 50}, {}});
    run.clock.Set(2026y / March / 29, 3, 20);
    EXPECT_EQ(run.clock.t.utcOffset, 120);
    run.check.Tick(list);
    EXPECT_EQ(run.launcher.started, (std::vector<std::string>{"a", "b"}));
}

// A late row whose next start is no farther than the one it missed waits for it: one start, not
// two a minute apart. The limit is a day, the last check a day and an hour ago.
TEST(MissedAlarms, ARowStartsOnceWhenItsNextStartIsNearer) {
    struct Case {
        const char* why;
        AlarmRow row;
        int nowHour, nowMinute;  // on kWed
        std::vector<std::string> startedNow;
        std::vector<std::string> startedAt0432;  // when now is 04:31
    };
    const Case cases[] = {
        {"daily, a minute before", Row("DAILY", "04:32:AM", "x"), 4, 31, {}, {"x"}},
        {"daily, as late as it waits", Row("DAILY", "04:32:AM", "x"), 16, 32, {}, {}},
        {"daily, late by less than it waits", Row("DAILY", "04:32:AM", "x"), 16, 31, {"x"}, {}},
        {"weekdays, yesterday's and today's",
         Row("DAYS(Tue, Wed)", "04:32:AM", "x"),
         4,
         31,
         {},
         {"x"}},
        {"weekdays, not due again today", Row("DAYS(Tue)", "04:32:AM", "x"), 4, 31, {"x"}, {}},
        {"dates, the last one", Row("DATES(04/03/2025)", "04:32:AM", "x"), 4, 31, {"x"}, {}},
        {"dates, one more today",
         Row("DATES(04/03/2025, 05/03/2025)", "04:32:AM", "x"),
         4,
         31,
         {},
         {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CheckRun run;
        std::vector<AlarmRow> rows = {c.row};
        VectorRowList list{rows};
        run.check.SetMissedHours(24);
        run.check.Restore({LocalMinute{2025, 3, 4, c.nowHour - 1, c.nowMinute}, {}});
        run.clock.Set(kWed, c.nowHour, c.nowMinute);
        run.check.Tick(list);
        EXPECT_EQ(run.launcher.started, c.startedNow);
        if (c.nowHour != 4)
            continue;
        run.launcher.started.clear();
        run.clock.Set(kWed, 4, 32);
        run.check.Tick(list);
        EXPECT_EQ(run.launcher.started, c.startedAt0432);
    }
}

// Without a record of an earlier check (a new store, an older one) nothing is caught up.
TEST(MissedAlarms, NothingWithoutARecordOfTheLastCheck) {
    CheckRun run;
    std::vector<AlarmRow> rows = {Row("DAILY", "07:20:AM", "a")};
    VectorRowList list{rows};
    run.check.SetMissedHours(24);
    run.clock.Set(kWed, 7, 40);
    run.check.Tick(list);
    EXPECT_TRUE(run.launcher.started.empty());
}

// The clock moved on (or the machine woke) while running; then set back: each row starts once
// a day whichever way the clock goes, also across daylight saving time's missing hour.
TEST(MissedAlarms, ClockChangesStartEachRowOnceADay) {
    CheckRun run;
    std::vector<AlarmRow> rows = {Row("DAILY", "02:30:AM", "half past two"),
                                  Row("DAILY", "07:30:AM", "seven")};
    VectorRowList list{rows};
    run.check.SetMissedHours(2);
    run.clock.Set(kWed, 1, 59);
    run.check.Tick(list);
    run.clock.Set(kWed, 3, 0);  // the hour that does not exist when summer time begins
    run.check.Tick(list);
    EXPECT_EQ(run.launcher.started, std::vector<std::string>{"half past two"});
    run.clock.Set(kWed, 7, 45);  // set forward
    run.check.Tick(list);
    run.clock.Set(kWed, 7, 0);  // and back
    run.check.Tick(list);
    for (int m = 1; m <= 59; ++m) {
        run.clock.Set(kWed, 7, m);
        run.check.Tick(list);
    }
    run.clock.Set(kWed, 9, 0);
    run.check.Tick(list);
    EXPECT_EQ(run.launcher.started, (std::vector<std::string>{"half past two", "seven"}));
}

// The record is kept before the processes start, and a later run that restores it starts
// nothing twice: not after a crash right after a launch, not when catching up.
TEST(MissedAlarms, TheRecordKeptBeforeALaunchStopsASecondOne) {
    std::vector<AlarmRow> rows = {Row("DAILY", "07:30:AM", "a"), Row("DAILY", "07:30:AM", "a"),
                                  Row("DATES(05/03/2025)", "07:35:AM", "last date")};
    CheckRecord kept;
    {
        CheckRun run;
        VectorRowList list{rows};
        run.clock.Set(kWed, 7, 30);
        run.check.Tick(list);
        EXPECT_EQ(run.launcher.started, (std::vector<std::string>{"a", "a"}));
        ASSERT_EQ(run.journal.records.size(), 1u);
        EXPECT_EQ(run.journal.launchesBefore[0], 0u);  // kept before the first launch
        kept = run.journal.records.back();
        EXPECT_EQ(kept.lastCheck, (CheckedMinute{LocalMinute{2025, 3, 5, 7, 30}, 0}));
        EXPECT_EQ(kept.launched, (std::vector<LaunchedRow>{{kWed, rows[0]}, {kWed, rows[0]}}));
        // A minute without launches keeps nothing.
        run.clock.Set(kWed, 7, 31);
        run.check.Tick(list);
        EXPECT_EQ(run.journal.records.size(), 1u);
    }
    // The program was killed right after and starts again in the same minute, then after some
    // minutes with the option on.
    for (int restartMinute : {30, 50}) {
        SCOPED_TRACE(restartMinute);
        std::vector<AlarmRow> again = rows;
        CheckRun run;
        VectorRowList list{again};
        run.check.SetMissedHours(2);
        run.check.Restore(kept);
        run.clock.Set(kWed, 7, restartMinute);
        run.check.Tick(list);
        const std::vector<std::string> want = restartMinute == 30
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"last date"};
        EXPECT_EQ(run.launcher.started, want);
        // The dates row that came due on its last date is done.
        EXPECT_EQ(again.size(), restartMinute == 30 ? 3u : 2u);
        EXPECT_EQ(run.check.Record().launched.size(), restartMinute == 30 ? 2u : 3u);
    }
}

// A record of yesterday: yesterday's launches count for yesterday's missed minutes, and the
// record forgets the days a late start can no longer reach.
TEST(MissedAlarms, LaunchesCountForTheDayTheRowWasDueOn) {
    const AlarmRow evening = Row("DAILY", "10:00:PM", "evening");
    CheckRun run;
    std::vector<AlarmRow> rows = {evening};
    VectorRowList list{rows};
    run.check.SetMissedHours(24);
    run.check.Restore(
        {LocalMinute{2025, 3, 4, 21, 0}, {{kTue, evening}, {2025y / March / 1, evening}}});
    run.clock.Set(kWed, 7, 0);
    run.check.Tick(list);
    EXPECT_TRUE(run.launcher.started.empty());  // it started yesterday at ten
    EXPECT_EQ(run.check.Record().launched, (std::vector<LaunchedRow>{{kTue, evening}}));
    run.clock.Set(kWed, 22, 0);
    run.check.Tick(list);
    EXPECT_EQ(run.launcher.started, std::vector<std::string>{"evening"});
}

TEST(CheckRecordText, ReadsBackWhatItWritesAndSkipsWhatItCannotRead) {
    const LocalMinute minute{2026, 12, 5, 7, 3};
    const std::pair<CheckedMinute, const char*> texts[] = {
        {minute, "2026-12-05 07:03"},  // kept before the offset was
        {{minute, 60}, "2026-12-05 07:03 +01:00"},
        {{minute, 0}, "2026-12-05 07:03 +00:00"},
        {{minute, -210}, "2026-12-05 07:03 -03:30"},
        {{minute, 765}, "2026-12-05 07:03 +12:45"},
    };
    for (const auto& [checked, text] : texts) {
        EXPECT_EQ(LastCheckText(checked), text);
        EXPECT_EQ(ParseLastCheck(text), checked) << text;
    }
    for (const char* bad :
         {"", "2026-12-05 7:03", "2026-02-30 07:03", "2026-12-05 24:00", "2026-12-05 07:03 ",
          "yesterday", "2026-12-05 07:03 01:00", "2026-12-05 07:03 +1:00 ",
          "2026-12-05 07:03 +01:60", "2026-12-05 07:03 *01:00", "2026-12-05 07:03 +01-00"})
        EXPECT_EQ(ParseLastCheck(bad), std::nullopt) << bad;

    const std::vector<LaunchedRow> launched = {
        {2026y / December / 5, {"DAILY", "07:30:AM", "/home/u/a b.mp3", "/usr/bin/mpv"}},
        {2026y / December / 5, {"DATES(05/12/2026)", "07:30:AM", "/x", ""}}};
    const std::string text = LaunchedText(launched);
    EXPECT_EQ(text,
              "2026-12-05|DAILY|07:30:AM|/home/u/a b.mp3|/usr/bin/mpv|"
              "2026-12-05|DATES(05/12/2026)|07:30:AM|/x||");
    EXPECT_EQ(ParseLaunched(text), launched);
    // A record with a date that is none is left out; one cut short ends the reading.
    EXPECT_EQ(ParseLaunched("someday|DAILY|07:30:AM|/a|b|" + text + "2026-12-05|DAILY|07:3"),
              launched);
}

TEST(CheckRecordText, MissedHoursAreDecimalDigits) {
    const std::pair<const char*, std::optional<int>> cases[] = {{"0", 0},
                                                                {"2", 2},
                                                                {"02", 2},
                                                                {"24", 24},
                                                                {"25", 24},
                                                                {"999", 24},
                                                                {"", std::nullopt},
                                                                {"-1", std::nullopt},
                                                                {" 2", std::nullopt},
                                                                {"2h", std::nullopt},
                                                                {"1.5", std::nullopt}};
    for (const auto& [text, hours] : cases)
        EXPECT_EQ(ParseMissedHours(text), hours) << text;
}
