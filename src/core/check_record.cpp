/*
 * Writes and reads the stored texts of the alarm check: the last checked minute, the launches and
 * the missed-hours setting. Each reader relies on the fixed positions or the field order its
 * writer produces, so a change to one side needs the same change on the other. Unreadable text
 * never throws a conversion error here: the single values come back as none, and a bad launch
 * record is skipped while the rest are kept.
 */
#include "core/check_record.h"

#include <cstdio>

namespace vantrel {

namespace {

// Exactly `count` decimal digits at text[at], as a number; -1 when they are not there.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    // This test comes before any character is read, so a caller may ask for digits beyond the end
    // and simply gets -1.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string DayText(std::chrono::year_month_day day) {
    char text[16];
    // The zero padding matters, because ParseDay looks for its parts at fixed places: 5 March 2026
    // must be "2026-03-05".
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// "YYYY-MM-DD" at the start of text, a real day of the calendar.
std::optional<std::chrono::year_month_day> ParseDay(std::string_view text) {
    // The length is tested first so that the two dash positions exist. Longer text is let through,
    // since ParseLastCheck passes the whole minute text.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok())
        return std::nullopt;
    return date;
}

}  // namespace

std::string LastCheckText(const CheckedMinute& checked) {
    const LocalMinute& m = checked.minute;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", m.year, m.month, m.day, m.hour,
                  m.minute);
    std::string result = text;
    if (checked.utcOffset) {
        const int offset = *checked.utcOffset;
        // The sign is written apart from the size, because dividing a negative offset would make
        // both parts negative. An offset of -90 gives size 90 and the text " -01:30".
        const int size = offset < 0 ? -offset : offset;
        std::snprintf(text, sizeof text, " %c%02d:%02d", offset < 0 ? '-' : '+', size / 60,
                      size % 60);
        result += text;
    }
    return result;
}

std::optional<CheckedMinute> ParseLastCheck(std::string_view text) {
    // 16 characters are the minute alone and 23 are the minute with its offset. Settling the
    // length first puts every position read below within the text.
    if ((text.size() != 16 && text.size() != 23) || text[10] != ' ' || text[13] != ':')
        return std::nullopt;
    const std::optional<std::chrono::year_month_day> day = ParseDay(text);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
    if (!day || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    CheckedMinute checked{LocalMinute{static_cast<int>(day->year()),
                                      static_cast<unsigned>(day->month()),
                                      static_cast<unsigned>(day->day()), hour, minute}};
    if (text.size() == 23) {
        const int offsetHours = Digits(text, 18, 2), offsetMinutes = Digits(text, 21, 2);
        if (text[16] != ' ' || (text[17] != '+' && text[17] != '-') || text[20] != ':' ||
            offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" is 330 minutes, stored as -330.
        const int offset = offsetHours * 60 + offsetMinutes;
        checked.utcOffset = text[17] == '-' ? -offset : offset;
    }
    return checked;
}

std::string LaunchedText(const std::vector<LaunchedRow>& launched) {
    std::string text;
    for (const LaunchedRow& entry : launched) {
        text += DayText(entry.day);
        text += '|';
        // This order must match fields 1 to 4 in ParseLaunched. The bar after the last cell closes
        // the record, so each one has exactly five bars.
        for (const std::string* cell :
             {&entry.row.Schedule, &entry.row.Time, &entry.row.File, &entry.row.OpenWith}) {
            text += *cell;
            text += '|';
        }
    }
    return text;
}

std::vector<LaunchedRow> ParseLaunched(std::string_view text) {
    std::vector<LaunchedRow> launched;
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t bar = text.find('|');
        if (bar == std::string_view::npos)
            break;  // a record cut short
        // The pieces are views into the caller's text; remove_prefix only moves the local view, so
        // earlier pieces stay valid until the record is complete.
        fields.push_back(text.substr(0, bar));
        text.remove_prefix(bar + 1);
        if (fields.size() < 5)
            continue;
        const std::optional<std::chrono::year_month_day> day = ParseDay(fields[0]);
        // ParseDay reads only the start of a text, so the length test is what refuses a day with
        // more characters behind it.
        if (day && fields[0].size() == 10) {
            launched.push_back({*day, AlarmRow{std::string(fields[1]), std::string(fields[2]),
                                               std::string(fields[3]), std::string(fields[4])}});
        }
        // The fields are cleared for a refused record too, so the next five pieces start a new
        // record.
        fields.clear();
    }
    return launched;
}

std::optional<int> ParseMissedHours(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Ten digits are refused even when they are mostly leading zeros.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int hours = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        hours = hours * 10 + (c - '0');
    }
    // "48" is not an error but gives 24.
    return hours > kMaxMissedHours ? kMaxMissedHours : hours;
}

}  // namespace vantrel
