// An alarm is four texts; every form that is stored or compared is fixed here.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/text.h"

namespace vantrel {

struct AlarmRow {
    std::string Schedule;
    std::string Time;
    std::string File;
    std::string OpenWith;

    friend bool operator==(const AlarmRow&, const AlarmRow&) = default;
    friend auto operator<=>(const AlarmRow&, const AlarmRow&) = default;
};

// A row's cell as the alarm list's columns show them: the schedule, the time, the file and the
// application (3 and beyond).
inline const std::string& AlarmCell(const AlarmRow& row, int column) {
    switch (column) {
        case 0:
            return row.Schedule;
        case 1:
            return row.Time;
        case 2:
            return row.File;
        default:
            return row.OpenWith;
    }
}

// A conversion of a stored text failed; the message is shown to the user as it stands.
class ConvertError : public Error {
  public:
    using Error::Error;
};

inline constexpr std::string_view kInvalidDateMessage = "Invalid argument to date encode";

// The N-th field of Text (0-based) between Delimiters; the piece after the last Delimiter is
// never returned, so callers append one.
std::string GetField(std::string_view text, long long n, char delimiter);

// The entries (untrimmed) of the list inside a Schedule's parentheses: the text between the
// first '(' and the last character, split at every ','.
std::vector<std::string_view> ListEntries(std::string_view schedule);

// The N-th of those entries; empty past the last.
std::string GetListEntry(std::string_view schedule, long long n);

// The integer conversion of a stored field: leading blanks, an optional sign and decimal
// digits in the 32-bit range, or '$', 'x', 'X', '0x', '0X' and one to eight hex digits.
// Throws ConvertError("'<text>' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);

// A date entry followed by one '/'. Throws ConvertError.
std::chrono::year_month_day ParseDate(std::string_view text);

std::string WeekdayText(std::chrono::year_month_day date);
std::string DateEntryText(std::chrono::year_month_day date);
// hour 0 to 23, minute 0 to 59
std::string TimeText(int hour, int minute);

// Building the texts the editor writes.
inline constexpr std::string_view kDailySchedule = "DAILY";
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {"Sun", "Mon", "Tue", "Wed",
                                                                  "Thu", "Fri", "Sat"};
// chosen[0] is Sunday.
std::string BuildWeekdaysSchedule(const std::array<bool, 7>& chosen);
std::string BuildDatesSchedule(const std::vector<std::string>& entries);
std::string BuildTimeText(std::string_view hour, std::string_view minute, bool pm);

}  // namespace vantrel
