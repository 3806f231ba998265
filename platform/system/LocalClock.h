// The real clocks of the desktop device: a monotonic millisecond clock for timers and the local
// wall-clock time for the status bar.
#pragma once

#include <cstdint>

#include "platform/Device.h"

namespace quillo::platform {

std::uint64_t MonotonicMs();
LocalTime CurrentLocalTime();

// The calendar time `ms` milliseconds after `start` (negative or large values cross days, months
// and years correctly). The headless device runs its local time on this.
LocalTime AddMilliseconds(const LocalTime& start, std::int64_t ms);

}  // namespace quillo::platform
