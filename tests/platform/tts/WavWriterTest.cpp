/*
 * Writes WAV files and reads them back with a small parser of its own, so that a mistake in the
 * writer is not repeated in the check. The first tests use WavWriter directly; the later ones put
 * a WavRecordingSink between the speech engine and a ManualClockSink, and compare the file with
 * the samples the clock has played. A file is read only after Close, Finish or the writer's
 * destructor has completed it. Each file lives at a TempPath, which removes it afterwards.
 */
#include "platform/tts/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/synthesis/SpeechHost.h"
#include "platform/tts/WavRecordingSink.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

// valid stays false and the rest stays empty unless the header passes the checks in ReadWav, so
// tests look at valid first.
struct WavFile {
    bool valid = false;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads n bytes, at most four, as a number with its lowest byte first. It starts at the highest
// byte and shifts: 80 3E gives 0x3E, then 0x3E80, which is 16000. The caller must make sure that
// at + n lies within bytes.
std::uint32_t Le(const std::string& bytes, std::size_t at, int n) {
    std::uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Reads the file back as an independent reader would, checking that the sizes agree.
WavFile ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile wav;
    // The length test comes first, so the reads at fixed offsets in the 44-byte header stay in
    // range. The size at offset 4 leaves out the 8 bytes before its end, and format 1 is plain
    // PCM.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0 || Le(bytes, 4, 4) != bytes.size() - 8 || Le(bytes, 20, 2) != 1) {
        return wav;
    }
    const std::uint32_t dataBytes = Le(bytes, 40, 4);
    // Bytes per second must be twice the sample rate, which holds for one channel of 16 bits:
    // 16000 Hz gives 32000.
    if (dataBytes != bytes.size() - 44 || Le(bytes, 28, 4) != Le(bytes, 24, 4) * 2) {
        return wav;
    }
    wav.valid = true;
    wav.channels = static_cast<int>(Le(bytes, 22, 2));
    wav.sampleRate = static_cast<int>(Le(bytes, 24, 4));
    wav.bits = static_cast<int>(Le(bytes, 34, 2));
    // The bound i + 1 keeps an odd last byte from being read as half a sample.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(Le(bytes, i, 2)));
    }
    return wav;
}

// A file of the test's own, unique per process so that test runs side by side do not write each
// other's files, and removed when the test ends.
class TempPath {
public:
    explicit TempPath(const std::string& name)
        : path_((std::filesystem::path(::testing::TempDir()) / (std::to_string(getpid()) + "-" + name)).string()) {}
    ~TempPath() {
        std::error_code error;
        // The overload with an error code does not throw, which matters in a destructor; a file
        // that was never made is no error.
        std::filesystem::remove(path_, error);
    }
    // A copy would remove the file while the other object still names it.
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;
    // Lets a TempPath be passed wherever a path string is expected. The reference is good only as
    // long as the object lives.
    operator const std::string&() const { return path_; }

private:
    std::string path_;
};

TEST(WavWriterTest, WritesSamplesAndTakesDroppedOnesBack) {
    const TempPath path("quillo-wav-writer.wav");
    std::vector<std::int16_t> samples(1000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Runs from -18000 to 18963, within 16 bits, and no value repeats, so a misplaced sample
        // is noticed.
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i) * 37 - 18000);
    }
    {
        WavWriter writer;
        ASSERT_TRUE(writer.Open(path, 16000));
        writer.Append(samples.data(), samples.size());
        // Drops 600 to 999, leaving 600 samples; the next 100 must follow directly after them,
        // which makes 700.
        writer.DropLast(400);
        writer.Append(samples.data(), 100);
        EXPECT_EQ(writer.SampleCount(), 700u);
        ASSERT_TRUE(writer.Close());
    }
    const WavFile wav = ReadWav(path);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 16000);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_EQ(wav.samples.size(), 700u);
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + 600, wav.samples.begin()));
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + 100, wav.samples.begin() + 600));
}

TEST(WavWriterTest, AnEmptyRecordingIsAValidFile) {
    const TempPath path("quillo-wav-empty.wav");
    {
        WavWriter writer;
        ASSERT_TRUE(writer.Open(path, 22050));
    }  // closed by the destructor
    const WavFile wav = ReadWav(path);
    EXPECT_TRUE(wav.valid);
    EXPECT_TRUE(wav.samples.empty());
}

