// The book read aloud by the real engine on the headless device: audio plays on the virtual
// clock, and the reader turns its pages as the speech passes them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/synthesis/EspeakProvider.h"
#include "platform/Keys.h"
#include "platform/ui/ScreenModel.h"
#include "reading/BookState.h"
#include "resources/ResourceIds.h"
#include "speech/SpeechCommands.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/testing/VoiceDataCopy.h"

namespace quillo::testing {
namespace {

namespace r = resources;

struct ShownPage {
    std::int32_t start;
    std::int32_t length;
};

class ReadAloud : public ReaderTest {
protected:
    // Runs the reader on the book with speech on and the real engine. After `before`, the steps
    // let the clock run while speech goes on, recording every page shown, then `after` runs.
    void RunReading(const std::string& bytes, const std::vector<std::string>& config, std::vector<Step> before,
                    Step after, int rounds = 40000, const platform::SpeechEngineOptions& options = {}) {
        const std::string book = WriteBook("book.txt", bytes);
        std::vector<std::string> lines = {"File=" + book, "UseTTS=1"};
        lines.insert(lines.end(), config.begin(), config.end());
        WriteConfig(lines);
        std::vector<Step> steps = std::move(before);
        for (int i = 0; i < rounds; ++i) steps.push_back([this] { Round(); });
        steps.push_back(std::move(after));
        Run(steps, [this, &options](ReaderWindow& window) {
            window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(device_.Audio(), options));
        });
    }

    // Lets 50 ms of audio play when there is audio to play; while the synthesizer is still at
    // work the clock waits for it in real time.
    void Round() {
        RecordPage();
        SpeechEngine* engine = Window().Engine();
        std::int32_t speaking = 0;
        if (!engine || engine->IsSpeaking(speaking) < 0 || speaking == 0) return;
        if (device_.NullAudio().Pending() == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return;
        }
        device_.AdvanceClock(50);
    }

    void RecordPage() {
        const Page& page = Window().View().page;
        if (pages_.empty() || pages_.back().start != page.pageStart) pages_.push_back({page.pageStart, page.pageLength});
    }

    std::vector<ShownPage> pages_;
};

std::string Story(int sentences) {
    std::string text;
    for (int i = 0; i < sentences; ++i) {
        text += "Sentence " + std::to_string(i) + " is short. ";
        if (i % 7 == 6) text += "\r\n";
    }
    return text;
}

TEST_F(ReadAloud, EveryPageTurnsOnceInOrderAndTheLastStaysShownAtTheEnd) {
    const std::string book = Story(150);
    std::uint64_t startMs = 0;
    RunReading(book, {"Voice=English (America)", "Rate=10"},
               {[&] {
                    startMs = device_.NowMs();
                    Window().PostMessage(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdSpeak));
                }},
               [&] {
                   const auto size = static_cast<std::int32_t>(book.size());
                   EXPECT_EQ(Window().View().speech.cursor.speakPosition, size);
                   EXPECT_EQ(Window().SpeechStateName(), std::string("idle"));
                   EXPECT_TRUE(IsAtEnd(Window().View().bookState.book, Window().View().page));
                   // Speech took about as long as it says on the virtual clock: far more than the
                   // rounds' real time, and at least a second per page.
                   EXPECT_GT(device_.NowMs() - startMs, 1000u * pages_.size());
               });
    ASSERT_GE(pages_.size(), 3u);
    EXPECT_EQ(pages_.front().start, 0);
    for (std::size_t i = 1; i < pages_.size(); ++i) {
        // Each turn shows the page right after the one before: none skipped, none twice.
        EXPECT_EQ(pages_[i].start, pages_[i - 1].start + pages_[i - 1].length) << "page " << i;
    }
    EXPECT_EQ(pages_.back().start + pages_.back().length, static_cast<std::int32_t>(book.size()));
}

