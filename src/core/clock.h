// The local date and time of day, as the alarm check and the editor read them.
#pragma once

#include <chrono>
#include <compare>

namespace vantrel {

struct LocalDateTime {
    std::chrono::year_month_day date{};
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 60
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

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

}  // namespace vantrel
