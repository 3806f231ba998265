// The threads an engine keeps. A reader with speech bound spends almost all its time not speaking,
// so an engine that is bound but idle must hold no thread of its own: the synthesizer's worker is
// started by the first text, and the engine's watcher, which follows a sink that keeps no played
// marks (as this test's does), runs only while a text is unfinished.
// Its own process, so that no other test has started the synthesizer before the first count.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/synthesis/SpeechHost.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// Waits for the count to come down to at most `most`: a thread that has decided to end still
// needs a moment to leave the task list. Gives the last count seen.
int ThreadCountOnceAtMost(int most) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int count = ThreadCount();
    while (count > most && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        count = ThreadCount();
    }
    return count;
}

TEST(EspeakThreadsTest, AnIdleEngineHoldsNoThreadOfItsOwn) {
    const int before = ThreadCount();
    ManualClockSink sink;
    NotifyRecorder notified;
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->SetEventInterest(kAllSpeechEvents), kSpeechOk);
    ASSERT_EQ(engine->SetNotify(notified.Function()), kSpeechOk);
    // espeak-ng starts one thread of its own when it is initialised, whatever its mode; nothing
    // else may run for a bound engine before it is asked to speak.
    const int bound = ThreadCount();
    EXPECT_LE(bound, before + 1);

    ASSERT_EQ(engine->SpeakText("One, two.", kSpeakAsync), kSpeechOk);
    ASSERT_EQ(CountEnds(PlayUntilEnds(*engine, sink)), 1);
    ASSERT_EQ(engine->WaitUntilDone(0), kSpeechOk);
    // The synthesizer's worker stays for the next text; the watcher has nothing left to follow.
    EXPECT_LE(ThreadCountOnceAtMost(bound + 1), bound + 1);

    // A second text after the watcher has ended is followed by a new one, which announces its
    // events although nobody calls the engine.
    const std::size_t notifiedBefore = notified.Count();
    ASSERT_EQ(engine->SpeakText("Three.", kSpeakAsync), kSpeechOk);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (notified.Count() < notifiedBefore + 2 && std::chrono::steady_clock::now() < limit) {
        sink.Advance(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(notified.Count(), notifiedBefore + 2);  // the word and the end
    EXPECT_LE(ThreadCountOnceAtMost(bound + 1), bound + 1);

    engine.reset();
    EXPECT_LE(ThreadCountOnceAtMost(bound + 1), bound + 1);
}

}  // namespace
}  // namespace quillo::platform
