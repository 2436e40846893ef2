// The wait of the alarm check for the next minute's start, shared by the Linux and Windows
// programs.
#include "platform/minute_wait.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrel {
namespace {

using std::chrono::milliseconds;

TEST(MinuteWait, WaitsToJustPastTheNextMinuteAndTellsAnEarlyWake) {
    struct Case {
        milliseconds intoMinute;
        milliseconds wait;
        bool early;
    };
    const Case cases[] = {
        {milliseconds{0}, milliseconds{60'001}, false},       // woke on the minute's start
        {milliseconds{1}, milliseconds{60'000}, false},       // woke where it was meant to
        {milliseconds{30'000}, milliseconds{30'001}, false},  // started, or the clock was set
        {milliseconds{58'999}, milliseconds{1'002}, false},
        {milliseconds{59'000}, milliseconds{1'001}, true},    // the last second: a timer early
        {milliseconds{59'999}, milliseconds{2}, true},        // never a zero wait
        {milliseconds{60'000}, milliseconds{60'001}, false},  // a whole minute is its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intoMinute.count());
        EXPECT_EQ(ToNextMinute(c.intoMinute), c.wait);
        EXPECT_EQ(WokeEarly(c.intoMinute), c.early);
    }
}

TEST(MinuteWait, AWakeAfterTheWaitIsInTheNextMinuteAndNotEarly) {
    // Wherever in its minute the wait is measured, the wake lands just past the next start:
    // the check sees the new minute and does not wait again.
    for (milliseconds into{0}; into < std::chrono::minutes{1}; into += milliseconds{7}) {
        const milliseconds wake = into + ToNextMinute(into);
        ASSERT_EQ(wake % std::chrono::minutes{1}, kPastMinuteStart) << into.count();
        ASSERT_GT(wake, into) << into.count();
        ASSERT_FALSE(WokeEarly(wake)) << into.count();
    }
}

}  // namespace
}  // namespace vantrel
