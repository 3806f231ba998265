// The engine on the desktop's audio sink (SDL's dummy audio driver in the tests, which plays at
// real-time pace like a sound card): nobody moves a clock, yet speech ends and the notifications
// arrive, posted by the engine's own watcher while the UI thread does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/sdl/SdlAudioSink.h"
#include "platform/synthesis/SpeechHost.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

TEST(SdlSpeechTest, SpeechPlaysInRealTimeAndNotifiesOnItsOwn) {
    SdlAudioSink sink;
    NotifyRecorder notified;
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    ASSERT_NE(engine, nullptr);
    engine->SetEventInterest(kAllSpeechEvents);
    engine->SetNotify(notified.Function());
    ASSERT_EQ(engine->SetVoice("Russian"), kSpeechOk);
    const char text[] = "\xCE\xE4\xE8\xED, \xE4\xE2\xE0, \xF2\xF0\xE8.";  // "Один, два, три."
    ASSERT_EQ(engine->SpeakText(text, kSpeakAsync), kSpeechOk);

    // No engine call meanwhile: the notifications come from the sound device's thread, as it plays
    // each word's first samples.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (notified.Count() < 4 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(notified.Count(), 4u);  // three words and the end

    EXPECT_EQ(engine->WaitUntilDone(30000), kSpeechOk);
    const std::vector<SpeechEvent> events = FetchQueuedEvents(*engine);
    ASSERT_EQ(events.size(), notified.Count());
    EXPECT_EQ(events.back().kind, EndOfText);
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(sizeof text - 1));
}

int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// SDL plays a device on a thread of its own; a sink that speech is bound to but that has played
// nothing yet must not keep one, and the first samples must still reach the device.
TEST(SdlSpeechTest, TheDeviceRunsOnlyOnceThereIsSomethingToPlay) {
    const int before = ThreadCount();
    SdlAudioSink sink;
    ASSERT_TRUE(sink.Open(22050));
    EXPECT_TRUE(sink.HasDevice());
    EXPECT_EQ(ThreadCount(), before);

    const std::vector<std::int16_t> samples(2205, 1000);  // a tenth of a second
    sink.Queue(samples.data(), samples.size());
    EXPECT_GT(ThreadCount(), before);
    // With a device the clock drains nothing: only the device's callback moves the count on.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sink.Played() < samples.size() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(sink.Played(), samples.size());
    EXPECT_EQ(sink.Pending(), 0u);
}

TEST(SdlSpeechTest, StopSilencesTheDeviceAtOnce) {
    SdlAudioSink sink;
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    ASSERT_NE(engine, nullptr);
    const std::string text = ReadFixture("en-chunk.txt");
    ASSERT_EQ(engine->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(sink.Pending(), 0u);
    engine->StopSpeaking();
    EXPECT_EQ(sink.Pending(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sink.Pending(), 0u);
    EXPECT_EQ(engine->WaitUntilDone(0), kSpeechOk);
}

}  // namespace
}  // namespace quillo::platform
