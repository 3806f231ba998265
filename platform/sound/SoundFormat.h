// The sound file formats the reader writes speech into, chosen by the file's extension: WAV (16-bit
// PCM), FLAC, Ogg Vorbis, Ogg Opus and MP3. The names here are pure data; the encoding itself is
// platform/sound/SoundFileWriter.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform {

enum class SoundFormat { kWav, kFlac, kVorbis, kOpus, kMp3 };

struct SoundFormatInfo {
    SoundFormat format;
    std::string_view extension;  // with the dot, lower case: ".opus"
    std::string_view name;       // for messages and help texts: "Ogg Opus"
};

// Every format, in the order a help text lists them.
const std::vector<SoundFormatInfo>& SoundFormats();
const SoundFormatInfo& SoundFormatDetails(SoundFormat format);

// The format a file name asks for by its extension, compared without regard to ASCII case
// ("book.OPUS" is Opus); nothing for any other extension, or none.
std::optional<SoundFormat> SoundFormatForPath(std::string_view path);

// The extensions joined for a message: ".wav, .flac, .ogg, .opus, .mp3".
std::string SoundExtensionList();

}  // namespace quillo::platform
