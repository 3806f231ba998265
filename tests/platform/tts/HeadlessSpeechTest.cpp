// The engine on the headless device, as the reader and quillo-script use it: audio plays on the
// device's virtual clock, and events appear exactly as far as the clock has moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/headless/HeadlessDevice.h"
#include "platform/synthesis/SpeechHost.h"
#include "tests/platform/tts/SpeechTestSupport.h"

namespace quillo::platform {
namespace {

// Waits in real time for synthesis: the headless sink plays only what has arrived.
bool WaitForSynthesis(NullAudioSink& sink, std::size_t samples) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sink.Pending() < samples) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HeadlessSpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = CreateSpeechEngine(device_.Audio());
        ASSERT_NE(engine_, nullptr);
        engine_->SetEventInterest(kAllSpeechEvents);
        engine_->SetNotify(notified_.Function());
        device_.NullAudio().SetKeepSamples(true);
    }

    // Moves the clock in steps until the engine has said the text, fetching events.
    std::vector<SpeechEvent> RunClock(std::uint64_t stepMs) {
        std::vector<SpeechEvent> events;
        for (int step = 0; step < 100000 && CountEnds(events) == 0; ++step) {
            device_.AdvanceClock(stepMs);
            const std::vector<SpeechEvent> more = FetchQueuedEvents(*engine_);
            events.insert(events.end(), more.begin(), more.end());
            if (device_.NullAudio().Pending() == 0 && CountEnds(events) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return events;
    }

    HeadlessDevice device_;
    NotifyRecorder notified_;
    std::unique_ptr<SpeechEngine> engine_;
};

TEST_F(HeadlessSpeechTest, SpeechTakesItsTimeOnTheVirtualClock) {
    ASSERT_EQ(engine_->SetVoice("Russian"), kSpeechOk);
    const std::string text = ReadFixture("ru-chunk.cp1251.txt");
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForSynthesis(device_.NullAudio(), 22050));
    const std::uint64_t start = device_.NowMs();
    const std::vector<SpeechEvent> events = RunClock(100);
    ASSERT_EQ(CountEnds(events), 1);
    EXPECT_EQ(events.back().offset, static_cast<std::int32_t>(text.size()));
    // A thousand bytes of Russian prose take about a minute to say at the natural rate.
    const std::uint64_t spokenMs = device_.NowMs() - start;
    EXPECT_GT(spokenMs, 30000u);
    EXPECT_LT(spokenMs, 120000u);
    EXPECT_EQ(notified_.Count(), events.size());
    EXPECT_EQ(device_.NullAudio().Kept().size(), device_.NullAudio().Played());
}

TEST_F(HeadlessSpeechTest, PauseHoldsTheClockAndResumeGoesOn) {
    ASSERT_EQ(engine_->SpeakText("One two three four five six seven eight.", kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForSynthesis(device_.NullAudio(), 22050));
    device_.AdvanceClock(700);
    const std::vector<SpeechEvent> before = FetchQueuedEvents(*engine_);
    ASSERT_FALSE(before.empty());
    engine_->PauseSpeaking();
    const std::uint64_t played = device_.NullAudio().Played();
    device_.AdvanceClock(30000);
    EXPECT_EQ(device_.NullAudio().Played(), played);
    EXPECT_TRUE(FetchQueuedEvents(*engine_).empty());
    engine_->ResumeSpeaking();
    const std::vector<SpeechEvent> after = RunClock(100);
    EXPECT_EQ(CountEnds(after), 1);
    EXPECT_GT(after.size(), 1u);
    EXPECT_GT(after.front().offset, before.back().offset);  // on where it stopped, nothing repeated
}

TEST_F(HeadlessSpeechTest, StopEmptiesTheSinkAndTheWavHoldsWhatWasHeard) {
    const std::string text = ReadFixture("en-chunk.txt");
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForSynthesis(device_.NullAudio(), 3 * 22050));
    device_.AdvanceClock(2000);
    engine_->StopSpeaking();
    EXPECT_EQ(device_.NullAudio().Pending(), 0u);
    std::int32_t speaking = -1;
    engine_->IsSpeaking(speaking);
    EXPECT_EQ(speaking, 0);
    device_.AdvanceClock(60000);
    EXPECT_TRUE(FetchQueuedEvents(*engine_).empty());
    EXPECT_EQ(device_.NullAudio().Kept().size(), 2u * 22050u);
}

