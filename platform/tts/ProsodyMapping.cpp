/*
 * Clamps each reader setting to its range, then maps it by formula: geometric for rate, linear for
 * pitch and volume.
 */
#include "platform/tts/ProsodyMapping.h"

#include <algorithm>
#include <cmath>

namespace quillo::platform {

namespace {

constexpr double kNormalWpm = 175.0;
constexpr double kSlowestWpm = 80.0;
constexpr double kFastestWpm = 450.0;

}  // namespace

int EspeakRate(std::int32_t rate) {
    const int r = std::clamp<std::int32_t>(rate, kMinReaderRate, kMaxReaderRate);
    const double end = r >= 0 ? kFastestWpm : kSlowestWpm;
    const double fraction = std::abs(r) / 10.0;
    // At 0 the power is 1, so both halves meet at 175; rate 5 gives 175 * sqrt(450 / 175), about
    // 281.
    return static_cast<int>(std::lround(kNormalWpm * std::pow(end / kNormalWpm, fraction)));
}

int EspeakPitch(std::int32_t pitch) {
    return 50 + 4 * std::clamp<std::int32_t>(pitch, kMinReaderPitch, kMaxReaderPitch);
}

int EspeakVolume(std::int32_t volume) {
    return 10 * std::clamp<std::int32_t>(volume, kMinReaderVolume, kMaxReaderVolume);
}

}  // namespace quillo::platform
