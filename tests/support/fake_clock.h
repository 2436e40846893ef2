// A clock that tells the time a test sets.
#pragma once

#include <chrono>

#include "core/clock.h"

namespace vantrel::testing {

struct FakeClock : Clock {
    LocalDateTime t;
    LocalDateTime Now() const override { return t; }
    void Set(std::chrono::year_month_day d, int h, int m, int s = 0) { t = {d, h, m, s}; }
};

}  // namespace vantrel::testing
