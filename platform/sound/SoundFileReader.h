// Reads a sound file back: its rate, length, samples and tags. Used to check what was written
// (the tests, the benchmarks' checks), never on the reader's own paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/SoundFileWriter.h"

namespace quillo::platform {

struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved when there is more than one channel
    SoundTags tags;                     // software is not read back
};

// Nothing when the file cannot be opened or decoded.
std::optional<DecodedSound> DecodeSoundFile(const std::string& path);

}  // namespace quillo::platform
