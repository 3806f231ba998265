/*
 * Decodes a whole file into memory through libsndfile, copying rate, channels and tags first and
 * then appending 16-bit samples block by block.
 */
#include "platform/sound/SoundFileReader.h"

#include <sndfile.h>

namespace quillo::platform {

std::optional<DecodedSound> DecodeSoundFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return std::nullopt;
    DecodedSound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    // A tag the file lacks comes back as null, which std::string must not be built from, so it
    // becomes empty.
    const auto text = [file](int kind) {
        const char* value = sf_get_string(file, kind);
        return value != nullptr ? std::string(value) : std::string();
    };
    sound.tags.title = text(SF_STR_TITLE);
    sound.tags.artist = text(SF_STR_ARTIST);
    sound.tags.album = text(SF_STR_ALBUM);
    sound.tags.trackNumber = text(SF_STR_TRACKNUMBER);
    sound.tags.comment = text(SF_STR_COMMENT);
    // Some decoders know the length only roughly in advance, so the samples are read to the end.
    std::vector<std::int16_t> block(8192 * static_cast<std::size_t>(info.channels > 0 ? info.channels : 1));
    bool ok = true;
    for (;;) {
        const sf_count_t frames = sf_readf_short(file, block.data(), 8192);
        if (frames <= 0) break;
        // A frame holds one sample per channel: a last stereo read of 100 frames appends 200
        // values.
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + frames * info.channels);
    }
    // The loop ends alike at the file's end and on a decoding error, so the error state is read
    // here, while the handle is still open; samples already decoded are then dropped.
    if (sf_error(file) != SF_ERR_NO_ERROR) ok = false;
    sf_close(file);
    if (!ok) return std::nullopt;
    return sound;
}

}  // namespace quillo::platform
