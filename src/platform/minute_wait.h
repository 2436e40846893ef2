// When the alarm check wakes while nothing happens: just after the start of each wall-clock
// minute, the only moment at which an alarm can come due. Shared by the front ends, which read
// the time of day each in their own way.
#pragma once

#include <chrono>

namespace vantrel {

// How far past a minute's start the check wakes, so that the clock it reads already shows the
// new minute even where a timer rounds its expiry a little down.
inline constexpr std::chrono::milliseconds kPastMinuteStart{1};

// A timer meant for a minute's start that wakes this close before it fired early: the check
// would still see the old minute, so the wake only waits for the rest.
inline constexpr std::chrono::milliseconds kEarlyWake{1000};

// The wait from a moment, given as the time since the start of its minute, to just past the
// start of the next. Never zero: a zero wait disarms a Linux timer and fires a Win32 one at once.
constexpr std::chrono::milliseconds ToNextMinute(std::chrono::milliseconds intoMinute) {
    constexpr std::chrono::milliseconds minute = std::chrono::minutes{1};
    const std::chrono::milliseconds into = (intoMinute % minute + minute) % minute;
    return minute - into + kPastMinuteStart;
}

// Whether a wake at this moment of its minute came before the minute it was meant for.
constexpr bool WokeEarly(std::chrono::milliseconds intoMinute) {
    constexpr std::chrono::milliseconds minute = std::chrono::minutes{1};
    const std::chrono::milliseconds into = (intoMinute % minute + minute) % minute;
    return into >= minute - kEarlyWake;
}

}  // namespace vantrel
