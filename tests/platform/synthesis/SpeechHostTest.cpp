// The reader's synthesizer in its helper process: speech that goes on as before, and a helper that
// crashes on broken voice data, is killed or hangs, which ends speech once and leaves the engine
// ready for the next text.
#include "platform/synthesis/SpeechHost.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/tts/VoiceCatalog.h"
#include "tests/platform/tts/ManualClockSink.h"
#include "tests/platform/tts/SpeechTestSupport.h"
#include "tests/testing/VoiceDataCopy.h"

// Clang says it builds with AddressSanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLO_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUILLO_HAS_ADDRESS_SANITIZER
#define QUILLO_HAS_ADDRESS_SANITIZER 0
#endif

namespace quillo::platform {
namespace {

using quillo::testing::VoiceDataCopy;

const char kRussianSentence[] = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA \xE4\xE5\xEB\xE0?";  // "Привет, как дела?"

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool MapsLibrary(const std::string& process, const std::string& library) {
    return ReadFile("/proc/" + process + "/maps").find(library) != std::string::npos;
}

// A text that takes espeak-ng seconds to make, so that a helper stopped once its first audio came
// is stopped in the middle of it.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "This sentence number " + std::to_string(i) + " goes on for a while. ";
    return text;
}

// Waits in real time until the engine no longer speaks; false when it still does after a minute.
bool WaitUntilIdle(SpeechEngine& engine) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        std::int32_t speaking = 1;
        engine.IsSpeaking(speaking);
        if (speaking == 0) return true;
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class SpeechHelperTest : public ::testing::Test {
protected:
    std::unique_ptr<SpeechEngine> Engine(const SpeechEngineOptions& options = {}) {
        std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink_, options);
        if (engine) {
            engine->SetEventInterest(kAllSpeechEvents);
            engine->SetNotify(notified_.Function());
        }
        return engine;
    }

    // What an engine whose helper went away must show: idle at once with nothing left to play,
    // no end of the text, the reader told by its notification, and the stop said once.
    void ExpectStoppedOnce(SpeechEngine& engine, std::size_t notifiedBefore) {
        ASSERT_TRUE(WaitUntilIdle(engine));
        EXPECT_EQ(sink_.Pending(), 0u);
        EXPECT_EQ(CountEnds(FetchQueuedEvents(engine)), 0);
        // The notification follows the stop from the host's thread; it may come a moment after.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (notified_.Count() <= notifiedBefore && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GT(notified_.Count(), notifiedBefore);
        EXPECT_TRUE(TakeEngineStopped(engine));
        EXPECT_FALSE(TakeEngineStopped(engine));
    }

    // The same engine speaks again, through a new helper.
    void ExpectSpeaksAgain(SpeechEngine& engine, const char* voice = "English (America)") {
        ASSERT_EQ(engine.SetVoice(voice), kSpeechOk);
        ASSERT_EQ(engine.SpeakText("One, two.", kSpeakAsync), kSpeechOk);
        EXPECT_EQ(CountEnds(PlayUntilEnds(engine, sink_)), 1);
        EXPECT_FALSE(TakeEngineStopped(engine));
    }

    ManualClockSink sink_;
    NotifyRecorder notified_;
};

TEST_F(SpeechHelperTest, EspeakRunsInTheHelperAndNeverInThisProcess) {
    std::unique_ptr<SpeechEngine> engine = Engine();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->SpeakText("One, two.", kSpeakAsync), kSpeechOk);
    ASSERT_EQ(CountEnds(PlayUntilEnds(*engine, sink_)), 1);
    const pid_t helper = SharedSpeechHost()->HelperProcess();
    ASSERT_GT(helper, 0);
    EXPECT_TRUE(MapsLibrary(std::to_string(helper), "libespeak-ng"));
    EXPECT_FALSE(MapsLibrary("self", "libespeak-ng"));
}

TEST_F(SpeechHelperTest, DictionaryGarbageBehindAGoodHeaderCrashesOnlyTheHelper) {
    // The sizes the dictionary declares fit it, so it passes the first look, and espeak-ng reads
    // random bytes as its word lists: the helper crashes as soon as it translates a word.
#if defined(__SANITIZE_ADDRESS__) || QUILLO_HAS_ADDRESS_SANITIZER
    // Where garbage leads espeak-ng depends on the memory it lands in: under AddressSanitizer's
    // allocator the helper need not crash (it may speak noise), which the killed helper below
    // stands in for.
    GTEST_SKIP() << "espeak-ng's crash on this data depends on the memory layout";
#endif
    VoiceDataCopy data;
    data.Scramble("ru_dict", 8);
    std::unique_ptr<SpeechEngine> engine = Engine({data.Path()});
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->SetVoice("Russian"), kSpeechOk);
    const std::size_t notifiedBefore = notified_.Count();
    ASSERT_EQ(engine->SpeakText(kRussianSentence, kSpeakAsync), kSpeechOk);
    ExpectStoppedOnce(*engine, notifiedBefore);
    EXPECT_NE(SharedSpeechHost({data.Path()})->LastFailure().find("killed by signal"), std::string::npos);
    ExpectSpeaksAgain(*engine);
}

