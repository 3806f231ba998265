/*
 * Keeps one static table of formats and answers lookups by walking it, so a new row is enough for
 * the functions here to know a new format. The table's order is also the order of the joined
 * extension list.
 */
#include "platform/sound/SoundFormat.h"

#include <cctype>

namespace quillo::platform {

const std::vector<SoundFormatInfo>& SoundFormats() {
    static const std::vector<SoundFormatInfo> formats = {
        {SoundFormat::kWav, ".wav", "WAV"},
        {SoundFormat::kFlac, ".flac", "FLAC"},
        {SoundFormat::kVorbis, ".ogg", "Ogg Vorbis"},
        {SoundFormat::kOpus, ".opus", "Ogg Opus"},
        {SoundFormat::kMp3, ".mp3", "MP3"},
    };
    return formats;
}

const SoundFormatInfo& SoundFormatDetails(SoundFormat format) {
    for (const SoundFormatInfo& info : SoundFormats()) {
        if (info.format == format) return info;
    }
    // Reached only for an enum value with no row: the reference has to bind to something, so the
    // caller gets the WAV row.
    return SoundFormats().front();
}

std::optional<SoundFormat> SoundFormatForPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // Cut off the folders first, or the dot in "/my.books/story" would pass for the start of an
    // extension.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that is only an extension (".opus") is a hidden file without one.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view extension = name.substr(dot);
    for (const SoundFormatInfo& info : SoundFormats()) {
        // Equal lengths keep info.extension[i] in range below.
        if (info.extension.size() != extension.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < extension.size() && same; ++i) {
            // Only the path's side is lowered, so the table must stay lower case. The cast keeps
            // tolower defined for bytes above 127.
            same = std::tolower(static_cast<unsigned char>(extension[i])) == info.extension[i];
        }
        if (same) return info.format;
    }
    return std::nullopt;
}

std::string SoundExtensionList() {
    std::string list;
    for (const SoundFormatInfo& info : SoundFormats()) {
        if (!list.empty()) list += ", ";
        list += info.extension;
    }
    return list;
}

}  // namespace quillo::platform
