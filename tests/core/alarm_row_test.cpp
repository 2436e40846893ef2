/*
 * Pins down the text forms of an alarm row in both directions. The splitting, trimming and integer
 * cases come first because the date cases show them combined: a date lacking its last slash fails
 * as an empty integer field. The clock and schedule builders are then checked for exact text, and
 * one schedule is built and read back. Tables of cases drive the tests, and the expectations do
 * not abort, so one bad row does not hide the next.
 */
#include <gtest/gtest.h>

#include "core/alarm_row.h"

using namespace vantrel;
using namespace std::chrono;

// A piece counts once a delimiter closes it: with n=2, "a|b|c|" gives "c" but "a|b|c" gives an
// empty text. An empty result also stands for a negative n, an n past the end and an empty piece,
// and a caller cannot tell these apart. 1LL << 40 cut down to 32 bits would be 0 and return "a".
TEST(GetField, SplitsAtTheDelimiterAndNeverReturnsTheLastPiece) {
    struct Case {
        std::string text;
        long long n;
        char delim;
        std::string want;
    } cases[] = {
        {"a|b|c|", 0, '|', "a"},
        {"a|b|c|", 1, '|', "b"},
        {"a|b|c|", 2, '|', "c"},
        {"a|b|c|", 3, '|', ""},
        {"a|b|c", 2, '|', ""},
        {"", 0, '|', ""},
        {"", 5, '|', ""},
        {"|x|", 0, '|', ""},
        {"|x|", 1, '|', "x"},
        {"a|b|", -1, '|', ""},
        {"a||b|", 1, '|', ""},
        {"a||b|", 2, '|', "b"},
        {" a |", 0, '|', " a "},
        {"07:30:AM:", 2, ':', "AM"},
        {"\xE9\xFF|\x80|", 0, '|', "\xE9\xFF"},
        {"\xE9\xFF|\x80|", 1, '|', "\x80"},
        {"a|b|", 1LL << 40, '|', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetField(c.text, c.n, c.delim), c.want) << c.text << " n=" << c.n;
    }
}

// The list begins after the first '(' and the text's last character is dropped, so the last entry
// needs no delimiter behind it. Entries are cut at the comma alone, which leaves the blank of ", "
// in front of " Mon".
TEST(GetListEntry, ReadsInsideTheParentheses) {
    struct Case {
        std::string schedule;
        long long n;
        std::string want;
    } cases[] = {
        {"DAYS(Sun, Mon)", 0, "Sun"},
        {"DAYS(Sun, Mon)", 1, " Mon"},
        {"DAYS(Sun, Mon)", 2, ""},
        {"DATES(05/03/2025)", 0, "05/03/2025"},
        {"DATES(05/03/2025)", 1, ""},
        {"DAYS()", 0, ""},
        {"DAILY", 0, "DAIL"},  // no '(': all but the last character
        {"", 0, ""},
        {"(", 0, ""},
        {"DAYS(Sun,,Mon)", 1, ""},
        {"DAYS(Sun,,Mon)", 2, "Mon"},
        {"X(a(b, c)", 0, "a(b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetListEntry(c.schedule, c.n), c.want) << c.schedule << " n=" << c.n;
    }
}

// The blank inside "x y" stays, since the two ends alone are trimmed. \xA0 and \xFF are negative
// where char is signed, so comparing them with the blank as plain char would strip them too.
TEST(Trim, RemovesControlBytesAndBlanksButKeepsHighBytes) {
    EXPECT_EQ(Trim(" \t\r\n\x01 x y \x1f"), "x y");
    EXPECT_EQ(Trim("\xA0x\xFF"), "\xA0x\xFF");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // The length is passed because the literal would otherwise end at its first NUL, before the
    // 'a'.
    EXPECT_EQ(Trim(std::string("\0a\0", 3)), "a");
}

// Leading blanks are skipped, and leading zeros do not mean octal. Hex digits fill the 32 bits as
// a pattern, so $FFFFFFFF is -1, while decimal text has to lie in the signed range.
TEST(StrToInt, AcceptsTheDecimalAndHexForms) {
    struct Case {
        std::string text;
        std::int32_t want;
    } cases[] = {
        {"0", 0},
        {"  42", 42},
        {"+7", 7},
        {"-7", -7},
        {"0005", 5},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"  $00000001", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.want) << c.text;
    }
}

