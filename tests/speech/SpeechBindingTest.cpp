// The speech binding made at start-up from the configuration: every outcome of its steps, the
// messages it shows, and what the configuration holds after the run.
#include <gtest/gtest.h>

#include "platform/synthesis/EspeakProvider.h"
#include "speech/SpeechBinding.h"
#include "speech/VoiceRegistry.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/speech/RecordingSpeechEngine.h"

namespace quillo::testing {
namespace {

// Runs the start-up binding from a written configuration against either a recording provider or
// the real engine, then judges it from four sides: the message boxes shown, the live settings,
// whether the window holds an engine, and the configuration saved at the end. RunBinding carries
// each run: it writes the configuration, starts the reader with the given provider, closes the
// boxes and calls the check while the window still exists. What was saved can be compared only
// after it returns. The registry tests at the end need no reader and ask a provider's catalogue
// directly.
class SpeechBinding : public ReaderTest {
protected:
    // Runs the reader once with the configuration; gives the texts of the message boxes shown
    // at start-up, each closed in turn. `check` looks at the reader afterwards.
    std::vector<std::string> RunBinding(const std::vector<std::string>& config, const SpeechProvider& provider,
                                        const std::function<void()>& check) {
        WriteConfig(config);
        std::vector<std::string> messages;
        std::vector<Step> steps;
        // The longest expected sequence is two boxes, so the third step can catch an unexpected
        // one, which then makes the comparison of messages fail. A step that finds no box does
        // nothing.
        for (int i = 0; i < 3; ++i) {
            steps.push_back([&] {
                const auto box = System().Automation().Describe().messageBox;
                if (!box) return;
                // The text is taken before the key closes the box. One box is handled per step:
                // for a missing voice that is then refused, the first step records the missing
                // voice, the second the refusal, and the third finds nothing.
                messages.push_back(platform::ToUtf8(box->text));
                device_.PushKey(platform::kKeyAction);
            });
        }
        steps.push_back(check);
        Run(steps, [&](ReaderWindow& window) { window.SetSpeechProvider(provider); });
        return messages;
    }
    const Settings& Current() { return Window().View().settings; }
};

struct BindingCase {
    const char* name;
    std::vector<std::string> config;
    // Changes the provider before the reader gets it, to make one step of the binding fail.
    std::function<void(RecordingProvider&)> tweak;
    std::vector<std::string> messages;
    // Also tells whether an engine must be held and which UseTTS value must be saved.
    bool useSpeech;
    std::string voice;
};

TEST_F(SpeechBinding, EveryOutcomeOfTheStartUpBinding) {
    const auto none = [](RecordingProvider&) {};
    // Only the exact value 1 turns speech on: "yes" and "01" count as off, and without a message.
    // Each failure to bind ends with speech off and an empty voice, even where the configuration
    // named an installed one.
    const BindingCase cases[] = {
        {"no UseTTS", {"Voice=Russian"}, none, {}, false, ""},
        {"UseTTS yes", {"UseTTS=yes", "Voice=Russian"}, none, {}, false, ""},
        {"UseTTS 01", {"UseTTS=01", "Voice=Russian"}, none, {}, false, ""},
        {"UseTTS 0", {"UseTTS=0", "Voice=Russian"}, none, {}, false, ""},
        {"stored voice", {"UseTTS=1", "Voice=Russian"}, none, {}, true, "Russian"},
        {"no stored voice", {"UseTTS=1"}, none, {}, true, "English (America)"},
        {"voice gone", {"UseTTS=1", "Voice=Klingon"}, none, {kLastVoiceMissingMessage}, true, "English (America)"},
        // The store drops a line that ends at its "=", so an empty voice written at an exit reads
        // as no voice at all: the first one, without a message.
        {"empty voice", {"UseTTS=1", "Voice="}, none, {}, true, "English (America)"},
        {"no engine", {"UseTTS=1", "Voice=Russian"}, [](RecordingProvider& p) { *p.failCreate = true; },
         {kEngineNotCreatedMessage}, false, ""},
        {"no voices", {"UseTTS=1", "Voice=Russian"}, [](RecordingProvider& p) { p.voices.clear(); },
         {kNoVoicesMessage}, false, ""},
        {"voice refused", {"UseTTS=1", "Voice=Russian"},
         [](RecordingProvider& p) { p.record->voiceResult = kSpeechVoiceNotFound; }, {kVoiceNotSetMessage}, false, ""},
        {"events refused", {"UseTTS=1", "Voice=Russian"},
         [](RecordingProvider& p) { p.record->interestResult = kSpeechFailed; }, {kEventsNotSetMessage}, false, ""},
        {"callback refused", {"UseTTS=1", "Voice=Russian"},
         [](RecordingProvider& p) { p.record->notifyResult = kSpeechFailed; }, {kCallbackNotSetMessage}, false, ""},
        {"voice gone, then refused", {"UseTTS=1", "Voice=Klingon"},
         [](RecordingProvider& p) { p.record->voiceResult = kSpeechFailed; },
         {kLastVoiceMissingMessage, kVoiceNotSetMessage}, false, ""},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new provider for each case, because only the first engine it creates writes to the
        // main record; with a shared one, later cases would record into testRecord.
        RecordingProvider recording;
        // Must come before Provider() is called, which copies the voice list: clearing the voices
        // afterwards would not reach the reader.
        c.tweak(recording);
        bool engineHeld = false;
        const std::vector<std::string> messages = RunBinding(c.config, recording.Provider(), [&] {
            EXPECT_EQ(Current().useSpeech, c.useSpeech);
            EXPECT_EQ(Current().voice, c.voice);
            engineHeld = Window().Engine() != nullptr;
        });
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(engineHeld, c.useSpeech);
        if (c.useSpeech) {
            // The last voice set is the one that counts. The list is empty when no engine was
            // bound, so back() is valid only inside this branch.
            EXPECT_EQ(recording.record->voices.back(), c.voice);
            EXPECT_EQ(recording.record->interest, kAllSpeechEvents);
            EXPECT_TRUE(recording.record->notify);
        }
        // What the next start reads: speech off forgets the voice.
        const std::string saved = ConfigText();
        EXPECT_NE(saved.find(std::string("UseTTS=") + (c.useSpeech ? "1" : "0") + "\r\n"), std::string::npos) << saved;
        // The line end is part of the search: "Voice=" alone would also match "Voice=Russian",
        // while "Voice=" followed by the line end proves that the voice is empty.
        EXPECT_NE(saved.find("Voice=" + c.voice + "\r\n"), std::string::npos) << saved;
    }
}

TEST_F(SpeechBinding, RatePitchAndVolumeKeepTheirLowEightBitsAndReachTheEngineOnlyWhenItIsBound) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        RecordingProvider recording;
        // 300 is 256 + 44, so its low eight bits give 44. The low eight bits of -3 are 253, which
        // read as a signed byte give -3 again. The settings are narrowed in the same way with
        // speech off.
        RunBinding({on ? "UseTTS=1" : "UseTTS=0", "Voice=Russian", "Rate=300", "Pitch=-3", "Volume=300"},
                   recording.Provider(), [&] {
                       EXPECT_EQ(Current().rate, 44);
                       EXPECT_EQ(Current().pitch, -3);
                       EXPECT_EQ(Current().volume, 44);
                   });
        if (on) {
            // Comparing whole lists also shows that the engine was given each value exactly once.
            EXPECT_EQ(recording.record->rates, std::vector<std::int32_t>{44});
            EXPECT_EQ(recording.record->pitches, std::vector<std::int32_t>{-3});
            EXPECT_EQ(recording.record->volumes, std::vector<std::int32_t>{44});
        } else {
            EXPECT_TRUE(recording.record->rates.empty());
        }
        const std::string saved = ConfigText();
        // The narrowed value is what gets saved, so the 300 is gone after one run.
        EXPECT_NE(saved.find("Rate=44\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("Pitch=-3\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("Volume=44\r\n"), std::string::npos) << saved;
    }
}

TEST_F(SpeechBinding, ARealVoiceThatIsGoneGivesTheFirstInstalledVoice) {
    const SpeechProvider provider = platform::MakeEspeakSpeechProvider(device_.Audio());
    // The expected name comes from the same provider the reader will use, so the test does not
    // depend on which voice the installed data lists first.
    const std::vector<NarrowString> voices = ListVoices(provider);
    ASSERT_FALSE(voices.empty());
    const std::vector<std::string> messages =
        RunBinding({"UseTTS=1", "Voice=No such voice"}, provider, [&] {
            EXPECT_TRUE(Current().useSpeech);
            EXPECT_EQ(Current().voice, voices.front());
        });
    EXPECT_EQ(messages, std::vector<std::string>{kLastVoiceMissingMessage});
    EXPECT_NE(ConfigText().find("Voice=" + voices.front() + "\r\n"), std::string::npos);
}

TEST_F(SpeechBinding, WithoutTheEngineDataTheEngineCannotBeCreated) {
    platform::SpeechEngineOptions options;
    // Nothing in this test creates this path, so the engine has no data to load.
    options.dataPath = HomeFile("no-espeak-data");
    const SpeechProvider provider = platform::MakeEspeakSpeechProvider(device_.Audio(), options);
    const std::vector<std::string> messages = RunBinding({"UseTTS=1", "Voice=Russian"}, provider, [&] {
        EXPECT_FALSE(Current().useSpeech);
        EXPECT_EQ(Window().Engine(), nullptr);
    });
    EXPECT_EQ(messages, std::vector<std::string>{kEngineNotCreatedMessage});
    EXPECT_NE(ConfigText().find("UseTTS=0\r\n"), std::string::npos);
}

TEST(VoiceRegistry, ListsNamesInTheCatalogueOrderWithTheirLanguages) {
    RecordingProvider recording;
    // "B voice" before "A voice" shows that the names are not sorted. The empty name is skipped
    // and the list goes on, but the one of 260 characters stops it, so "Late" is lost although its
    // own name would fit.
    recording.voices = {{"B voice", "409"}, {"", "xx"}, {"A voice", "419.1"}, {std::string(260, 'x'), "en"}, {"Late", "de"}};
    const SpeechProvider provider = recording.Provider();
    // An empty name is no voice; a name too long for the catalogue's buffer ends the list.
    EXPECT_EQ(ListVoices(provider), (std::vector<NarrowString>{"B voice", "A voice"}));
    EXPECT_EQ(VoiceLanguage(provider, "A voice"), "419.1");
    EXPECT_EQ(VoiceLanguage(provider, "B voice"), "409");
    // An unknown name gives an empty language, not an error.
    EXPECT_EQ(VoiceLanguage(provider, "Nobody"), "");
}

TEST(VoiceRegistry, TheRealCatalogueHasRussianAndAmericanEnglishByTheirCodes) {
    platform::HeadlessDevice device;
    const SpeechProvider provider = platform::MakeEspeakSpeechProvider(device.Audio());
    EXPECT_EQ(VoiceLanguage(provider, "Russian"), "419");
    EXPECT_EQ(VoiceLanguage(provider, "English (America)"), "409");
    // Languages come in two forms, digits for some voices and a tag such as "en-gb" for others, so
    // code that reads them has to accept both.
    EXPECT_EQ(VoiceLanguage(provider, "English (Great Britain)"), "en-gb");
}

}  // namespace
}  // namespace quillo::testing
