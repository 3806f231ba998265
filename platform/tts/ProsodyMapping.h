// How the reader's speech settings become espeak-ng's parameters. The reader offers rate and pitch
// from -10 to 10 and volume from 0 to 10, with 0, 0 and 10 as the voice's natural speech.
#pragma once

#include <cstdint>

namespace quillo::platform {

constexpr int kMinReaderRate = -10, kMaxReaderRate = 10;
constexpr int kMinReaderPitch = -10, kMaxReaderPitch = 10;
constexpr int kMinReaderVolume = 0, kMaxReaderVolume = 10;

// Words per minute: 175 (espeak-ng's normal speed) at 0, growing by the same factor per step up to
// espeak-ng's fastest, 450, at 10 and falling likewise to its slowest, 80, at -10. Equal steps
// then sound equally much faster or slower, which a straight line from 80 to 450 would not.
int EspeakRate(std::int32_t rate);
// espeak-ng's base pitch, 0 … 100 with 50 normal: 50 at 0, 10 at -10 and 90 at 10. The outermost
// tenth on each side is left out because voices there croak or squeak.
int EspeakPitch(std::int32_t pitch);
// espeak-ng's volume in percent: 10 is 100, the voice's full natural level (above that espeak-ng
// compresses and distorts), 0 is silence.
int EspeakVolume(std::int32_t volume);

}  // namespace quillo::platform
