/*
 * Takes moments in UTC and turns them into local time by the system's zone rules. The offset from
 * UTC is then the difference of the two readings, each counted as a minute number. Now does this
 * for the present moment, UtcOffsetAt for a given UTC minute.
 */
#include <windows.h>

#include "platform/system_clock.h"

namespace vantrel {

namespace {

long long MinuteNumberOf(const SYSTEMTIME& time) {
    return MinuteNumber(LocalMinute{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute});
}

// The local reading of a UTC moment by the zone's rules for its year; the UTC reading itself
// when the system cannot convert it.
SYSTEMTIME LocalOf(const SYSTEMTIME& utc) {
    SYSTEMTIME local{};
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return utc;
    return local;
}

}  // namespace

LocalDateTime SystemClock::Now() const {
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    // Local time and offset both come from the one UTC reading, so a minute that turns meanwhile
    // cannot skew the offset.
    const SYSTEMTIME local = LocalOf(utc);
    LocalDateTime now;
    now.date =
        std::chrono::year_month_day{std::chrono::year{local.wYear},
                                    std::chrono::month{local.wMonth}, std::chrono::day{local.wDay}};
    now.hour = local.wHour;
    now.minute = local.wMinute;
    now.second = local.wSecond;
    // Whole dates count, not only hours: 01:30 local against 23:30 UTC the day before gives 120.
    now.utcOffset = static_cast<int>(MinuteNumberOf(local) - MinuteNumberOf(utc));
    return now;
}

int SystemClock::UtcOffsetAt(long long utcMinute) const {
    const LocalMinute m = MinuteFromNumber(utcMinute);
    SYSTEMTIME utc{};
    utc.wYear = static_cast<WORD>(m.year);
    utc.wMonth = static_cast<WORD>(m.month);
    utc.wDay = static_cast<WORD>(m.day);
    utc.wHour = static_cast<WORD>(m.hour);
    utc.wMinute = static_cast<WORD>(m.minute);
    const std::chrono::weekday weekday{std::chrono::sys_days{std::chrono::year_month_day{
        std::chrono::year{m.year}, std::chrono::month{m.month}, std::chrono::day{m.day}}}};
    // Both encodings count from Sunday as 0.
    utc.wDayOfWeek = static_cast<WORD>(weekday.c_encoding());
    return static_cast<int>(MinuteNumberOf(LocalOf(utc)) - utcMinute);
}

}  // namespace vantrel
