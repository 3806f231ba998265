#include "app/ClockTimer.h"

#include <algorithm>

namespace quillo {

std::uint32_t ClockTimerPeriod(const platform::LocalTime& now) {
    // A leap second (60) would give a period of 0, which would tick at once and again.
    const int seconds = std::clamp(now.second, 0, 59);
    return static_cast<std::uint32_t>(60000 - 1000 * seconds);
}

}  // namespace quillo
