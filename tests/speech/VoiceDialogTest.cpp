// The "Voice" command and its dialog on the headless reader, with recording engines: what the
// dialog shows, its rules for the controls, Test on its own engine, and what Ok does to the
// speech binding.
#include <gtest/gtest.h>

#include "platform/synthesis/EspeakProvider.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScreenModel.h"
#include "resources/ResourceIds.h"
#include "speech/SpeechCommands.h"
#include "speech/VoiceCommand.h"
#include "speech/VoiceSettingsDialog.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/speech/RecordingSpeechEngine.h"
#include "tests/testing/VoiceDataCopy.h"

namespace quillo::testing {
namespace {

namespace r = resources;

// Runs a reader session for each test: a config is written, then a list of steps opens the dialog,
// works its controls and checks the outcome, while the provider records what its engines are told.
// The steps are closures that run after the whole list is built, so anything they read from the
// reader is read at that moment.
class VoiceDialog : public ReaderTest {
protected:
    // Puts the sample book's File line before the test's own lines. The provider is handed over
    // only once the window exists, so changes a test makes to provider_ before this call are seen
    // by the reader.
    void RunWith(const std::vector<std::string>& config, std::vector<Step> steps) {
        const std::string book = CopySample("english.txt");
        std::vector<std::string> lines = {"File=" + book};
        lines.insert(lines.end(), config.begin(), config.end());
        WriteConfig(lines);
        Run(std::move(steps), [this](ReaderWindow& window) { window.SetSpeechProvider(provider_.Provider()); });
    }
    Step Open() { return Command(r::kCmdVoice); }
    VoiceSettingsDialog& Dialog() {
        // Looks up the top of the modal stack on each call, so it may be used only in steps that
        // run while the voice dialog is the topmost modal window. A step after Ok or Back has to
        // ask Current() instead.
        auto* dialog = dynamic_cast<VoiceSettingsDialog*>(System().Input().ModalStack().back());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    bool Enabled(int id) { return Dialog().ControlById(id)->IsEnabled(); }
    // Sets the control's text directly, without key presses. The id and text are captured by value
    // because the step runs after the arguments are gone.
    Step Type(int id, std::u16string text) {
        return [this, id, text] { Dialog().SetCellText(id, text); };
    }
    Step Select(const char16_t* voice) {
        return [this, voice] {
            auto* list = Dialog().ControlAs<platform::ListBox>(r::kVoiceList);
            // As the user would: step the list until the voice shows.
            for (int i = 0; i < list->Count() && list->SelectedText() != voice; ++i) list->Step(1, true);
            // The loop gives up after Count() steps, so a voice missing from the list fails here
            // instead of looping for ever.
            ASSERT_EQ(list->SelectedText(), voice);
        };
    }
    // Flips the check box with a key press on the focused control, so the result depends on the
    // state before: after UseTTS=1 the first click switches speech off and the second on again.
    // The effect is checked in a later step.
    Step ClickEnable() {
        return [this] {
            Dialog().FocusControl(r::kVoiceEnable);
            device_.PushKey(platform::kKeyAction);
        };
    }
    Step Ok() { return Press(platform::kKeySoftLeft); }
    // The settings the reader itself holds, as opposed to Dialog().Values(), which are the
    // dialog's own choices before Ok stores them.
    const Settings& Current() { return Window().View().settings; }

    // Keeps two records: record is for the first engine made, which is the reader's own when
    // speech is on at the start, and testRecord is for an engine made after it.
    RecordingProvider provider_;
};

const std::vector<int> kRatePitch = {r::kVoiceRate, r::kVoiceRateSpin, r::kVoicePitch, r::kVoicePitchSpin};
// The enable check box is left out, since it has to stay usable while speech is off.
const std::vector<int> kSpeechControls = {r::kVoiceList,      r::kVoiceListSpin, r::kVoiceVolume, r::kVoiceVolumeSpin,
                                          r::kVoiceRate,      r::kVoiceRateSpin, r::kVoicePitch,  r::kVoicePitchSpin};

// The config names Russian, yet with speech off the dialog offers the first voice of the list,
// English (America), and the sample text goes with that voice.
TEST_F(VoiceDialog, WithSpeechOffItOffersTheFirstVoiceWithTheSpeechControlsDisabled) {
    RunWith({"UseTTS=0", "Voice=Russian"}, {Open(), [&] {
        EXPECT_EQ(Dialog().Text(), u"Voice settings");
        EXPECT_FALSE(Dialog().IsChecked(r::kVoiceEnable));
        EXPECT_EQ(Dialog().ControlAs<platform::ListBox>(r::kVoiceList)->SelectedText(), u"English (America)");
        EXPECT_EQ(Dialog().Values().voice, "English (America)");
        for (const int id : kSpeechControls) EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_TRUE(Dialog().ControlById(r::kVoiceEnable)->HasFocus());
        EXPECT_EQ(Dialog().SampleText(), kEnglishSampleText);
        // The config has no volume line, so 10 is the value used when none is given.
        EXPECT_EQ(Dialog().ControlText(r::kVoiceVolume), u"10");
        const std::string dump = Dump();
        EXPECT_NE(dump.find("window kind=dialog id=220 title=\"Voice settings\""), std::string::npos) << dump;
    }});
}

TEST_F(VoiceDialog, RateAndPitchStayEnabledForEveryVoiceAndTheSampleFollowsTheLanguage) {
    // espeak-ng applies rate and pitch to its Russian voices as to every other.
    RunWith({"UseTTS=1", "Voice=Russian"},
            {Open(),
             [&] {
                 EXPECT_TRUE(Dialog().IsChecked(r::kVoiceEnable));
                 for (const int id : kRatePitch) EXPECT_TRUE(Enabled(id)) << id;
                 EXPECT_TRUE(Enabled(r::kVoiceVolume));
                 // The sample is widened only to compare it. Later steps take the length of 48
                 // alone as the sign that the Russian sample is still in place.
                 EXPECT_EQ(Dialog().SampleText().size(), 48u);
                 EXPECT_EQ(WorkingToWide(Dialog().SampleText()), kRussianSampleText);
             },
             Select(u"Russian Var"),
             [&] {
                 for (const int id : kRatePitch) EXPECT_TRUE(Enabled(id)) << id;
                 EXPECT_EQ(Dialog().SampleText().size(), 48u);
             },
             // Another language keeps the sample before.
             Select(u"Welsh"), [&] { EXPECT_EQ(Dialog().SampleText().size(), 48u); },
             Select(u"English (America)"), [&] { EXPECT_EQ(Dialog().SampleText(), kEnglishSampleText); },
             Select(u"Russian"), [&] { for (const int id : kRatePitch) EXPECT_TRUE(Enabled(id)) << id; },
             // Switching speech off disables them with the other speech controls, and on brings them back.
             ClickEnable(), [&] { for (const int id : kRatePitch) EXPECT_FALSE(Enabled(id)) << id; },
             ClickEnable(), [&] { for (const int id : kRatePitch) EXPECT_TRUE(Enabled(id)) << id; },
             Press(platform::kKeyBack)});
}

TEST(VoiceLanguageFamily, NumbersAndTagsGiveTheBareLanguage) {
    // A language number is turned into a tag and whatever follows a dot or hyphen is dropped:
    // 419.1 gives ru just as 419 does, and en-gb-x-rp gives en. An empty code stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"419", "ru"}, {"419.1", "ru"}, {"409", "en"}, {"en-gb", "en"}, {"en-gb-x-rp", "en"}, {"cy", "cy"}, {"", ""},
    };
    for (const auto& [code, family] : cases) EXPECT_EQ(VoiceLanguageFamily(code), family) << code;
}

TEST_F(VoiceDialog, TheBooksLanguageComesFirstInTheListWhichTakesTypedNames) {
    struct Case {
        const char* book;
        std::vector<std::u16string> order;
    };
    // Voices in the book's language move to the front and the rest follow, both groups in their
    // usual order. The saved voice is English in both cases, so the Russian book alone brings
    // Russian and Russian Var to the top.
    const Case cases[] = {
        {"english.txt", {u"English (America)", u"Russian", u"Russian Var", u"Welsh"}},
        {"russian-cp1251.txt", {u"Russian", u"Russian Var", u"English (America)", u"Welsh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        WriteConfig({"File=" + CopySample(c.book), "UseTTS=1", "Voice=English (America)"});
        // Filled by the steps and compared after the run, when the dialog no longer exists.
        std::vector<std::u16string> order;
        std::u16string typed;
        Run({Open(),
             [&] {
                 auto* list = Dialog().ControlAs<platform::ListBox>(r::kVoiceList);
                 for (int i = 0; i < list->Count(); ++i) order.push_back(list->ControlText(i));
                 Dialog().FocusControl(r::kVoiceList);
                 // A lower-case letter is enough to reach Welsh, the one voice in the list that
                 // begins with it. The selection is read in the next step, once the key has been
                 // handled.
                 device_.PushText(u"w");
             },
             [&] {
                 typed = Dialog().ControlAs<platform::ListBox>(r::kVoiceList)->SelectedText();
                 // The voice the user typed is the one chosen.
                 EXPECT_EQ(Dialog().Values().voice, "Welsh");
             },
             Press(platform::kKeyBack)},
            [this](ReaderWindow& window) { window.SetSpeechProvider(provider_.Provider()); });
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(typed, u"Welsh");
    }
}

// With Welsh as the voice from the start there is no earlier sample to keep, unlike a change from
// Russian to Welsh. Test still hands the engine one text, an empty one, rather than none.
TEST_F(VoiceDialog, AVoiceOfAnotherLanguageFirstSpeaksEmptyText) {
    RunWith({"UseTTS=1", "Voice=Welsh"}, {Open(), [&] { EXPECT_EQ(Dialog().SampleText(), ""); },
                                          Menu({u"Test"}), [&] {
                                              ASSERT_EQ(provider_.testRecord->texts.size(), 1u);
                                              EXPECT_EQ(provider_.testRecord->texts[0], "");
                                          }, Press(platform::kKeyBack)});
}

TEST_F(VoiceDialog, TestSpeaksTheSampleOnItsOwnEngineWithTheNumbersCutToEightBits) {
    struct Case {
        const char16_t* rate;
        std::int32_t spoken;
    };
    // Only the low eight bits are kept and read as a signed number: 300 - 256 = 44, 200 - 256 =
    // -56, and -3 already fits. The volume of 300 typed below becomes 44 in the same way.
    for (const Case& c : {Case{u"300", 44}, Case{u"200", -56}, Case{u"-3", -3}}) {
        SCOPED_TRACE(c.spoken);
        // The records grow with each run, so every case needs a fresh provider, and it must be in
        // place before RunWith hands it to the window.
        provider_ = RecordingProvider();
        RunWith({"UseTTS=1", "Voice=English (America)"},
                {Open(), Type(r::kVoiceRate, c.rate), Type(r::kVoiceVolume, u"300"), Menu({u"Test"}),
                 [&] {
                     const RecordedSpeech& test = *provider_.testRecord;
                     ASSERT_EQ(test.texts.size(), 1u);
                     EXPECT_EQ(test.texts[0], kEnglishSampleText);
                     EXPECT_EQ(test.voices, std::vector<std::string>{"English (America)"});
                     EXPECT_EQ(test.rates, std::vector<std::int32_t>{c.spoken});
                     EXPECT_EQ(test.volumes, std::vector<std::int32_t>{44});
                     // The wait ended when the sample had been said; the reader's engine was not used.
                     EXPECT_TRUE(test.unfinished.empty());
                     EXPECT_TRUE(provider_.record->texts.empty());
                 },
                 Menu({u"Test"}),
                 // The same voice is not set again.
                 [&] { EXPECT_EQ(provider_.testRecord->voices.size(), 1u); },
                 Ok(), [&] {
                     // Ok stores the cut numbers as well, so the settings hold 44 and not the 300
                     // that was typed.
                     EXPECT_EQ(Current().rate, c.spoken);
                     EXPECT_EQ(Current().volume, 44);
                 }});
    }
}

// Volume is read first. "loud" makes it 0 and ends the reading there, so the typed rate 7 and
// pitch 5 are dropped and the configured 2 and 1 stay in force.
TEST_F(VoiceDialog, LettersInVolumeGiveZeroWithABeepAndTheNumbersAfterItAreNotTaken) {
    int beeps = 0;
    RunWith({"UseTTS=1", "Voice=English (America)", "Rate=2", "Pitch=1"},
            {Open(), Type(r::kVoiceVolume, u"loud"), Type(r::kVoiceRate, u"7"), Type(r::kVoicePitch, u"5"),
             [&] { beeps = device_.BeepCount(); }, Menu({u"Test"}),
             [&] {
                 // The field without a number takes the focus, with a beep; Test goes on with 0.
                 EXPECT_EQ(device_.BeepCount(), beeps + 1);
                 EXPECT_TRUE(Dialog().ControlById(r::kVoiceVolume)->HasFocus());
                 EXPECT_EQ(provider_.testRecord->volumes, std::vector<std::int32_t>{0});
                 EXPECT_EQ(provider_.testRecord->rates, std::vector<std::int32_t>{2});
                 // Ok reads the fields again and meets the same bad volume, so one more beep is
                 // expected, counted from here. It still closes the dialog and stores the values.
                 beeps = device_.BeepCount();
             },
             Ok(), [&] {
                 EXPECT_EQ(device_.BeepCount(), beeps + 1);
                 EXPECT_EQ(Current().volume, 0);
                 EXPECT_EQ(Current().rate, 2);
                 EXPECT_EQ(Current().pitch, 1);
                 EXPECT_TRUE(Current().useSpeech);
             }});
}

TEST_F(VoiceDialog, ChangingOnlyTheRateSetsTheNumbersButNotTheVoice) {
    RunWith({"UseTTS=1", "Voice=English (America)"}, {Open(), Type(r::kVoiceRate, u"4"), Ok(), [&] {
        const RecordedSpeech& reader = *provider_.record;
        EXPECT_EQ(reader.voices.size(), 1u);  // the one of the start-up
        EXPECT_EQ(reader.rates.back(), 4);
        // Two of each: one from the start-up and one from Ok, which sends pitch and volume along
        // with the rate although only the rate was changed.
        EXPECT_EQ(reader.pitches.size(), 2u);
        EXPECT_EQ(reader.volumes.size(), 2u);
        EXPECT_EQ(Current().rate, 4);
    }, Open(), Select(u"Welsh"), Ok(), [&] {
        EXPECT_EQ(provider_.record->voices.back(), "Welsh");
        EXPECT_EQ(Current().voice, "Welsh");
    }});
}

TEST_F(VoiceDialog, SwitchingSpeechOffReleasesTheEngineAndOnMakesANewOne) {
    RunWith({"UseTTS=1", "Voice=English (America)"},
            {Open(), ClickEnable(), Ok(),
             [&] {
                 EXPECT_EQ(Window().Engine(), nullptr);
                 EXPECT_FALSE(Current().useSpeech);
                 // The voice outlives the engine: switching speech off clears useSpeech but keeps
                 // the name.
                 EXPECT_EQ(Current().voice, "English (America)");
             },
             Open(), ClickEnable(), Select(u"Russian"), Ok(), [&] {
                 EXPECT_NE(Window().Engine(), nullptr);
                 EXPECT_TRUE(Current().useSpeech);
                 EXPECT_EQ(Current().voice, "Russian");
                 // The new engine (recorded as a test's, being the second made) was bound fully.
                 const RecordedSpeech& made = *provider_.testRecord;
                 EXPECT_EQ(made.voices, std::vector<std::string>{"Russian"});
                 EXPECT_EQ(made.interest, kAllSpeechEvents);
                 // Its notification reaches a live window (a post to none is dropped).
                 ASSERT_TRUE(made.notify);
                 // The notification does no work on the spot; it posts one message to the loop,
                 // which shows as a queue longer by one.
                 const std::size_t pending = System().Loop().PendingMessages();
                 made.notify();
                 EXPECT_EQ(System().Loop().PendingMessages(), pending + 1);
             }});
}

TEST_F(VoiceDialog, AnEngineThatCannotBeMadeIsToldAndNothingIsStored) {
    std::string message;
    // The failure is switched on only after the dialog is open and filled in, so that it strikes
    // when Ok asks for an engine. It is set through a pointer and so reaches the provider the
    // window already has.
    RunWith({"UseTTS=0", "Rate=3"},
            {Open(), ClickEnable(), Type(r::kVoiceRate, u"9"), [&] { *provider_.failCreate = true; }, Ok(),
             [&] {
                 const auto box = System().Automation().Describe().messageBox;
                 ASSERT_TRUE(box.has_value());
                 // The text is copied before the key press closes the box, for the check in the
                 // next step.
                 message = platform::ToUtf8(box->text);
                 device_.PushKey(platform::kKeyAction);
             },
             [&] {
                 EXPECT_EQ(message, kCantCreateEngineMessage);
                 EXPECT_FALSE(Current().useSpeech);
                 // The typed 9 was a valid rate, but a failed engine stops the whole store, so the
                 // configured 3 and the empty voice remain.
                 EXPECT_EQ(Current().rate, 3);
                 EXPECT_EQ(Current().voice, "");
             }});
}

TEST_F(VoiceDialog, WithoutVoicesTheCheckBoxCannotStayChecked) {
    // Has to come before RunWith, which passes the provider to the window. With nothing to choose
    // from, the click does not leave the box checked, and Ok then keeps speech off.
    provider_.voices.clear();
    RunWith({"UseTTS=0"}, {Open(), ClickEnable(), [&] {
        EXPECT_FALSE(Dialog().IsChecked(r::kVoiceEnable));
        for (const int id : kSpeechControls) EXPECT_FALSE(Enabled(id)) << id;
    }, Ok(), [&] { EXPECT_FALSE(Current().useSpeech); }});
}

TEST_F(VoiceDialog, TheCommandStopsSpeechAndCancelStillLaysThePageOutAgain) {
    int paints = 0;
    RunWith({"UseTTS=1", "Voice=English (America)"},
            {Command(r::kCmdSpeak), [&] { paints = Window().View().fullPaints; }, Open(),
             [&] { EXPECT_EQ(provider_.record->stops, 1); }, Press(platform::kKeyBack), [&] {
                 EXPECT_EQ(System().Input().ActiveWindow(), &Window());
                 EXPECT_GT(Window().View().fullPaints, paints);
                 EXPECT_TRUE(Current().useSpeech);
             }});
}

TEST_F(VoiceDialog, TestOverBrokenVoiceDataSaysTheEngineStoppedAndTheDialogGoesOn) {
    testing::VoiceDataCopy data;
    data.Scramble("ru_dict");
    data.Scramble("en_dict");
    platform::SpeechEngineOptions options;
    options.dataPath = data.Path();
    std::string shown;
    // Written and run without RunWith, because that would install the recording provider, and this
    // test needs real espeak-ng engines reading the scrambled dictionaries.
    WriteConfig({"File=" + CopySample("english.txt"), "UseTTS=1", "Voice=Russian", "Rate=2"});
    Run({Open(), Menu({u"Test"}),
         [&] {
             // The screen is dumped while the message box is up, before the key press that closes
             // it; the text is searched for after the run.
             shown = Dump();
             device_.PushKey(platform::kKeyAction);
         },
         [&] {
             // The box has gone and the dialog is still there, for another voice or another try.
             EXPECT_EQ(Dump().find("messagebox"), std::string::npos);
             EXPECT_EQ(Dialog().Values().voice, "Russian");
         },
         Ok(),
         [&] {
             // The failed Test changes nothing the user chose: Ok still keeps speech on, with the
             // same voice and rate.
             EXPECT_TRUE(Current().useSpeech);
             EXPECT_EQ(Current().voice, "Russian");
             EXPECT_EQ(Current().rate, 2);
         }},
        [&](ReaderWindow& window) {
            window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(device_.Audio(), options));
        });
    // DumpQuoted puts the message in the quoted form the dump uses, so that the two can be matched
    // as plain text.
    EXPECT_NE(shown.find("text=" + platform::DumpQuoted(kSpeechEngineStoppedMessage)), std::string::npos) << shown;
}

}  // namespace
}  // namespace quillo::testing
