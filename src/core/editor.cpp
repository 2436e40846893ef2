#include "core/editor.h"

#include <chrono>

namespace vantrel {

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() == 1)
        text.insert(text.begin(), '0');
    return text;
}

StepOutcome StepRule(int value, int low, int high, StepDirection direction) {
    if (direction == StepDirection::None && (value < low || value > high)) {
        // Code set a position no spinner step can reach (a damaged row being edited): the
        // field keeps the row's text and the spinner stays where it is.
        return {false, std::nullopt, std::nullopt};
    }
    if (value == high + 1) {
        return {false, low, TwoDigits(low)};
    }
    if (value == low - 1) {
        return {false, high, TwoDigits(high)};
    }
    return {true, std::nullopt, TwoDigits(value)};
}

namespace {
std::optional<std::chrono::sys_days> EntryDate(std::string_view entry) {
    try {
        return std::chrono::sys_days{ParseDate(std::string(entry) + "/")};
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}
}  // namespace

std::size_t DateListPosition(const std::vector<std::string>& list, std::string_view entry) {
    const std::optional<std::chrono::sys_days> date = EntryDate(entry);
    std::size_t i = 0;
    // Invalid entries stay together at the front.
    while (i < list.size() && !EntryDate(list[i]))
        ++i;
    if (!date)
        return i;
    for (; i < list.size(); ++i) {
        if (EntryDate(list[i]) > date)
            return i;
    }
    return list.size();
}

LoadedSchedule ReadSchedule(std::string_view schedule) {
    LoadedSchedule loaded;
    const bool days = schedule != kDailySchedule && schedule.find("DAYS") != std::string_view::npos;
    const bool dates =
        !days && schedule != kDailySchedule && schedule.find("DATES") != std::string_view::npos;
    if (!days && !dates)
        return loaded;
    loaded.kind = days ? ScheduleKind::Days : ScheduleKind::Dates;
    // The entries up to the first empty one, each read trimmed.
    for (std::string_view raw : ListEntries(schedule)) {
        if (raw.empty())
            break;
        const std::string_view entry = TrimView(raw);
        if (days) {
            for (std::size_t d = 0; d < kWeekdayNames.size(); ++d) {
                if (entry == kWeekdayNames[d])
                    loaded.days[d] = true;
            }
        } else {
            loaded.dates.emplace_back(entry);
        }
    }
    return loaded;
}

TimePrefill PrefillTime(const LocalDateTime& now) {
    TimePrefill p;
    p.hour12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
    p.minute = now.minute;
    p.pm = now.hour >= 12;
    return p;
}

}  // namespace vantrel
