// The machine's clock tells the local time and how far it is ahead of UTC, at any moment, by the
// zone's rules: what the missed alarms' limit counts real time with.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system_clock.h"

#ifndef _WIN32
#include <time.h>
#endif

using namespace vantrel;
using namespace std::chrono;

TEST(SystemClock, NowIsTheRealMomentOnTheLocalClock) {
    const SystemClock clock;
    const long long before = duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
    const LocalDateTime now = clock.Now();
    const long long after = duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
    const long long moment = MinuteNumber(MinuteOf(now)) - now.utcOffset;
    EXPECT_GE(moment, before);
    EXPECT_LE(moment, after);
    EXPECT_EQ(clock.UtcOffsetAt(moment), now.utcOffset);
}

#ifndef _WIN32
// The offsets around both changes of a zone with summer time, whatever the machine's own zone.
TEST(SystemClock, OffsetsFollowSummerTime) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no time-zone data";
    const char* was = std::getenv("TZ");
    const std::string saved = was != nullptr ? was : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const SystemClock clock;
    const auto at = [](int month, int day, int hour, int minute) {
        return MinuteNumber(LocalMinute{2026, static_cast<unsigned>(month),
                                        static_cast<unsigned>(day), hour, minute});
    };
    const std::pair<long long, int> cases[] = {
        {at(1, 15, 12, 0), 60}, {at(7, 15, 12, 0), 120},  {at(3, 29, 0, 59), 60},
        {at(3, 29, 1, 0), 120}, {at(10, 25, 0, 59), 120}, {at(10, 25, 1, 0), 60},
    };
    for (const auto& [moment, offset] : cases)
        EXPECT_EQ(clock.UtcOffsetAt(moment), offset) << moment;
    if (was != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
#endif
