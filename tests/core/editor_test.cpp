/*
 * Checks the rules behind the alarm editor: stepping a number, placing a date in a list, loading a
 * stored schedule and pre-filling the time. They take and return plain values, so the tests need
 * no window. The last test ties the pre-filled time to the clock's own text.
 */
#include <gtest/gtest.h>

#include "core/editor.h"

using namespace vantrel;
using namespace std::chrono;

// The value is the position asked for. An Up past high wraps to low and a Down below low wraps to
// high; allow is then false and position carries the replacement, so 13 in the range 1 to 12 gives
// 1 and "01".
TEST(StepRule, ArrowsWrapAndCodeNeverLeavesTheRange) {
    struct Case {
        int value, low, high;
        StepDirection dir;
        bool allow;
        std::optional<int> position;
        std::optional<std::string> text;
    } cases[] = {
        {13, 1, 12, StepDirection::Up, false, 1, "01"},
        {0, 1, 12, StepDirection::Down, false, 12, "12"},
        {6, 1, 12, StepDirection::Up, true, std::nullopt, "06"},
        {60, 0, 59, StepDirection::Up, false, 0, "00"},
        {-1, 0, 59, StepDirection::Down, false, 59, "59"},
        {30, 0, 59, StepDirection::None, true, std::nullopt, "30"},
        {7, 1, 12, StepDirection::None, true, std::nullopt, "07"},
        // A damaged row: the field keeps its text, the spinner its position.
        {45, 1, 12, StepDirection::None, false, std::nullopt, std::nullopt},
        {0, 1, 12, StepDirection::None, false, std::nullopt, std::nullopt},
        {60, 0, 59, StepDirection::None, false, std::nullopt, std::nullopt},
        {-5, 0, 59, StepDirection::None, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        StepOutcome o = StepRule(c.value, c.low, c.high, c.dir);
        EXPECT_EQ(o.allow, c.allow) << c.value;
        EXPECT_EQ(o.position, c.position) << c.value;
        EXPECT_EQ(o.text, c.text) << c.value;
    }
}

TEST(DateListPosition, CalendarOrderWithInvalidEntriesFirst) {
    std::vector<std::string> list;
    for (std::string e : {"10/01/2025", "02/01/2025", "01/02/2025", "31/01/2025", "31/02/2025",
                          "xx", "02/01/2024"}) {
        // The position is found for the list as it stands and may equal its size, which inserts at
        // the end. 02/01/2024 goes to index 2, behind the two invalid entries, which keep their
        // order of arrival.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(DateListPosition(list, e)), e);
    }
    EXPECT_EQ(list, (std::vector<std::string>{"31/02/2025", "xx", "02/01/2024", "02/01/2025",
                                              "10/01/2025", "31/01/2025", "01/02/2025"}));
}

// The flags start at Sunday, so Mon and Fri set indexes 1 and 5; the unknown name is skipped and
// the repeat changes nothing. Dates are trimmed but not sorted, and reading ends at the first
// empty entry, so 01/01/2030 is not loaded.
TEST(ReadSchedule, LoadsTheEditorsChoices) {
    LoadedSchedule days = ReadSchedule("DAYS(Mon, Fri, Holiday, Mon)");
    EXPECT_EQ(days.kind, ScheduleKind::Days);
    EXPECT_EQ(days.days, (std::array<bool, 7>{false, true, false, false, false, true, false}));

    LoadedSchedule dates = ReadSchedule("DATES(12/03/2025,  05/03/2025 ,,01/01/2030)");
    EXPECT_EQ(dates.kind, ScheduleKind::Dates);
    EXPECT_EQ(dates.dates, (std::vector<std::string>{"12/03/2025", "05/03/2025"}));

    for (std::string s : {"DAILY", "daily", "WEEKLY", ""}) {
        EXPECT_EQ(ReadSchedule(s).kind, ScheduleKind::Daily) << s;
    }
    EXPECT_EQ(ReadSchedule("XDAYSX").kind, ScheduleKind::Days);  // "DAYS" anywhere
}

// Hours 0 and 12 both show as 12, so pm has to come from the hour of the day and not from hour12.
// Both numbers need two digits to match the clock's text: 01:07:AM, not 1:7:AM.
TEST(PrefillTime, TwelveHourClockMatchingTheTimeOfDay) {
    struct Case {
        int hour, hour12;
        bool pm;
    } cases[] = {{0, 12, false}, {1, 1, false}, {11, 11, false},
                 {12, 12, true}, {13, 1, true}, {23, 11, true}};
    for (const Case& c : cases) {
        TimePrefill p = PrefillTime({2025y / March / 5, c.hour, 7, 0});
        EXPECT_EQ(p.hour12, c.hour12) << c.hour;
        EXPECT_EQ(p.pm, c.pm) << c.hour;
        EXPECT_EQ(p.minute, 7);
        // The pre-filled time is one the check can match at that time of day.
        EXPECT_EQ(BuildTimeText(TwoDigits(p.hour12), TwoDigits(p.minute), p.pm),
                  TimeText(c.hour, 7));
    }
}
