/*
 * Clamps each reader setting to its range before scaling it linearly, so an out-of-range value
 * gives the nearest end and the multiplication cannot overflow.
 */
#include "platform/speechd/SpeechdScales.h"

#include <algorithm>

#include "platform/tts/ProsodyMapping.h"

namespace quillo::platform {

int SpeechdRate(std::int32_t rate) { return 10 * std::clamp<std::int32_t>(rate, kMinReaderRate, kMaxReaderRate); }

int SpeechdPitch(std::int32_t pitch) {
    return 10 * std::clamp<std::int32_t>(pitch, kMinReaderPitch, kMaxReaderPitch);
}

int SpeechdVolume(std::int32_t volume) {
    // Volume 7 gives 20 * 7 - 100 = 40; 12 is first clamped to 10 and gives 100.
    return 20 * std::clamp<std::int32_t>(volume, kMinReaderVolume, kMaxReaderVolume) - 100;
}

}  // namespace quillo::platform
