// Sound files written through the writer decode back, in every format, to the length, the signal
// and the tags that went in; a name chooses its format by extension only.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sound/SoundFileReader.h"
#include "platform/sound/SoundFileWriter.h"
#include "platform/sound/SoundFormat.h"

namespace quillo::platform {
namespace {

constexpr int kRate = 22050;

class Folder {
public:
    Folder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("quillo-sound-test-" + std::to_string(random()));
        std::filesystem::create_directory(path_);
    }
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A second of a 440 Hz tone at half scale, then a second of silence: a decoder that loses the
// signal or the length shows it.
std::vector<std::int16_t> ToneThenSilence() {
    std::vector<std::int16_t> samples(2 * kRate, 0);
    for (int i = 0; i < kRate; ++i) {
        samples[i] = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate));
    }
    return samples;
}

double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

struct FormatCase {
    const char* name;
    SoundFormat format;
    int decodedRate;
    bool exact;  // lossless: the samples come back unchanged
};

class SoundFileFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SoundFileFormats, DecodeBackToTheLengthSignalAndTags) {
    const FormatCase& c = GetParam();
    Folder folder;
    const std::string path = folder.File(std::string("speech") + std::string(SoundFormatDetails(c.format).extension));
    const std::vector<std::int16_t> samples = ToneThenSilence();
    SoundTags tags;
    tags.title = "Глава 1";
    tags.artist = "Russian";
    tags.album = "Война и мир";
    tags.trackNumber = "7";
    std::string error;
    auto writer = SoundFileWriter::CreateNew(path, c.format, kRate, tags, error);
    ASSERT_TRUE(writer) << error;
    // Written in uneven pieces, as the workers' audio arrives.
    std::size_t at = 0;
    for (std::size_t piece : {1u, 999u, 12345u, 30000u}) {
        ASSERT_TRUE(writer->Write(samples.data() + at, piece)) << writer->Error();
        at += piece;
    }
    ASSERT_TRUE(writer->Write(samples.data() + at, samples.size() - at));
    ASSERT_TRUE(writer->Close()) << writer->Error();
    EXPECT_EQ(writer->SamplesWritten(), samples.size());

    const std::optional<DecodedSound> sound = DecodeSoundFile(path);
    ASSERT_TRUE(sound) << path;
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->sampleRate, c.decodedRate);
    const double expected = double(samples.size()) * c.decodedRate / kRate;
    if (c.exact) {
        EXPECT_EQ(sound->samples, samples);
    } else {
        // Lossy encoders pad to their frame size: within 60 ms of the length.
        EXPECT_NEAR(double(sound->samples.size()), expected, 0.06 * c.decodedRate);
    }
    // The tone is there, at about its level (the RMS of a half-scale sine is 11314), and the
    // silence after it is silent.
    const std::size_t second = static_cast<std::size_t>(c.decodedRate);
    EXPECT_NEAR(Rms(sound->samples, second / 10, second * 9 / 10), 11314.0, 1500.0);
    EXPECT_LT(Rms(sound->samples, second * 13 / 10, second * 19 / 10), 100.0);
    EXPECT_EQ(sound->tags.title, tags.title);
    EXPECT_EQ(sound->tags.artist, tags.artist);
    EXPECT_EQ(sound->tags.trackNumber, tags.trackNumber);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFileFormats,
                         ::testing::Values(FormatCase{"wav", SoundFormat::kWav, kRate, true},
                                           FormatCase{"flac", SoundFormat::kFlac, kRate, true},
                                           FormatCase{"vorbis", SoundFormat::kVorbis, kRate, false},
                                           FormatCase{"opus", SoundFormat::kOpus, kOpusSampleRate, false},
                                           FormatCase{"mp3", SoundFormat::kMp3, kRate, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundFileWriter, CreateNewRefusesAnExistingNameAndALink) {
    Folder folder;
    const std::string taken = folder.File("taken.wav");
    { std::ofstream(taken) << "keep"; }
    std::filesystem::create_symlink(folder.File("elsewhere.wav"), folder.File("link.wav"));
    for (const std::string& path : {taken, folder.File("link.wav")}) {
        std::string error;
        EXPECT_FALSE(SoundFileWriter::CreateNew(path, SoundFormat::kWav, kRate, {}, error)) << path;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere.wav")));
    EXPECT_EQ(std::filesystem::file_size(taken), 4u);
}

// A disk that fills up, as a file-size limit makes it: the write that meets the limit fails (the
// signal it would raise is ignored, as quillo-speak ignores it), and so does the file.
TEST(SoundFileWriter, AFullDiskIsAFailedWriteOrClose) {
    Folder folder;
    const std::vector<std::int16_t> samples = ToneThenSilence();
    for (SoundFormat format : {SoundFormat::kWav, SoundFormat::kOpus}) {
        const std::string path = folder.File(std::string("full") + std::string(SoundFormatDetails(format).extension));
        std::string error;
        auto writer = SoundFileWriter::CreateNew(path, format, kRate, {}, error);
        ASSERT_TRUE(writer) << error;
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        bool ok = true;
        for (int i = 0; i < 40 && ok; ++i) ok = writer->Write(samples.data(), samples.size());
        ok = writer->Close() && ok;
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(ok) << path;
        EXPECT_FALSE(writer->Error().empty()) << path;
        EXPECT_FALSE(writer->Write(samples.data(), 10)) << "a failed writer takes nothing more";
    }
}

TEST(SoundFormat, ComesFromTheExtensionAlone) {
    const struct {
        const char* path;
        std::optional<SoundFormat> format;
    } cases[] = {
        {"book.wav", SoundFormat::kWav},
        {"dir/book.FLAC", SoundFormat::kFlac},
        {"book.ogg", SoundFormat::kVorbis},
        {"/a.b/book.Opus", SoundFormat::kOpus},
        {"book.txt.mp3", SoundFormat::kMp3},
        {"book.txt", std::nullopt},
        {"book", std::nullopt},
        {"dir.wav/book", std::nullopt},
        {".opus", std::nullopt},
        {"book.opus.part", std::nullopt},
        {"book.", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SoundFormatForPath(c.path), c.format) << c.path;
    EXPECT_EQ(SoundExtensionList(), ".wav, .flac, .ogg, .opus, .mp3");
}

}  // namespace
}  // namespace quillo::platform
