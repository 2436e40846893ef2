// A clock that tells the time a test sets: at first 09:00 on Wednesday 5 March 2025.
#pragma once

#include <chrono>

#include "core/clock.h"

namespace vantrel::testing {

struct FakeClock : Clock {
    LocalDateTime t{std::chrono::year{2025} / std::chrono::March / 5, 9, 0, 0};
    LocalDateTime Now() const override { return t; }
    void Set(std::chrono::year_month_day d, int h, int m, int s = 0) { t = {d, h, m, s}; }
};

}  // namespace vantrel::testing