TEST(WavWriterTest, FailsWhereNoFileCanBeMade) {
    WavWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/x.wav", 22050));
    EXPECT_FALSE(writer.Open(TempPath("rate.wav"), 0));
    // Neither Open succeeded, so there is no file to close and Close reports failure.
    EXPECT_FALSE(writer.Close());
}

TEST(WavRecordingSinkTest, ASpokenSentenceHasAPlausibleLengthAndLevel) {
    const TempPath path("quillo-sentence.wav");
    ManualClockSink device;
    WavRecordingSink recorder(device, path);
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(recorder);
    ASSERT_NE(engine, nullptr);
    engine->SetEventInterest(kAllSpeechEvents);
    ASSERT_EQ(engine->SpeakText("This text is provided for test purposes.", kSpeakAsync), kSpeechOk);
    PlayUntilEnds(*engine, device);
    // The engine goes before the recording is finished, so that it cannot queue more audio into
    // it.
    engine.reset();
    ASSERT_TRUE(recorder.Finish());

    const WavFile wav = ReadWav(path);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.sampleRate, device.Rate());
    // Sample for sample the same: speech ran to its end, so nothing that was queued is left
    // unplayed.
    EXPECT_EQ(wav.samples, device.PlayedSamples());
    // Seven words at 175 words a minute, with the pause at the end: two to four seconds.
    const double seconds = double(wav.samples.size()) / wav.sampleRate;
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 4.5);
    double sum = 0;
    for (std::int16_t s : wav.samples) {
        sum += double(s) * s;
    }
    // The root mean square stands for loudness: the lower bound catches near silence, the upper
    // one noise at full level.
    const double rms = std::sqrt(sum / double(wav.samples.size()));
    EXPECT_GT(rms, 300.0);
    EXPECT_LT(rms, 12000.0);
}

TEST(WavRecordingSinkTest, AudioDroppedByAStopIsNotInTheFile) {
    const TempPath path("quillo-stopped.wav");
    ManualClockSink device;
    WavRecordingSink recorder(device, path);
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(recorder);
    ASSERT_NE(engine, nullptr);
    const std::string text = ReadFixture("en-chunk.txt");
    ASSERT_EQ(engine->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    // Waits for five seconds of audio, 110250 samples, of which one second is then played. That
    // leaves plenty queued for the stop to drop.
    ASSERT_TRUE(WaitForQueued(device, 5 * 22050));
    device.Advance(1000);
    engine->StopSpeaking();
    ASSERT_TRUE(recorder.Finish());
    const WavFile wav = ReadWav(path);
    ASSERT_TRUE(wav.valid);
    // The comparison works after the stop because the device's Clear does not touch PlayedSamples.
    EXPECT_EQ(wav.samples, device.PlayedSamples());
    // 1000 ms is exactly one second's worth of samples, so the file holds as many as the rate.
    EXPECT_EQ(wav.samples.size(), static_cast<std::size_t>(device.Rate()));
}

TEST(WavRecordingSinkTest, AFinishedFileIsNotEmptiedByALaterOpen) {
    const TempPath path("quillo-finished.wav");
    ManualClockSink device;
    WavRecordingSink recorder(device, path);
    ASSERT_TRUE(recorder.Open(22050));
    const std::vector<std::int16_t> samples = {1, -2, 3, -4};
    recorder.Queue(samples.data(), samples.size());
    ASSERT_TRUE(recorder.Finish());
    // Another engine made on the same sink opens it again; the recording stays as it was.
    EXPECT_TRUE(recorder.Open(22050));
    recorder.Queue(samples.data(), samples.size());
    // Still four, not eight: samples queued after Finish are not recorded, though the second Open
    // succeeds.
    EXPECT_EQ(recorder.RecordedSamples(), samples.size());
    const WavFile wav = ReadWav(path);
    ASSERT_TRUE(wav.valid);
    EXPECT_EQ(wav.samples, samples);
}

}  // namespace
}  // namespace quillo::platform
