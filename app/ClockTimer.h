// The clock timer: it keeps the time in the status bar current by asking for a repaint of the
// status bar alone at the turn of every minute. It is armed once at start-up and re-armed at each
// tick with the time left until the next minute begins.
#pragma once

#include <cstdint>

#include "platform/Device.h"

namespace quillo {

inline constexpr int kClockTimerId = 1;

// Milliseconds from the local time to the start of the next minute, counted in whole seconds: the
// milliseconds of the current second are not taken into account, so a tick may come up to a
// second early, never late. At least 1.
std::uint32_t ClockTimerPeriod(const platform::LocalTime& now);

}  // namespace quillo