// Blanks are tolerated in front but not behind, a tab is no blank here, and a sign does not
// combine with a hex prefix. Nine hex digits or 2147483648 throw instead of wrapping.
TEST(StrToInt, RejectsEverythingElseNamingTheWholeField) {
    const char* bad[] = {"",           " ",    "5 ",         "\t5",         "+",
                         "-",          "$",    "x",          "0x",          "$G",
                         "$123456789", "1e3",  "2147483648", "-2147483649", "99999999999999999999",
                         "+$1",        "-0x1", "\xE9",       "5\xFF",       "1.0"};
    for (const char* text : bad) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConvertError& e) {
            // The message quotes the field untrimmed, so "5 " is reported with its blank.
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// Each part is closed by '/' and converted like any integer: "$1F/x1/2025/extra/" gives day 31,
// month 1, year 2025, and the rest is ignored. A two-digit year is taken literally, so 25 is the
// year 25.
TEST(ParseDate, ReadsDayMonthYear) {
    struct Case {
        std::string text;
        year_month_day want;
    } cases[] = {
        {"05/03/2025/", 2025y / March / 5},     {" 5/3/2025/", 2025y / March / 5},
        {"29/02/2024/", 2024y / February / 29}, {"29/02/2000/", 2000y / February / 29},
        {"05/03/25/", 25y / March / 5},         {"31/12/9999/", 9999y / December / 31},
        {"01/01/0001/", 1y / January / 1},      {"$1F/x1/2025/extra/", 2025y / January / 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDate(c.text), c.want) << c.text;
    }
}

// The first field that fails names the error, so "aa/bb/cc/" reports 'aa'. Years run from 1 to
// 9999. 300 and -5 have to be caught as integers, since std::chrono::day does not guarantee to
// hold values outside 0 to 255.
TEST(ParseDate, FailsWithTheFirstBadFieldOrAnImpossibleDate) {
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"05/03/2025", "'' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"aa/bb/cc/", "'aa' is not a valid integer value"},
        {"05/bb/cc/", "'bb' is not a valid integer value"},
        {"05/03/2025 /", "'2025 ' is not a valid integer value"},
        {"29/02/2025/", "Invalid argument to date encode"},
        {"29/02/1900/", "Invalid argument to date encode"},
        {"31/02/2025/", "Invalid argument to date encode"},
        {"31/04/2025/", "Invalid argument to date encode"},
        {"00/03/2025/", "Invalid argument to date encode"},
        {"05/13/2025/", "Invalid argument to date encode"},
        {"05/03/0/", "Invalid argument to date encode"},
        {"05/03/10000/", "Invalid argument to date encode"},
        {"300/03/2025/", "Invalid argument to date encode"},
        {"-5/03/2025/", "Invalid argument to date encode"},
    };
    for (const Case& c : cases) {
        try {
            ParseDate(c.text);
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), c.message) << c.text;
        }
    }
}

// The hour is taken modulo 12 with 0 shown as 12, so 13:05 becomes 01:05:PM and 0:30 becomes
// 12:30:AM. Widths are fixed, which pads the year 25 to 0025.
TEST(ClockTexts, FixedFormsWhateverTheLocale) {
    EXPECT_EQ(WeekdayText(2025y / January / 5), "Sun");
    EXPECT_EQ(WeekdayText(2025y / January / 11), "Sat");
    EXPECT_EQ(WeekdayText(2024y / February / 29), "Thu");
    EXPECT_EQ(DateEntryText(2025y / January / 5), "05/01/2025");
    EXPECT_EQ(DateEntryText(25y / December / 31), "31/12/0025");

    struct Case {
        int h, m;
        const char* want;
    } cases[] = {{0, 0, "12:00:AM"},   {0, 30, "12:30:AM"}, {1, 5, "01:05:AM"},
                 {11, 59, "11:59:AM"}, {12, 0, "12:00:PM"}, {13, 5, "01:05:PM"},
                 {23, 59, "11:59:PM"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeText(c.h, c.m), c.want) << c.h << ":" << c.m;
    }
}

// The seven flags start at Sunday, and the last argument of BuildTimeText is true for PM.
TEST(BuildTexts, SchedulesAndTime) {
    EXPECT_EQ(BuildWeekdaysSchedule({true, true, true, true, true, true, true}),
              "DAYS(Sun, Mon, Tue, Wed, Thu, Fri, Sat)");
    EXPECT_EQ(BuildWeekdaysSchedule({false, false, false, false, false, false, true}), "DAYS(Sat)");
    EXPECT_EQ(BuildWeekdaysSchedule({true, false, false, true, false, false, true}),
              "DAYS(Sun, Wed, Sat)");
    EXPECT_EQ(BuildDatesSchedule({"05/03/2025", "12/03/2025"}), "DATES(05/03/2025, 12/03/2025)");
    EXPECT_EQ(BuildDatesSchedule({"05/03/2025"}), "DATES(05/03/2025)");
    EXPECT_EQ(BuildTimeText("07", "05", true), "07:05:PM");
    EXPECT_EQ(BuildTimeText("12", "30", false), "12:30:AM");
    EXPECT_EQ(BuildTimeText("45", "5", false), "45:5:AM");  // editor fields are taken unchanged

    // What is built reads back entry by entry.
    std::string days = BuildWeekdaysSchedule({false, true, false, true, false, false, false});
    // The second entry arrives as " Wed", so it has to be trimmed before it is compared. The empty
    // third entry marks the end of the list.
    EXPECT_EQ(Trim(GetListEntry(days, 0)), "Mon");
    EXPECT_EQ(Trim(GetListEntry(days, 1)), "Wed");
    EXPECT_EQ(GetListEntry(days, 2), "");
}
