#include <time.h>

#include <ctime>

#include "platform/system_clock.h"

namespace vantrel {

LocalDateTime SystemClock::Now() const {
    // Not time(): its coarse clock can still give the last second a few milliseconds into the
    // next, which would start an alarm a whole second late.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::time_t t = ts.tv_sec;
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime now;
    now.date = std::chrono::year_month_day{std::chrono::year{tm.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(tm.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
    now.hour = tm.tm_hour;
    now.minute = tm.tm_min;
    now.second = tm.tm_sec;
    now.utcOffset = static_cast<int>(tm.tm_gmtoff / 60);
    return now;
}

int SystemClock::UtcOffsetAt(long long utcMinute) const {
    const std::time_t t = static_cast<std::time_t>(utcMinute * 60);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return 0;
    return static_cast<int>(tm.tm_gmtoff / 60);
}

}  // namespace vantrel
