// The alarm editor's rules that need no window: the spinner step rule, the date list's order,
// and reading a row's texts back into the editor's values.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_row.h"
#include "core/clock.h"

namespace vantrel {

// The hour spinner runs 01 to 12 and the minute spinner 00 to 59; both wrap at their ends.
inline constexpr int kHourMin = 1;
inline constexpr int kHourMax = 12;
inline constexpr int kMinuteMin = 0;
inline constexpr int kMinuteMax = 59;

enum class StepDirection { None, Up, Down };

// What a spinner's step (or a position set by code, direction None) does to its field.
struct StepOutcome {
    bool allow = true;                // the spinner takes the value asked for
    std::optional<int> position;      // the position to set instead, when the step is refused
    std::optional<std::string> text;  // the field's new text; none keeps the text
};

// value: the position asked for; the range is [low, high].
StepOutcome StepRule(int value, int low, int high, StepDirection direction);

// A number as the spinner fields show it: at least two digits.
std::string TwoDigits(int value);

// Where a date entry goes in the date list: before the first valid entry whose date is later.
// Entries that are not valid dates go before all valid ones, in the order they came, so the
// last entry is always the final valid date.
std::size_t DateListPosition(const std::vector<std::string>& list, std::string_view entry);

enum class ScheduleKind { Daily, Days, Dates };

// The schedule a row's Schedule text loads into the editor: the kind, the ticked weekdays
// (index 0 is Sunday) and the date entries, trimmed, in the order read.
struct LoadedSchedule {
    ScheduleKind kind = ScheduleKind::Daily;
    std::array<bool, 7> days{};
    std::vector<std::string> dates;
};
LoadedSchedule ReadSchedule(std::string_view schedule);

// The pre-fill of the hour and minute fields from the clock: the hour of the 12-hour clock and
// the minute, both with two digits, and whether it is after noon.
struct TimePrefill {
    int hour12 = 12;
    int minute = 0;
    bool pm = false;
};
TimePrefill PrefillTime(const LocalDateTime& now);

}  // namespace vantrel