TEST_F(SpeechHelperTest, AVoiceWhoseDictionaryIsRandomBytesIsRefusedBeforeEspeakReadsIt) {
    // The data of the report: ru_dict and en_dict random bytes of their own size. The voices stay
    // offered, so that the reader keeps the one it was set to; speaking with one ends at once.
    VoiceDataCopy data;
    data.Scramble("ru_dict");
    data.Scramble("en_dict");
    const std::vector<InstalledVoice> installed = InstalledVoices();
    const std::vector<InstalledVoice> broken = InstalledVoices({data.Path()});
    EXPECT_EQ(broken.size(), installed.size());
    std::unique_ptr<SpeechEngine> engine = Engine({data.Path()});
    ASSERT_NE(engine, nullptr);
    for (const char* voice : {"Russian", "English (America)"}) {
        ASSERT_EQ(engine->SetVoice(voice), kSpeechOk) << voice;
        const std::size_t notifiedBefore = notified_.Count();
        ASSERT_EQ(engine->SpeakText(kRussianSentence, kSpeakAsync), kSpeechOk);
        ExpectStoppedOnce(*engine, notifiedBefore);
        // Refused on the first look, not crashed.
        EXPECT_NE(SharedSpeechHost({data.Path()})->LastFailure().find("_dict does not hold a dictionary"), std::string::npos)
            << voice;
    }
    ExpectSpeaksAgain(*engine, "German");
}

TEST_F(SpeechHelperTest, MissingPhonemeTablesKeepTheEngineFromBeingMade) {
    VoiceDataCopy data;
    data.Remove("phondata");
    EXPECT_EQ(Engine({data.Path()}), nullptr);
    EXPECT_TRUE(InstalledVoices({data.Path()}).empty());
}

TEST_F(SpeechHelperTest, AHelperKilledMidChunkEndsSpeechOnce) {
    std::unique_ptr<SpeechEngine> engine = Engine();
    ASSERT_NE(engine, nullptr);
    const std::shared_ptr<SpeechHost> host = SharedSpeechHost();
    const std::size_t notifiedBefore = notified_.Count();
    ASSERT_EQ(engine->SpeakText(LongText().c_str(), kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForQueued(sink_, 1));
    const pid_t helper = host->HelperProcess();
    ASSERT_GT(helper, 0);
    ASSERT_EQ(::kill(helper, SIGKILL), 0);
    ExpectStoppedOnce(*engine, notifiedBefore);
    ExpectSpeaksAgain(*engine);
    EXPECT_NE(host->HelperProcess(), helper);
}

TEST_F(SpeechHelperTest, AHungHelperIsEndedAndSpeechStopsOnce) {
    SpeechEngineOptions options;
    options.hangTimeoutMs = 1000;
    std::unique_ptr<SpeechEngine> engine = Engine(options);
    ASSERT_NE(engine, nullptr);
    const std::shared_ptr<SpeechHost> host = SharedSpeechHost(options);
    const pid_t helper = host->HelperProcess();
    ASSERT_GT(helper, 0);
    // A helper that takes the text and never answers.
    ASSERT_EQ(::kill(helper, SIGSTOP), 0);
    const std::size_t notifiedBefore = notified_.Count();
    ASSERT_EQ(engine->SpeakText("One, two.", kSpeakAsync), kSpeechOk);
    ExpectStoppedOnce(*engine, notifiedBefore);
    // The hung helper is gone, not left stopped behind.
    EXPECT_NE(::kill(helper, 0), 0);
    ExpectSpeaksAgain(*engine);
}

TEST_F(SpeechHelperTest, AHelperThatDiesWhileIdleIsReplacedWithoutAStop) {
    std::unique_ptr<SpeechEngine> engine = Engine();
    ASSERT_NE(engine, nullptr);
    const std::shared_ptr<SpeechHost> host = SharedSpeechHost();
    const pid_t helper = host->HelperProcess();
    ASSERT_GT(helper, 0);
    ASSERT_EQ(::kill(helper, SIGKILL), 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (host->HelperProcess() == helper && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(TakeEngineStopped(*engine));
    ExpectSpeaksAgain(*engine);
}

}  // namespace
}  // namespace quillo::platform
