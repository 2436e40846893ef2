#include "platform/minute_timer.h"

#include <errno.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "platform/minute_wait.h"

namespace vantrel {

namespace {

// The time since the start of the current local minute, by the clock the alarm check reads.
std::chrono::milliseconds IntoMinute() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return std::chrono::seconds{local.tm_sec} +
           std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::nanoseconds{now.tv_nsec});
}

// Far enough ahead that the clock watch never expires, whatever time a test's preloaded clock
// pretends it is; it is there only to be cancelled when the clock is set.
constexpr time_t kNever = time_t{1} << 40;

}  // namespace

MinuteTimer::MinuteTimer() {
    // The wait runs on the boot clock, relative: it goes on through a suspend and fires at the
    // resume when its minute passed meanwhile, and a clock that a test's time library moves
    // cannot make it fire at once forever or never. The minute it waits for is the realtime
    // clock's, measured again at every wake.
    minuteFd_ = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (minuteFd_ < 0)
        minuteFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    clockFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
}

MinuteTimer::~MinuteTimer() {
    for (int fd : {minuteFd_, clockFd_}) {
        if (fd >= 0)
            close(fd);
    }
}

void MinuteTimer::Start() {
    ArmClockWatch();
    ArmMinute();
}

void MinuteTimer::ArmMinute() {
    if (minuteFd_ < 0)
        return;
    const auto wait =
        std::chrono::duration_cast<std::chrono::nanoseconds>(ToNextMinute(IntoMinute()));
    itimerspec arming{};
    arming.it_value.tv_sec = static_cast<time_t>(wait.count() / 1'000'000'000);
    arming.it_value.tv_nsec = static_cast<long>(wait.count() % 1'000'000'000);
    timerfd_settime(minuteFd_, 0, &arming, nullptr);
}

void MinuteTimer::ArmClockWatch() {
    if (clockFd_ < 0)
        return;
    itimerspec arming{};
    arming.it_value.tv_sec = kNever;
    // Where the system cannot tell of clock changes this stays unarmed and never readable; the
    // minute's wake still comes.
    timerfd_settime(clockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &arming, nullptr);
}

bool MinuteTimer::TakeMinute() {
    std::uint64_t expirations = 0;
    if (read(minuteFd_, &expirations, sizeof expirations) != sizeof expirations)
        return false;
    const bool early = WokeEarly(IntoMinute());
    ArmMinute();
    return !early;
}

bool MinuteTimer::TakeClockChange() {
    std::uint64_t expirations = 0;
    if (read(clockFd_, &expirations, sizeof expirations) >= 0 || errno != ECANCELED) {
        // Expired, which a time this far ahead never does, or nothing to read: not armed again,
        // so it cannot wake the program over and over.
        return false;
    }
    ArmClockWatch();
    ArmMinute();
    return true;
}

}  // namespace vantrel
