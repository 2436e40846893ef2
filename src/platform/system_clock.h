#pragma once

#include "core/clock.h"

namespace vantrel {

// The local date and time of day of this machine, by its time-zone settings.
class SystemClock final : public Clock {
  public:
    LocalDateTime Now() const override;
    int UtcOffsetAt(long long utcMinute) const override;
};

}  // namespace vantrel
