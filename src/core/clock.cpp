#include "core/clock.h"

#include <algorithm>

namespace vantrel {

namespace {
constexpr long long kMinutesPerDay = 24 * 60;

long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
}  // namespace

long long MinuteNumber(const LocalMinute& m) {
    const std::chrono::year_month_day date{std::chrono::year{m.year}, std::chrono::month{m.month},
                                           std::chrono::day{m.day}};
    return static_cast<long long>(std::chrono::sys_days{date}.time_since_epoch().count()) *
               kMinutesPerDay +
           m.hour * 60 + m.minute;
}

LocalMinute MinuteFromNumber(long long number) {
    const long long day = FloorDiv(number, kMinutesPerDay);
    const long long inDay = number - day * kMinutesPerDay;
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<int>(day)}}};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()), static_cast<int>(inDay / 60),
            static_cast<int>(inDay % 60)};
}

std::vector<long long> MomentsOf(const Clock& clock, long long localMinute) {
    // A zone changes its offset at most once within a day or so of any minute, so the offsets
    // in force a day before and a day after are the only ones the minute can have been shown at.
    std::vector<long long> moments;
    for (const long long around : {localMinute - kMinutesPerDay, localMinute + kMinutesPerDay}) {
        const int offset = clock.UtcOffsetAt(around);
        const long long moment = localMinute - offset;
        if (clock.UtcOffsetAt(moment) == offset &&
            std::find(moments.begin(), moments.end(), moment) == moments.end())
            moments.push_back(moment);
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

}  // namespace vantrel
