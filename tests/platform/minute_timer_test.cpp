// The Linux wake of the alarm check: both descriptors armed by Start, the minute's wait within
// the next minute, and a descriptor with nothing to take leaving its timer armed.
#include "platform/minute_timer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/timerfd.h>

#include <chrono>

namespace vantrel {
namespace {

std::chrono::nanoseconds Remaining(int fd) {
    itimerspec arming{};
    EXPECT_EQ(timerfd_gettime(fd, &arming), 0);
    return std::chrono::seconds{arming.it_value.tv_sec} +
           std::chrono::nanoseconds{arming.it_value.tv_nsec};
}

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

TEST(MinuteTimer, StartArmsTheMinutesWaitAndTheClockWatch) {
    MinuteTimer timer;
    ASSERT_GE(timer.MinuteDescriptor(), 0);
    ASSERT_GE(timer.ClockDescriptor(), 0);
    // Unarmed until started: a window made in a test never ticks by itself.
    EXPECT_EQ(Remaining(timer.MinuteDescriptor()).count(), 0);
    EXPECT_EQ(Remaining(timer.ClockDescriptor()).count(), 0);

    timer.Start();
    const std::chrono::nanoseconds wait = Remaining(timer.MinuteDescriptor());
    EXPECT_GT(wait.count(), 0);
    EXPECT_LE(wait, std::chrono::milliseconds{60'001});
    // The clock watch waits for a clock change, not for a time.
    EXPECT_GT(Remaining(timer.ClockDescriptor()), std::chrono::hours{24 * 365});
    EXPECT_FALSE(Readable(timer.ClockDescriptor()));
}

TEST(MinuteTimer, NothingToTakeIsNoTickAndKeepsBothArmed) {
    MinuteTimer timer;
    timer.Start();
    ASSERT_FALSE(Readable(timer.MinuteDescriptor()));
    EXPECT_FALSE(timer.TakeMinute());
    EXPECT_FALSE(timer.TakeClockChange());
    EXPECT_GT(Remaining(timer.MinuteDescriptor()).count(), 0);
    EXPECT_GT(Remaining(timer.ClockDescriptor()).count(), 0);
}

}  // namespace
}  // namespace vantrel
