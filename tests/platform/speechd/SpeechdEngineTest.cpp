// The engine over speech-dispatcher where it differs from the built-in one: the text it sends, the
// catalogue of the daemon's voices, a daemon that cannot be reached or goes away mid-text, and a
// voice that is no longer there.
#include "platform/speechd/SpeechdEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/speechd/MarkedText.h"
#include "platform/speechd/SpeechdScales.h"
#include "tests/platform/speechd/PrivateDispatcher.h"

namespace quillo::platform {
namespace {

using Clock = std::chrono::steady_clock;

// A mark is named by the byte offset of its word in the unescaped cp1251 text, so a mark the
// daemon reports leads straight back to the reader's own text. Starting inside a word gives its
// rest no mark: from 2 in "One two." the "e" goes out bare and the first mark is 4. A start past
// the end gives an empty speak element.
TEST(MarkedTextTest, AMarkNamedByItsOffsetBeforeEveryWordAndMarkupEscaped) {
    struct Case {
        std::string text;
        std::size_t from;
        std::string ssml;
    };
    // Offsets count source bytes, not the bytes sent. In the cp1251 case the second word stands at
    // byte 3 and is marked 3, though the two letters and the space before it take five bytes in
    // UTF-8. In the markup case "b" is byte 2 and "c" is byte 5, however long the escapes between
    // them are.
    const Case cases[] = {
        {"One two.", 0, R"(<speak><mark name="0"/>One <mark name="4"/>two.</speak>)"},
        {"One two.", 4, R"(<speak><mark name="4"/>two.</speak>)"},
        {"One two.", 2, R"(<speak>e <mark name="4"/>two.</speak>)"},
        {"", 0, "<speak></speak>"},
        {"ab", 9, "<speak></speak>"},
        // Markup is text, escaped; a letter after punctuation starts a word.
        {"a<b>&c", 0, R"(<speak><mark name="0"/>a&lt;<mark name="2"/>b&gt;&amp;<mark name="5"/>c</speak>)"},
        // cp1251 becomes UTF-8; a control character becomes a space, keeping the offsets.
        {"\xC4\xE0\x01\xED\xE5\xF2", 0, "<speak><mark name=\"0\"/>\xD0\x94\xD0\xB0 <mark name=\"3\"/>\xD0\xBD\xD0\xB5\xD1\x82</speak>"},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkedSsml(c.text, c.from), c.ssml) << c.text;
}

// A mark name that comes back is checked against the text before it is used as an offset. "One
// two." has words at 0 and 4 only, so 1 and 3 are refused for falling inside the text but not on a
// word, and 8 for being its end. A sign, trailing letters, an empty name and a number too large
// for 32 bits are refused too.
TEST(MarkedTextTest, OnlyMarksThatNameAWordStartAreTaken) {
    const std::string text = "One two.";
    struct Case {
        const char* name;
        std::optional<std::int32_t> offset;
    };
    const Case cases[] = {{"0", 0}, {"4", 4},       {"1", std::nullopt},  {"3", std::nullopt}, {"8", std::nullopt},
                          {"-4", std::nullopt}, {"4x", std::nullopt}, {"", std::nullopt},  {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(MarkOffset(text, c.name), c.offset) << c.name;
    EXPECT_EQ(WordLengthAt(text, 0), 3);
    // The length runs to the next space or the end, so "two." counts its full stop and gives 4.
    EXPECT_EQ(WordLengthAt(text, 4), 4);
}

// Rate and pitch are multiplied by ten and held within -100 to 100: pitch 3 gives 30, rate 44
// gives 100. Volume runs from 0 to 10 on the reader's side and is spread over the same range, so 5
// falls in the middle at 0, and -3 is held at -100.
TEST(SpeechdScalesTest, TheReadersEndsAreTheDaemonsEndsAndItsNaturalSpeechIsTheVoicesOwn) {
    struct Case {
        int (*map)(std::int32_t);
        std::int32_t value;
        int expected;
    };
    const Case cases[] = {
        {SpeechdRate, 0, 0},      {SpeechdRate, -10, -100},  {SpeechdRate, 10, 100},   {SpeechdRate, 44, 100},
        {SpeechdRate, -56, -100}, {SpeechdPitch, 0, 0},      {SpeechdPitch, 3, 30},    {SpeechdPitch, -128, -100},
        {SpeechdVolume, 10, 100}, {SpeechdVolume, 0, -100},  {SpeechdVolume, 5, 0},    {SpeechdVolume, 44, 100},
        {SpeechdVolume, -3, -100},
    };
    for (const Case& c : cases) EXPECT_EQ(c.map(c.value), c.expected) << c.value;
}

// An empty variant and "none" both mean the plain voice, which makes the second Alan a repeat.
// Five entries remain of nine: the repeat, the name that cp1251 cannot hold, the variant and the
// nameless voice are dropped.
TEST(SpeechdCatalogTest, VoicesNamedWithTheirModuleWithoutVariantsInTheDaemonsOrder) {
    const std::vector<DaemonModuleVoices> listed = {
        {"rhvoice", {{"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", "ru", "none"},  // "Анна"
                     {"Alan", "en-GB", ""},
                     {"Alan", "en-GB", "none"},                           // a repeat
                     {"\xE5\xB0\x8F", "zh", "none"}}},                    // not in cp1251
        {"espeak-ng", {{"Russian", "ru", "none"},
                       {"Russian+Anna", "ru", "Anna"},                    // a variant
                       {"English (America)", "en-US", "none"},
                       {"German", "de", "none"},
                       {"", "fr", "none"}}},
    };
    const std::vector<SpeechdVoice> catalog = BuildSpeechdCatalog(listed);
    // The shown name is cp1251 with the module in front, while the last field keeps the daemon's
    // own UTF-8 name. Languages change form as well: "ru" becomes "419" and "en-US" becomes "409",
    // while "en-GB" is only put in lower case and "de" stays as it is.
    const std::vector<SpeechdVoice> expected = {
        {"rhvoice: \xC0\xED\xED\xE0", "419", "rhvoice", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"},
        {"rhvoice: Alan", "en-gb", "rhvoice", "Alan"},
        {"espeak-ng: Russian", "419", "espeak-ng", "Russian"},
        {"espeak-ng: English (America)", "409", "espeak-ng", "English (America)"},
        {"espeak-ng: German", "de", "espeak-ng", "German"},
    };
    // The loop below indexes the catalogue by the expected size, so a shorter one has to end the
    // test here.
    ASSERT_EQ(catalog.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(catalog[i].name, expected[i].name) << i;
        EXPECT_EQ(catalog[i].language, expected[i].language) << i;
        EXPECT_EQ(catalog[i].module, expected[i].module) << i;
        EXPECT_EQ(catalog[i].voice, expected[i].voice) << i;
    }
}

// A voice line needs the "249-" prefix and at least a name and a language divided by a tab.
// "249-Bare" has no language, "Garbage" and "24-Odd" lack the prefix, and the closing "249 OK" has
// a space in place of the dash. A missing variant is read as empty, and a bare line feed ends a
// line as well as CR LF does.
TEST(SpeechdCatalogTest, TheDaemonsVoiceListIsReadLineByLine) {
    const std::string reply =
        "249-Russian\tru\tnone\r\n249-English (America)+Anna\ten-US\tAnna\r\n249-Bare\r\n"
        "249-NoVariant\tde\nGarbage\tfr\tnone\r\n24-Odd\tfr\r\n249 OK VOICE LIST SENT\r\n";
    const std::vector<DaemonVoice> voices = ParseVoiceList(reply);
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].name, "Russian");
    EXPECT_EQ(voices[0].language, "ru");
    EXPECT_EQ(voices[0].variant, "none");
    EXPECT_EQ(voices[1].name, "English (America)+Anna");
    EXPECT_EQ(voices[1].language, "en-US");
    EXPECT_EQ(voices[1].variant, "Anna");
    EXPECT_EQ(voices[2].name, "NoVariant");
    EXPECT_EQ(voices[2].language, "de");
    EXPECT_EQ(voices[2].variant, "");
    EXPECT_TRUE(ParseVoiceList("").empty());
}

TEST(SpeechdEngineTest, NoDaemonAtTheAddressIsNoEngineAndSaysWhy) {
    const auto start = Clock::now();
    std::string error;
    EXPECT_EQ(CreateSpeechdEngine({"/nonexistent/quillo/speechd.sock", false}, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // A missing socket has to be reported quickly, since whoever asks for the engine waits for
    // this call.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST(SpeechdEngineTest, TheDaemonsVoicesAreListedWithTheirModuleAndAVanishedOneIsRefused) {
    std::string english;
    {
        // The inner scope ends both the engine and its daemon before the second daemon starts; the
        // engine, declared later, is destroyed first.
        PrivateDispatcher before({PrivateDispatcher::Audio::Instant, {"espeak-ng"}});
        QUILLO_REQUIRE_DISPATCHER(before);
        std::unique_ptr<SpeechdEngine> engine = CreateSpeechdEngine(before.Address());
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(FindSpeechdVoice(engine->Voices(), "espeak-ng: Russian"), nullptr);
        EXPECT_EQ(FindSpeechdVoice(engine->Voices(), "espeak-ng: Russian")->language, "419");
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix.
        for (const SpeechdVoice& voice : engine->Voices()) EXPECT_EQ(voice.name.rfind("espeak-ng: ", 0), 0u) << voice.name;
        EXPECT_EQ(engine->SetVoice("espeak-ng: Russian"), kSpeechOk);
    }
    // The next time the desktop's daemon has other modules: the voice chosen before is gone.
    PrivateDispatcher after({PrivateDispatcher::Audio::Instant, {"spare"}});
    QUILLO_REQUIRE_DISPATCHER(after);
    std::unique_ptr<SpeechdEngine> engine = CreateSpeechdEngine(after.Address());
    ASSERT_NE(engine, nullptr);
    // The module is part of the name, so the voice called Russian in the other module does not
    // stand in for the missing one.
    EXPECT_EQ(engine->SetVoice("espeak-ng: Russian"), kSpeechVoiceNotFound);
    EXPECT_EQ(engine->SetVoice("spare: Russian"), kSpeechOk);
    engine->SetEventInterest(kAllSpeechEvents);
    ASSERT_EQ(engine->SpeakText("\xC4\xE0.", kSpeakAsync), kSpeechOk);
    EXPECT_EQ(engine->WaitUntilDone(20000), kSpeechOk);
}

TEST(SpeechdEngineTest, PauseAndStopAreSilentOnceTheDaemonReportsTheCancel) {
    // Real-time audio keeps the sentence playing long enough for the pause and the stop to land in
    // the middle of it.
    PrivateDispatcher dispatcher({PrivateDispatcher::Audio::RealTime});
    QUILLO_REQUIRE_DISPATCHER(dispatcher);
    std::unique_ptr<SpeechdEngine> engine = CreateSpeechdEngine(dispatcher.Address());
    ASSERT_NE(engine, nullptr);
    engine->SetEventInterest(kAllSpeechEvents);
    EXPECT_TRUE(engine->WaitUntilSilent(0));  // nothing was cancelled
    // Returns at the first queued event of whatever kind, or false after twenty seconds, so a
    // silent daemon fails the test.
    const auto firstWord = [&] {
        for (const auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
            if (!FetchQueuedEvents(*engine).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    ASSERT_EQ(engine->SpeakText("One two three four five six seven eight.", kSpeakAsync), kSpeechOk);
    ASSERT_TRUE(firstWord());
    ASSERT_EQ(engine->PauseSpeaking(), kSpeechOk);
    EXPECT_TRUE(engine->WaitUntilSilent(2000));
    ASSERT_EQ(engine->ResumeSpeaking(), kSpeechOk);
    ASSERT_TRUE(firstWord());
    ASSERT_EQ(engine->StopSpeaking(), kSpeechOk);
    EXPECT_TRUE(engine->WaitUntilSilent(2000));
    // Half a second gives late events of the stopped text time to arrive; none of them may reach
    // the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(FetchQueuedEvents(*engine).empty());
}

TEST(SpeechdEngineTest, ADaemonKilledMidTextIsNoticedAtOnceAndNothingWaitsForIt) {
    PrivateDispatcher dispatcher({PrivateDispatcher::Audio::RealTime});
    QUILLO_REQUIRE_DISPATCHER(dispatcher);
    std::unique_ptr<SpeechdEngine> engine = CreateSpeechdEngine(dispatcher.Address());
    ASSERT_NE(engine, nullptr);
    // Guards the counter, so that the engine may notify from a thread of its own.
    std::mutex mutex;
    int notified = 0;
    engine->SetEventInterest(kAllSpeechEvents);
    engine->SetNotify([&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++notified;
    });
    const std::string text = "One two three four five six seven eight nine ten eleven twelve.";
    ASSERT_EQ(engine->SpeakText(text.c_str(), kSpeakAsync), kSpeechOk);
    // Three events show that speech is under way before the daemon is killed.
    const std::vector<SpeechEvent> events = EventsAsTheyCome(*engine, 3);
    ASSERT_GE(events.size(), 3u);
    // Only notifications counted after this point can satisfy the check that follows the kill.
    const int before = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return notified;
    }();

    dispatcher.Kill();
    // Someone waiting for the text to end is let go, and the owner is told once.
    const auto killed = Clock::now();
    EXPECT_EQ(engine->WaitUntilDone(-1), kSpeechFailed);
    EXPECT_LT(Clock::now() - killed, std::chrono::seconds(2));
    EXPECT_TRUE(engine->Lost());
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_GE(notified, before + 1);
    }
    // What was left to say is there to be said by another engine: from the last word reached on.
    const std::vector<SpeechdEngine::Unfinished> unfinished = engine->UnfinishedTexts();
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].text, text);
    // Speech may have moved on after the last event was fetched, so the start may lie beyond it.
    // Were that event at 8, anything from 8 to 62 would do, the text being 63 bytes long.
    EXPECT_GE(unfinished[0].from, events.back().offset);
    EXPECT_LT(unfinished[0].from, static_cast<std::int32_t>(text.size()));

    // Every call fails at once from now on; none blocks and none raises SIGPIPE.
    std::int32_t speaking = 1;
    // The variable starts at 1, so the 0 below shows that a failing call still writes its answer.
    EXPECT_LT(engine->IsSpeaking(speaking), 0);
    EXPECT_EQ(speaking, 0);
    EXPECT_LT(engine->SpeakText("More.", kSpeakAsync), 0);
    EXPECT_LT(engine->PauseSpeaking(), 0);
    EXPECT_LT(engine->StopSpeaking(), 0);
    EXPECT_LT(engine->WaitUntilDone(-1), 0);
    EXPECT_LT(Clock::now() - killed, std::chrono::seconds(3));
}

}  // namespace
}  // namespace quillo::platform
