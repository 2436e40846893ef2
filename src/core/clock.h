// The local date and time of day, as the alarm check and the editor read them.
#pragma once

#include <chrono>
#include <compare>
#include <vector>

namespace vantrel {

struct LocalDateTime {
    std::chrono::year_month_day date{};
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 60
    // How many minutes the local clock is ahead of UTC at this moment (summer time included):
    // what tells the two passes of an hour that repeats when summer time ends apart.
    int utcOffset = 0;
};

// The local minute: date, hour and minute. Two ticks in the same local minute share it.
struct LocalMinute {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;

    friend bool operator==(const LocalMinute&, const LocalMinute&) = default;
};

inline LocalMinute MinuteOf(const LocalDateTime& t) {
    return {static_cast<int>(t.date.year()), static_cast<unsigned>(t.date.month()),
            static_cast<unsigned>(t.date.day()), t.hour, t.minute};
}

// Minutes since 1970-01-01 00:00 on a calendar without gaps or repeats: read as UTC, a real
// moment; read as a local minute, a place on the wall clock.
long long MinuteNumber(const LocalMinute& m);
LocalMinute MinuteFromNumber(long long number);

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    // How many minutes the local clock is ahead of UTC at a real moment, given as minutes since
    // 1970-01-01 00:00 UTC: the zone's rules, summer time included.
    virtual int UtcOffsetAt(long long utcMinute) const = 0;
};

// The real moments (UTC minute numbers, earliest first) at which the local clock shows a minute:
// none in the hour skipped when summer time begins, two in the hour that repeats when it ends.
std::vector<long long> MomentsOf(const Clock& clock, long long localMinute);

}  // namespace vantrel