TEST_F(HeadlessSpeechTest, WaitUntilDoneMovesTheVirtualClockUntilTheTextHasPlayed) {
    const std::string text = "One two three four five six seven eight.";
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    const std::uint64_t start = device_.NowMs();
    EXPECT_EQ(engine_->WaitUntilDone(-1), kSpeechOk);
    std::int32_t speaking = -1;
    engine_->IsSpeaking(speaking);
    EXPECT_EQ(speaking, 0);
    // Everything synthesized has been played, and the clock moved by what it lasts.
    NullAudioSink& sink = device_.NullAudio();
    EXPECT_EQ(sink.Pending(), 0u);
    const std::uint64_t audioMs = sink.Played() * 1000 / static_cast<std::uint64_t>(sink.SampleRate());
    EXPECT_GT(audioMs, 1500u);
    EXPECT_GE(device_.NowMs() - start, audioMs);
    EXPECT_LT(device_.NowMs() - start, audioMs + 100);
    const std::vector<SpeechEvent> events = FetchQueuedEvents(*engine_);
    EXPECT_EQ(CountEnds(events), 1);
}

TEST_F(HeadlessSpeechTest, WaitUntilDoneWithATimeOutGivesUpAfterThatMuchVirtualTime) {
    const std::string text = ReadFixture("en-chunk.txt");
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForSynthesis(device_.NullAudio(), 3 * 22050));
    const std::uint64_t start = device_.NowMs();
    EXPECT_EQ(engine_->WaitUntilDone(1000), kSpeechFalse);
    EXPECT_LE(device_.NowMs() - start, 1000u);
    EXPECT_GE(device_.NowMs() - start, 900u);
    engine_->PauseSpeaking();
    EXPECT_EQ(engine_->WaitUntilDone(-1), kSpeechFalse);  // a paused wait would never end
}

int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST_F(HeadlessSpeechTest, EventsComeAsTheClockPassesThemWithoutAThreadOrACallOfTheEngine) {
    // A first text starts the synthesizer's worker, which stays.
    ASSERT_EQ(engine_->SpeakText("Zero.", kSpeakAsync), kSpeechOk);
    ASSERT_EQ(CountEnds(RunClock(50)), 1);
    const std::size_t warmUp = notified_.Count();
    const int before = ThreadCount();
    const std::string text = "One two three four five six seven.";
    ASSERT_EQ(engine_->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(WaitForSynthesis(device_.NullAudio(), 22050));
    // No thread follows the speech.
    EXPECT_LE(ThreadCount(), before);
    std::vector<std::size_t> announcedAt;
    for (int step = 0; step < 2000 && notified_.Count() < warmUp + 8; ++step) {
        const std::size_t was = notified_.Count();
        // Only the clock moves: the announcement comes from within the step that plays the word.
        device_.NullAudio().Advance(10);
        if (notified_.Count() > was) announcedAt.push_back(device_.NullAudio().Played());
        if (device_.NullAudio().Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(ThreadCount(), before);
    const std::vector<SpeechEvent> events = FetchQueuedEvents(*engine_);
    ASSERT_EQ(events.size(), 8u);  // seven words and the end
    EXPECT_EQ(notified_.Count() - warmUp, events.size());
    EXPECT_EQ(events.back().kind, EndOfText);
    // Spread over the speech, one step after another: the words are announced as they are heard.
    ASSERT_GE(announcedAt.size(), 6u);
    EXPECT_TRUE(std::is_sorted(announcedAt.begin(), announcedAt.end()));
    EXPECT_GT(announcedAt.back() - announcedAt.front(), 22050u);
}

}  // namespace
}  // namespace quillo::platform
