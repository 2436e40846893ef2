// A clock that tells the time a test sets: at first 09:00 on Wednesday 5 March 2025. Its local
// time is UTC, or, with centralEuropean, Central European Time with its summer time.
#pragma once

#include <chrono>
#include <optional>

#include "core/clock.h"

namespace vantrel::testing {

struct FakeClock : Clock {
    LocalDateTime t{std::chrono::year{2025} / std::chrono::March / 5, 9, 0, 0};
    // An hour ahead of UTC, two from 01:00 UTC on the last Sunday of March to 01:00 UTC on the
    // last Sunday of October.
    bool centralEuropean = false;

    LocalDateTime Now() const override { return t; }

    int UtcOffsetAt(long long utcMinute) const override {
        if (!centralEuropean)
            return 0;
        using namespace std::chrono;
        const LocalMinute utc = MinuteFromNumber(utcMinute);
        const year y{utc.year};
        auto changeAt = [&](month m) {
            const sys_days lastSunday{y / m / Sunday[last]};
            return MinuteNumber(LocalMinute{utc.year, static_cast<unsigned>(m),
                                            static_cast<unsigned>(year_month_day{lastSunday}.day()),
                                            1, 0});
        };
        return utcMinute >= changeAt(March) && utcMinute < changeAt(October) ? 120 : 60;
    }

    // The offset tells the two passes of a repeated hour apart; without it, the first pass.
    void Set(std::chrono::year_month_day d, int h, int m, int s = 0,
             std::optional<int> utcOffset = std::nullopt) {
        t = {d, h, m, s};
        if (utcOffset) {
            t.utcOffset = *utcOffset;
            return;
        }
        const long long local = MinuteNumber(MinuteOf(t));
        const std::vector<long long> moments = MomentsOf(*this, local);
        t.utcOffset = static_cast<int>(
            local - (moments.empty() ? local - UtcOffsetAt(local) : moments.front()));
    }
};

}  // namespace vantrel::testing
