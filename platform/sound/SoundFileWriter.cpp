#include "platform/sound/SoundFileWriter.h"

#include <samplerate.h>
#include <sndfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quillo::platform {

namespace {

// Opus at this setting of libsndfile's compression level averages about 19 kbit/s on speech:
// clear speech at a fifteenth of the WAV's size and less.
constexpr double kOpusCompressionLevel = 0.95;
// Samples converted per resampler call.
constexpr std::size_t kBlock = 4096;

int LibsndfileFormat(SoundFormat format) {
    switch (format) {
        case SoundFormat::kWav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case SoundFormat::kFlac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case SoundFormat::kVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case SoundFormat::kOpus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
        case SoundFormat::kMp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

// libsndfile says "System error : File too large."; a message of ours wants "File too large".
std::string PlainReason(std::string reason) {
    constexpr std::string_view kPrefix = "System error : ";
    if (reason.compare(0, kPrefix.size(), kPrefix) == 0) reason.erase(0, kPrefix.size());
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    return reason;
}

struct Closer {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
struct ResamplerDeleter {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

}  // namespace

struct SoundFileWriter::State {
    ~State() {
        file.reset();
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;  // the descriptor of a file made by CreateNew, closed after libsndfile's file
    std::unique_ptr<SNDFILE, Closer> file;
    // Set only when the file's rate differs from the samples' rate.
    std::unique_ptr<SRC_STATE, ResamplerDeleter> resampler;
    double ratio = 1.0;
    std::vector<float> in;
    std::vector<float> out;
};

SoundFileWriter::SoundFileWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

SoundFileWriter::~SoundFileWriter() = default;

std::unique_ptr<SoundFileWriter> SoundFileWriter::Create(const std::string& path, SoundFormat format, int sampleRate,
                                                         const SoundTags& tags, std::string& error) {
    return Make(path, -1, format, sampleRate, tags, error);
}

std::unique_ptr<SoundFileWriter> SoundFileWriter::CreateNew(const std::string& path, SoundFormat format, int sampleRate,
                                                            const SoundTags& tags, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return Make({}, fd, format, sampleRate, tags, error);
}

std::unique_ptr<SoundFileWriter> SoundFileWriter::Make(const std::string& path, int fd, SoundFormat format,
                                                       int sampleRate, const SoundTags& tags, std::string& error) {
    auto state = std::make_unique<State>();
    const int fileRate = format == SoundFormat::kOpus ? kOpusSampleRate : sampleRate;
    SF_INFO info{};
    info.samplerate = fileRate;
    info.channels = 1;
    info.format = LibsndfileFormat(format);
    // The descriptor stays ours: libsndfile neither closes it with the file nor when it fails.
    state->fd = fd;
    state->file.reset(fd >= 0 ? sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE) : sf_open(path.c_str(), SFM_WRITE, &info));
    if (!state->file) {
        error = PlainReason(sf_strerror(nullptr));
        return nullptr;
    }
    if (format == SoundFormat::kOpus) {
        double level = kOpusCompressionLevel;
        sf_command(state->file.get(), SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    if (fileRate != sampleRate) {
        int srcError = 0;
        state->resampler.reset(src_new(SRC_SINC_FASTEST, 1, &srcError));
        if (!state->resampler) {
            error = src_strerror(srcError);
            return nullptr;
        }
        state->ratio = static_cast<double>(fileRate) / sampleRate;
        state->in.resize(kBlock);
        state->out.resize(static_cast<std::size_t>(kBlock * state->ratio) + 64);
    }
    // Ogg files carry their tags in a header written before the first samples, so the tags are
    // set now, for every format alike.
    const std::pair<int, const std::string*> strings[] = {
        {SF_STR_TITLE, &tags.title},     {SF_STR_ARTIST, &tags.artist},
        {SF_STR_ALBUM, &tags.album},     {SF_STR_TRACKNUMBER, &tags.trackNumber},
        {SF_STR_COMMENT, &tags.comment}, {SF_STR_SOFTWARE, &tags.software},
    };
    for (const auto& [kind, text] : strings) {
        if (!text->empty()) sf_set_string(state->file.get(), kind, text->c_str());
    }
    return std::unique_ptr<SoundFileWriter>(new SoundFileWriter(std::move(state)));
}

bool SoundFileWriter::Fail(const std::string& reason) {
    failed_ = true;
    if (error_.empty()) error_ = PlainReason(reason);
    return false;
}

bool SoundFileWriter::Write(const std::int16_t* samples, std::size_t count) {
    if (failed_ || !state_->file) return Fail("the file is closed");
    SNDFILE* file = state_->file.get();
    samplesIn_ += count;
    if (!state_->resampler) {
        const sf_count_t written = sf_write_short(file, samples, static_cast<sf_count_t>(count));
        if (written != static_cast<sf_count_t>(count) || sf_error(file) != SF_ERR_NO_ERROR) {
            return Fail(sf_strerror(file));
        }
        return true;
    }
    while (count > 0) {
        const std::size_t n = std::min(count, kBlock);
        src_short_to_float_array(samples, state_->in.data(), static_cast<int>(n));
        SRC_DATA data{};
        data.data_in = state_->in.data();
        data.input_frames = static_cast<long>(n);
        data.data_out = state_->out.data();
        data.output_frames = static_cast<long>(state_->out.size());
        data.src_ratio = state_->ratio;
        data.end_of_input = 0;
        // The sinc resampler may keep some input back; it asks for no more room than given here.
        while (data.input_frames > 0) {
            if (const int e = src_process(state_->resampler.get(), &data); e != 0) return Fail(src_strerror(e));
            if (data.output_frames_gen > 0 &&
                sf_write_float(file, data.data_out, data.output_frames_gen) != data.output_frames_gen) {
                return Fail(sf_strerror(file));
            }
            data.data_in += data.input_frames_used;
            data.input_frames -= data.input_frames_used;
            if (data.input_frames_used == 0 && data.output_frames_gen == 0) break;
        }
        if (sf_error(file) != SF_ERR_NO_ERROR) return Fail(sf_strerror(file));
        samples += n;
        count -= n;
    }
    return true;
}

bool SoundFileWriter::Close() {
    if (!state_->file) return !failed_;
    if (state_->resampler && !failed_) {
        // The resampler's last samples come out once it is told that the input has ended.
        SRC_DATA data{};
        float none = 0.0f;
        data.data_in = &none;
        data.input_frames = 0;
        data.data_out = state_->out.data();
        data.output_frames = static_cast<long>(state_->out.size());
        data.src_ratio = state_->ratio;
        data.end_of_input = 1;
        do {
            if (const int e = src_process(state_->resampler.get(), &data); e != 0) {
                Fail(src_strerror(e));
                break;
            }
            if (data.output_frames_gen > 0 &&
                sf_write_float(state_->file.get(), data.data_out, data.output_frames_gen) != data.output_frames_gen) {
                Fail(sf_strerror(state_->file.get()));
                break;
            }
        } while (data.output_frames_gen > 0);
    }
    SNDFILE* file = state_->file.release();
    if (sf_error(file) != SF_ERR_NO_ERROR) Fail(sf_strerror(file));
    // Closing writes what the encoder still holds, the last pages and the header's sizes.
    if (const int result = sf_close(file); result != 0) Fail(sf_error_number(result));
    if (state_->fd >= 0 && ::close(state_->fd) != 0) Fail(std::strerror(errno));
    state_->fd = -1;
    return !failed_;
}

}  // namespace quillo::platform
