// The reader reading a book aloud to its end through a private speech-dispatcher: every page is
// shown once, in order, and the pages turn exactly where they turn with the built-in engine.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/speechd/DesktopSpeech.h"
#include "platform/synthesis/EspeakProvider.h"
#include "reading/BookState.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/platform/speechd/PrivateDispatcher.h"

namespace quillo::testing {
namespace {

namespace r = resources;

struct ShownPage {
    std::int32_t start;
    std::int32_t length;
    bool operator==(const ShownPage&) const = default;
};

std::string Story(int sentences) {
    std::string text;
    for (int i = 0; i < sentences; ++i) {
        text += "Sentence " + std::to_string(i) + " is short. ";
        if (i % 7 == 6) text += "\r\n";
    }
    return text;
}

class ReadThroughDispatcher : public ReaderTest {
protected:
    // Reads the whole book aloud from its first page with the provider and voice given, and gives
    // the pages shown on the way; each run's book has a name of its own, so that no place is
    // remembered. `round` lets speech go on between the steps.
    std::vector<ShownPage> ReadAloud(const std::string& name, const std::string& book, const std::string& voice,
                                     std::function<SpeechProvider()> provider, std::function<void()> round) {
        std::vector<ShownPage> pages;
        WriteConfig({"File=" + WriteBook(name, book), "UseTTS=1", "Voice=" + voice, "Rate=10"});
        std::vector<Step> steps = {Command(r::kCmdSpeak)};
        const auto record = [this, &pages] {
            const Page& page = Window().View().page;
            if (pages.empty() || pages.back().start != page.pageStart) pages.push_back({page.pageStart, page.pageLength});
        };
        for (int i = 0; i < 30000; ++i) {
            steps.push_back([this, record, round] {
                record();
                SpeechEngine* engine = Window().Engine();
                std::int32_t speaking = 0;
                if (engine && engine->IsSpeaking(speaking) >= 0 && speaking == 1) round();
            });
        }
        steps.push_back([this, &book] {
            EXPECT_EQ(Window().View().speech.cursor.speakPosition, static_cast<std::int32_t>(book.size()));
            EXPECT_EQ(Window().SpeechStateName(), std::string("idle"));
            EXPECT_TRUE(IsAtEnd(Window().View().bookState.book, Window().View().page));
        });
        Run(steps, [&provider](ReaderWindow& window) { window.SetSpeechProvider(provider()); });
        return pages;
    }
};

TEST_F(ReadThroughDispatcher, EveryPageOnceInOrderAndWhereTheBuiltInEngineTurnsThem) {
    platform::PrivateDispatcher dispatcher;
    QUILLO_REQUIRE_DISPATCHER(dispatcher);
    const std::string book = Story(150);

    const std::vector<ShownPage> builtIn = ReadAloud(
        "builtin.txt", book, "English (America)", [this] { return platform::MakeEspeakSpeechProvider(device_.Audio()); },
        [this] {
            if (device_.NullAudio().Pending() == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            } else {
                device_.AdvanceClock(50);
            }
        });

    std::vector<std::string> told;
    const std::vector<ShownPage> desktop = ReadAloud(
        "desktop.txt", book, "espeak-ng: English (America)",
        [&] {
            platform::DesktopSpeechOptions options;
            options.address = dispatcher.Address();
            options.dispatcherChosen = [] { return true; };
            options.tell = [&told](const std::string& why) { told.push_back(why); };
            return platform::MakeDesktopSpeechProvider(platform::MakeEspeakSpeechProvider(device_.Audio()),
                                                       std::move(options));
        },
        // The daemon plays on its own; the reader only waits for its events.
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });

    EXPECT_TRUE(told.empty());

    ASSERT_GE(desktop.size(), 3u);
    EXPECT_EQ(desktop.front().start, 0);
    for (std::size_t i = 1; i < desktop.size(); ++i) {
        EXPECT_EQ(desktop[i].start, desktop[i - 1].start + desktop[i - 1].length) << "page " << i;
    }
    EXPECT_EQ(desktop.back().start + desktop.back().length, static_cast<std::int32_t>(book.size()));
    EXPECT_EQ(desktop, builtIn);
}

}  // namespace
}  // namespace quillo::testing
