// How the reader's speech settings become speech-dispatcher's. The reader offers rate and pitch
// from -10 to 10 and volume from 0 to 10, with 0, 0 and 10 as the voice's natural speech; the daemon
// takes all three from -100 to 100, rate and pitch with 0 as the voice's own and volume with 100 as
// its full level. Each module maps that scale onto its synthesizer (espeak-ng's, for instance, from
// its slowest to its fastest words per minute), so the reader's steps are spread over the whole of it.
#pragma once

#include <cstdint>

namespace quillo::platform {

// Ten daemon steps per reader step: -10 is -100, 0 is 0 and 10 is 100; beyond the ends, the ends.
int SpeechdRate(std::int32_t rate);
int SpeechdPitch(std::int32_t pitch);
// 10 is 100, the voice's full level, as the built-in engine's 10 is; 0 is -100, the daemon's
// quietest, which its modules make silent; each step is 20.
int SpeechdVolume(std::int32_t volume);

}  // namespace quillo::platform
