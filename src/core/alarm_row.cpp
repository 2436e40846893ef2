/*
 * Converts between the text cells of an alarm row and the values the program computes with.
 * Reading cuts a piece out with GetField or ListEntries; StrToInt and ParseDate turn such pieces
 * into numbers and calendar days and throw ConvertError for text they cannot accept. Writing goes
 * the other way, through the formatters and the Build functions. Nothing is kept between calls, so
 * no order of calls is needed.
 */
#include "core/alarm_row.h"

#include <cstdio>
#include <limits>

namespace vantrel {

std::string GetField(std::string_view text, long long n, char delimiter) {
    if (n < 0) {
        return {};
    }
    // Skipping n delimiters and taking the piece before the next is the same as repeating the
    // split n + 1 times: once a delimiter is missing every later step is empty too.
    std::size_t start = 0;
    // For "15/12/2026/" and n = 2, start moves from 0 to 3 to 6; the closing '/' is then found at
    // 10 and the result is "2026".
    for (long long i = 0; i < n; ++i) {
        std::size_t p = text.find(delimiter, start);
        if (p == std::string_view::npos) {
            return {};
        }
        start = p + 1;
    }
    // start may equal the text's length here, when the last delimiter skipped was the final
    // character. The search then finds nothing and the result is empty.
    std::size_t end = text.find(delimiter, start);
    if (end == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(start, end - start));
}

std::vector<std::string_view> ListEntries(std::string_view schedule) {
    // Without any '(' the list is the whole text but its last character.
    std::size_t open = schedule.find('(');
    std::size_t first = open == std::string_view::npos ? 0 : open + 1;
    // The last character is dropped without a look at what it is. "DAYS(Mon, Tue)" has first = 5
    // and last = 13, which leaves "Mon, Tue"; a lone "(" has first = 1 and last = 0, so the test
    // below yields an empty list text.
    std::size_t last = schedule.empty() ? 0 : schedule.size() - 1;
    std::string_view inner =
        first < last ? schedule.substr(first, last - first) : std::string_view{};
    std::vector<std::string_view> entries;
    // The piece is stored before the test for a further comma, so there is at least one entry, an
    // empty one for an empty list. "Mon, Tue" gives "Mon" and " Tue", the blank kept. The views
    // point into the schedule's characters and must not outlive them.
    for (;;) {
        std::size_t comma = inner.find(',');
        entries.push_back(inner.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        inner.remove_prefix(comma + 1);
    }
    return entries;
}

std::string GetListEntry(std::string_view schedule, long long n) {
    if (n < 0)
        return {};
    const std::vector<std::string_view> entries = ListEntries(schedule);
    return static_cast<unsigned long long>(n) < entries.size()
               ? std::string(entries[static_cast<std::size_t>(n)])
               : std::string();
}

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}
}  // namespace

std::int32_t StrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view rest = text.substr(i);

    std::size_t prefix = 0;
    // A sign is not accepted before a hex prefix: "-$10" goes on to the decimal part and fails
    // there at the '$'.
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        prefix = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        prefix = 2;
    }
    if (prefix != 0) {
        std::string_view digits = rest.substr(prefix);
        // Leading zeros count towards the eight digits, so nine digits are refused even for a
        // small value. The bound also keeps the 32-bit value from losing its top digits.
        if (digits.empty() || digits.size() > 8)
            ThrowNotInteger(text);
        std::uint32_t value = 0;
        for (char c : digits) {
            int h = HexValue(c);
            if (h < 0)
                ThrowNotInteger(text);
            value = value * 16 + static_cast<std::uint32_t>(h);
        }
        // Eight hex digits fill the 32 bits: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(value);
    }

    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty())
        ThrowNotInteger(text);
    // The negative side reaches one further: 2147483648 is allowed after '-', 2147483647
    // otherwise.
    const long long limit = negative
                                ? -static_cast<long long>(std::numeric_limits<std::int32_t>::min())
                                : std::numeric_limits<std::int32_t>::max();
    long long value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            ThrowNotInteger(text);
        value = value * 10 + (c - '0');
        // Testing after each digit stops a long text early, so the 64-bit value never comes near
        // overflowing.
        if (value > limit)
            ThrowNotInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::chrono::year_month_day ParseDate(std::string_view text) {
    // All three fields are converted before any range is tested, so a missing or non-numeric field
    // reports the integer message and not the date one. "15/12/2026" without its final '/' has an
    // empty year field and fails this way.
    std::int32_t day = StrToInt(GetField(text, 0, '/'));
    std::int32_t month = StrToInt(GetField(text, 1, '/'));
    std::int32_t year = StrToInt(GetField(text, 2, '/'));
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        throw ConvertError(std::string(kInvalidDateMessage));
    }
    // A chrono day is only sure to hold values up to 255, so a large number could turn into a
    // valid day. Anything above 31 becomes 32, which ok() refuses; ok() also catches days the
    // month lacks, such as 29/02/2026.
    std::chrono::year_month_day date{std::chrono::year{year},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day > 31 ? 32 : day)}};
    if (!date.ok()) {
        throw ConvertError(std::string(kInvalidDateMessage));
    }
    return date;
}

// c_encoding counts from 0 for Sunday, the order of kWeekdayNames; the two must stay in step.
std::string WeekdayText(std::chrono::year_month_day date) {
    return std::string(
        kWeekdayNames[std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()]);
}

std::string DateEntryText(std::chrono::year_month_day date) {
    char buf[32];
    // No '/' follows the year, while ParseDate needs one, so this text must get a '/' appended
    // before it is parsed again.
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return buf;
}

std::string TimeText(int hour, int minute) {
    // Midnight and noon both show 12: hour 0 gives "12:00:AM", 12 gives "12:00:PM" and 15 gives
    // "03:00:PM".
    int h12 = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%s", h12 % 100, minute % 100,
                  hour < 12 ? "AM" : "PM");
    return buf;
}

namespace {
// Each piece is followed by ", " and the final one is taken away again.
std::string BuildList(std::string_view head, const std::vector<std::string_view>& pieces) {
    std::string text(head);
    for (std::string_view p : pieces) {
        text += p;
        text += ", ";
    }
    // Without pieces there is no separator to remove, and cutting would eat into the head: "DAYS("
    // would shrink to "DAY".
    if (!pieces.empty()) {
        text.resize(text.size() - 2);
    }
    text += ')';
    return text;
}
}  // namespace

std::string BuildWeekdaysSchedule(const std::array<bool, 7>& chosen) {
    std::vector<std::string_view> names;
    for (std::size_t d = 0; d < chosen.size(); ++d) {
        if (chosen[d])
            names.push_back(kWeekdayNames[d]);
    }
    return BuildList("DAYS(", names);
}

std::string BuildDatesSchedule(const std::vector<std::string>& entries) {
    return BuildList("DATES(", std::vector<std::string_view>(entries.begin(), entries.end()));
}

// The parts go in as given, without padding. "07" and "30" give "07:30:AM", the form TimeText
// writes, but "7" would give a different text.
std::string BuildTimeText(std::string_view hour, std::string_view minute, bool pm) {
    std::string text(hour);
    text += ':';
    text += minute;
    text += pm ? ":PM" : ":AM";
    return text;
}

}  // namespace vantrel