TEST_F(ReadAloud, PauseHoldsSpeechSpeakResumesItAndStopEndsIt) {
    std::int32_t positionAtPause = -1;
    std::uint64_t playedAtPause = 0;
    std::vector<Step> before = {Command(r::kCmdSpeak)};
    for (int i = 0; i < 40; ++i) before.push_back([this] { Round(); });
    before.push_back(Command(r::kCmdPause));
    before.push_back([&] {
        EXPECT_EQ(Window().SpeechStateName(), std::string("paused"));
        positionAtPause = Window().View().speech.cursor.speakPosition;
        playedAtPause = device_.NullAudio().Played();
        device_.AdvanceClock(5000);
    });
    before.push_back([&] {
        EXPECT_EQ(device_.NullAudio().Played(), playedAtPause);
        EXPECT_EQ(Window().SpeechStateName(), std::string("paused"));
    });
    before.push_back(Command(r::kCmdSpeak));
    before.push_back([&] {
        EXPECT_EQ(Window().SpeechStateName(), std::string("speaking"));
        // Everything made before the pause may have played already; on a busy machine the
        // synthesizer can take a while to make more, and the virtual clock must not run ahead of it.
        for (int i = 0; i < 10000 && device_.NullAudio().Pending() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        device_.AdvanceClock(500);
        EXPECT_GT(device_.NullAudio().Played(), playedAtPause);
    });
    before.push_back(Command(r::kCmdStop));
    RunReading(Story(150), {"Voice=English (America)"}, std::move(before), [&] {
        EXPECT_EQ(Window().SpeechStateName(), std::string("idle"));
        // Nothing more was handed over after the stop.
        EXPECT_EQ(Window().View().speech.cursor.speakPosition, positionAtPause);
        EXPECT_EQ(Window().View().page.pageStart, 0);
    }, 200);
}

TEST_F(ReadAloud, BrokenVoiceDataEndsSpeechWithOneMessageAndTheReaderGoesOn) {
    // The data of the report: the Russian and English dictionaries random bytes of their size.
    testing::VoiceDataCopy data;
    data.Scramble("ru_dict");
    data.Scramble("en_dict");
    platform::SpeechEngineOptions options;
    options.dataPath = data.Path();
    const std::string stopped = platform::DumpQuoted(kSpeechEngineStoppedMessage);
    int boxesSeen = 0;
    bool boxShown = false;
    std::int32_t pageBefore = -1;
    const auto watch = [&] {
        const bool shown = Dump().find("text=" + stopped) != std::string::npos;
        if (shown && !boxShown) {
            ++boxesSeen;
            // Meanwhile the reader stays where it was.
            EXPECT_EQ(Window().View().page.pageStart, pageBefore);
            device_.PushKey(platform::kKeyAction);
        }
        boxShown = shown;
        if (!shown && boxesSeen == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    std::vector<Step> before = {Command(r::kCmdNextPage), [&] { pageBefore = Window().View().page.pageStart; },
                                Command(r::kCmdSpeak)};
    for (int i = 0; i < 3000; ++i) before.push_back(watch);
    before.push_back(Command(r::kCmdNextPage));
    RunReading(Story(150), {"Voice=Russian", "Rate=3"}, std::move(before), [&] {
        EXPECT_EQ(boxesSeen, 1);
        EXPECT_EQ(Window().SpeechStateName(), std::string("idle"));
        // The settings are as they were, speech included, and the reader still pages.
        EXPECT_TRUE(Window().View().settings.useSpeech);
        EXPECT_EQ(Window().View().settings.voice, "Russian");
        EXPECT_EQ(Window().View().settings.rate, 3);
        EXPECT_GT(Window().View().page.pageStart, pageBefore);
    }, 0, options);
    EXPECT_GT(pageBefore, 0);
    // The position saved at the end is the reader's own.
    EXPECT_NE(ConfigText().find("UseTTS=1"), std::string::npos);
    EXPECT_NE(ConfigText().find("Voice=Russian"), std::string::npos);
}

}  // namespace
}  // namespace quillo::testing
