#include "platform/headless/NullAudioSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace quillo::platform {
namespace {

std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        samples[i] = static_cast<std::int16_t>(i * 7 - 3000);
    }
    return samples;
}

TEST(NullAudioSinkTest, ConsumesAtTheSampleRate) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(16000));
    const auto samples = Ramp(16000);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(250);
    EXPECT_EQ(sink.Played(), 4000u);
    EXPECT_EQ(sink.Pending(), 12000u);
    sink.Advance(10000);  // more time than samples: plays what there is
    EXPECT_EQ(sink.Played(), 16000u);
    EXPECT_EQ(sink.Pending(), 0u);
}

TEST(NullAudioSinkTest, FractionsOfASampleAreCarriedOver) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(22050));  // 22.05 samples a millisecond
    const auto samples = Ramp(44100);
    sink.Queue(samples.data(), samples.size());
    for (int i = 0; i < 1000; ++i) {
        sink.Advance(1);
    }
    EXPECT_EQ(sink.Played(), 22050u);
}

TEST(NullAudioSinkTest, NothingPlaysWhilePausedOrBeforeOpen) {
    NullAudioSink sink;
    const auto samples = Ramp(1000);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(1000);
    EXPECT_EQ(sink.Played(), 0u);
    EXPECT_FALSE(sink.Open(0));
    ASSERT_TRUE(sink.Open(8000));
    sink.Queue(samples.data(), samples.size());
    sink.SetPaused(true);
    EXPECT_TRUE(sink.IsPaused());
    sink.Advance(1000);
    EXPECT_EQ(sink.Played(), 0u);
    EXPECT_EQ(sink.Pending(), 1000u);
    sink.SetPaused(false);
    sink.Advance(100);
    EXPECT_EQ(sink.Played(), 800u);
}

TEST(NullAudioSinkTest, ClearDropsPendingSamplesAndRestartsTheCount) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(8000));
    const auto samples = Ramp(8000);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(100);
    sink.Clear();
    EXPECT_EQ(sink.Pending(), 0u);
    EXPECT_EQ(sink.Played(), 0u);
}

TEST(NullAudioSinkTest, TimeWithNothingQueuedIsNotOwedToLaterSamples) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(8000));
    sink.Advance(5000);
    const auto samples = Ramp(800);
    sink.Queue(samples.data(), samples.size());
    EXPECT_EQ(sink.Pending(), 800u);
    sink.Advance(50);
    EXPECT_EQ(sink.Played(), 400u);
}

TEST(NullAudioSinkTest, SamplesMayBeQueuedFromAnotherThread) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(1000));
    const auto samples = Ramp(10);
    std::thread producer([&] {
        for (int i = 0; i < 500; ++i) {
            sink.Queue(samples.data(), samples.size());
        }
    });
    for (int i = 0; i < 100; ++i) {
        sink.Advance(1);
    }
    producer.join();
    sink.Advance(100000);
    EXPECT_EQ(sink.Played(), 5000u);
}

TEST(NullAudioSinkTest, KeptSamplesAreWrittenAsWav) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(11025));
    sink.SetKeepSamples(true);
    const auto samples = Ramp(300);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(1000);
    EXPECT_EQ(sink.Kept(), samples);
    const std::string path = testing::TempDir() + "/quillo-null-sink.wav";
    ASSERT_TRUE(sink.WriteWav(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 600u);
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 600u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[20], 1);  // PCM
    EXPECT_EQ(bytes[22], 1);  // mono
    EXPECT_EQ(u32(24), 11025u);
    EXPECT_EQ(u32(28), 22050u);
    EXPECT_EQ(bytes[34], 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(u32(40), 600u);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[44] | bytes[45] << 8), samples[0]);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[642] | bytes[643] << 8), samples[299]);
    std::filesystem::remove(path);
}

TEST(NullAudioSinkTest, SamplesAreNotKeptUnlessAsked) {
    NullAudioSink sink;
    ASSERT_TRUE(sink.Open(8000));
    const auto samples = Ramp(100);
    sink.Queue(samples.data(), samples.size());
    sink.Advance(1000);
    EXPECT_TRUE(sink.Kept().empty());
}

}  // namespace
}  // namespace quillo::platform
