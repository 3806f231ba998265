// The reader speaking its interface: every dialog told by its caption and the controls its focus
// reaches, menus, message boxes, the browser's rows, the keys, the check box, the lock; with the
// real engine, a fast run of keys heard as its last item only, and the book's reading held around
// a menu.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/system/Unicode.h"
#include "platform/synthesis/EspeakProvider.h"
#include "platform/ui/Dialog.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/testing/BookTexts.h"
#include "voicing/InterfaceWords.h"

namespace quillo::testing {
namespace {

namespace r = resources;

class SelfVoicingTest : public ReaderTest {
protected:
    // The reader with a book open and the interface speaking (unless `on` is false).
    void Configure(bool on = true, std::vector<std::string> more = {}) {
        const std::string book = WriteBook("book.txt", testing::Sentences(200));
        std::vector<std::string> lines = {"File=" + book, "MRU=" + book};
        if (on) lines.push_back("SpeakInterface=1");
        lines.insert(lines.end(), more.begin(), more.end());
        WriteConfig(lines);
    }

    // What the dump tells the interface said last, as the dump writes it.
    std::string Said() {
        const std::string dump = Dump();
        const std::string key = "  state said=";
        const std::size_t at = dump.find(key);
        if (at == std::string::npos) return "(no said line)";
        const std::size_t end = dump.find('\n', at);
        return dump.substr(at + key.size(), end - at - key.size());
    }
    static std::string Quoted(const std::u16string& words) { return platform::DumpQuoted(platform::Utf16ToUtf8(words)); }
    static std::string Quoted(const char* words) { return platform::DumpQuoted(words); }

    Step ExpectSaid(std::string words) {
        return [this, words] { EXPECT_EQ(Said(), Quoted(words.c_str())); };
    }
    // The page the status bar shows ("3/11"), in words: "Page 3 of 11"; not the first page when
    // the reader jumped.
    Step ExpectPageSaid(bool jumped) {
        return [this, jumped] {
            const std::string dump = Dump();
            const std::size_t status = dump.find("state status=");
            const std::size_t slash = dump.find('/', status);
            ASSERT_NE(slash, std::string::npos);
            std::size_t begin = slash;
            while (begin > 0 && std::isdigit(static_cast<unsigned char>(dump[begin - 1]))) --begin;
            std::size_t end = slash + 1;
            while (std::isdigit(static_cast<unsigned char>(dump[end]))) ++end;
            const std::string page = dump.substr(begin, slash - begin);
            EXPECT_EQ(Said(), Quoted(("Page " + page + " of " + dump.substr(slash + 1, end - slash - 1)).c_str()));
            EXPECT_EQ(page != "1", jumped) << page;
        };
    }

    platform::WindowModel TopWindow() { return System().Automation().Describe().windows.back(); }

    // The real engine for the book and the interface, on the headless clock.
    void UseRealEngine(ReaderWindow& window) {
        window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(device_.Audio()));
        device_.NullAudio().SetKeepSamples(true);
    }
    static bool Speaks(SpeechEngine* engine) {
        std::int32_t speaking = 0;
        return engine && engine->IsSpeaking(speaking) >= 0 && speaking == 1;
    }
    // Lets the clock run until the interface has said its words (waiting for the synthesizer
    // in real time while it has made nothing yet).
    Step UntilInterfaceDone() {
        return [this] {
            for (int i = 0; i < 20000 && Speaks(Window().InterfaceEngine()); ++i) {
                if (device_.NullAudio().Pending() == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                device_.AdvanceClock(10);
            }
            EXPECT_FALSE(Speaks(Window().InterfaceEngine())) << "the interface never finished";
        };
    }
    std::size_t Heard() { return device_.NullAudio().Kept().size(); }

    platform::Dialog& ActiveDialog() { return *static_cast<platform::Dialog*>(System().Input().ActiveWindow()); }
    // Types into an edit of the dialog in front what a user would, over what it held.
    Step Enter(int id, std::u16string text) {
        return [this, id, text] { ActiveDialog().SetCellText(id, text); };
    }

    // Rounds of the clock in which the book is read aloud until its voice has passed the offset:
    // each round is a step of its own, so the reader handles the engine's news in between.
    std::vector<Step> ReadUntilWord(std::int32_t offset) {
        std::vector<Step> rounds;
        for (int i = 0; i < 10000; ++i) {
            rounds.push_back([this, offset] {
                if (Window().View().speech.spokenWord.start >= offset) return;
                if (device_.NullAudio().Pending() == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return;
                }
                device_.AdvanceClock(20);
            });
        }
        return rounds;
    }
};

// Each dialog of the reader, opened by its command: the caption and the focused control are
// said first, then every Down says the control the focus moved to, or the value of the one that
// kept it (a list whose row moved). No dialog has words of its own: they come from its controls.
TEST_F(SelfVoicingTest, EveryDialogSaysItsCaptionThenEachControlTheFocusReaches) {
    const int dialogs[] = {r::kCmdFindStart, r::kCmdGoToPage,    r::kCmdAllBookmarks, r::kCmdVoice,
                           r::kCmdFont,      r::kCmdColors,      r::kCmdKeys,         r::kCmdTextParams,
                           r::kCmdStatusParams, r::kCmdConvert,  r::kCmdAbout,        r::kCmdOpen,
                           r::kCmdSaveAudio};
    for (const int command : dialogs) {
        SCOPED_TRACE("command " + std::to_string(command));
        Configure();
        platform::WindowModel before;
        int focusMoves = 0;
        std::vector<Step> steps = {Command(r::kCmdAddBookmark), Command(command), [&] {
            before = TopWindow();
            ASSERT_EQ(before.kind, "dialog");
            EXPECT_EQ(Said(), Quoted(DialogWords(before)));
            EXPECT_EQ(Said().rfind("\"" + platform::Utf16ToUtf8(before.title), 0), 0u) << "the caption comes first";
        }};
        for (int i = 0; i < 8; ++i) {
            steps.push_back(Press(platform::kKeyDown));
            steps.push_back([&] {
                const platform::WindowModel now = TopWindow();
                ASSERT_EQ(now.kind, "dialog");
                const std::size_t was = FocusedControl(before.controls);
                const std::size_t is = FocusedControl(now.controls);
                if (is != was && is < now.controls.size()) {
                    ++focusMoves;
                    EXPECT_EQ(Said(), Quoted(ControlWords(now.controls, is)));
                } else if (is < now.controls.size() && now.controls[is].value != before.controls[is].value) {
                    EXPECT_EQ(Said(), Quoted(ValueWords(now.controls[is])));
                }
                before = now;
            });
        }
        steps.push_back(Press(platform::kKeyBack));
        Run(steps);
        // A dialog with more than one control to go to is walked through.
        int focusable = 0;
        for (const platform::ControlModel& c : before.controls) focusable += c.kind == "edit" || c.kind == "list" || c.kind == "checkbox";
        if (focusable > 1) {
            EXPECT_GT(focusMoves, 0);
        }
    }
}

TEST_F(SelfVoicingTest, TheVoiceDialogSaysLabelsKindsAndValuesAsItsControlsShow) {
    Configure(true, {"Volume=7"});
    Run({Command(r::kCmdVoice), ExpectSaid("Voice settings. Enable Text-To-Speech, check box, not checked"),
         [this] { ActiveDialog().FocusControl(r::kVoiceVolume); }, ExpectSaid("Volume, spin box, 7, unavailable"),
         [this] { ActiveDialog().FocusControl(r::kVoiceEnable); }, Press(platform::kKeyAction), ExpectSaid("checked"),
         [this] { ActiveDialog().FocusControl(r::kVoiceVolume); }, ExpectSaid("Volume, spin box, 7"),
         Press(platform::kKeyRight), ExpectSaid("8"), Press(platform::kKeyRight), Press(platform::kKeyRight),
         Press(platform::kKeyRight), ExpectSaid("0"), Press(platform::kKeyBack), ExpectSaid("Page 1 of 11")},
        [this](ReaderWindow& window) { window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(device_.Audio())); });
}

TEST_F(SelfVoicingTest, TheMenuSaysEachItemWithItsPlace) {
    Configure();
    Run({Press(platform::kKeySoftRight), ExpectSaid("Menu. Speech, submenu, 1 of 9"), Press(platform::kKeyDown),
         ExpectSaid("Navigation, submenu, 2 of 9"), Press(platform::kKeyRight), ExpectSaid("Next page, 1 of 2"),
         Press(platform::kKeyDown), ExpectSaid("Prev page, 2 of 2"), Press(platform::kKeyLeft),
         ExpectSaid("Navigation, submenu, 2 of 9"), Press(platform::kKeyUp), Press(platform::kKeyUp),
         ExpectSaid("Exit, 9 of 9"), Press(platform::kKeyBack)});
}

TEST_F(SelfVoicingTest, AMessageBoxSaysItsTextAndButtonsAndThePageFollowsAJump) {
    Configure();
    Run({Command(r::kCmdFindStart), Enter(r::kFindText, u"zzzz"), Press(platform::kKeyAction),
         ExpectSaid("Search string \"zzzz\" not found. OK button"), Press(platform::kKeyAction),
         ExpectPageSaid(false), Command(r::kCmdGoToPage), Enter(r::kGoToPageNumber, u"5"),
         Press(platform::kKeyAction), ExpectPageSaid(true), Command(r::kCmdGoToPage),
         Enter(r::kGoToPageNumber, u"1"), Press(platform::kKeyAction), ExpectPageSaid(false),
         Command(r::kCmdFindStart), Enter(r::kFindText, u"number 150"), Press(platform::kKeyAction),
         ExpectPageSaid(true)});
}

TEST_F(SelfVoicingTest, AQuestionSaysItsButtonsAndTheOneMovedTo) {
    Configure();
    WriteBook("page.html", "<html><body><p>Hello.</p></body></html>");
    Run({Command(r::kCmdOpen), Press(platform::kKeyDown), ExpectSaid("book page.html"), Press(platform::kKeyAction),
         ExpectSaid("This is an HTML book. Convert it to text and open that? Yes, No buttons"),
         Press(platform::kKeyRight), ExpectSaid("No button"), Press(platform::kKeyLeft), ExpectSaid("Yes button"),
         Press(platform::kKeyRight), Press(platform::kKeyAction)});
}

TEST_F(SelfVoicingTest, TheBrowserSaysFolderAndBookRows) {
    Configure();
    std::filesystem::create_directory(HomeFile("sub"));
    WriteBook("a.txt", "A short book.");
    std::set<std::string> said;
    std::vector<Step> steps = {Command(r::kCmdOpen)};
    // The browser opens on the book; down to the last row, then up to the first.
    for (int i = 0; i < 10; ++i) {
        steps.push_back(Press(i < 2 ? platform::kKeyDown : platform::kKeyUp));
        steps.push_back([&] { said.insert(Said()); });
    }
    steps.push_back(Press(platform::kKeyBack));
    Run(steps);
    std::string all;
    for (const std::string& words : said) all += words + " ";
    EXPECT_TRUE(said.count(Quoted("folder sub"))) << "the folder's row: " << all;
    EXPECT_TRUE(said.count(Quoted("book a.txt"))) << "a book's row";
    EXPECT_TRUE(said.count(Quoted("file quillo.cfg"))) << "another file's row";
}

TEST_F(SelfVoicingTest, TheKeysTurnItOnAndOffSayTheStatusAndRepeat) {
    Configure(false);
    Run({Press(platform::kKeySoftRight), ExpectSaid(""), Press(platform::kKeyBack),
         [this] {
             platform::LocalTime time;
             time.hour = 9;
             time.minute = 5;
             device_.SetLocalTime(time);
         }, Press(platform::kKeyCtrlAltW),
         [this] {
             EXPECT_EQ(Said().rfind("\"Page 1 of 11, ", 0), 0u) << Said();
             EXPECT_NE(Said().find(" percent, 09:05"), std::string::npos) << Said();
         },
         Press(platform::kKeyCtrlAltS), ExpectSaid("Speak menus and dialogs, on"), Press(platform::kKeySoftRight),
         ExpectSaid("Menu. Speech, submenu, 1 of 9"), Press(platform::kKeyBack), Press(platform::kKeyCtrlAltR),
         ExpectSaid("Menu. Speech, submenu, 1 of 9"), Press(platform::kKeyCtrlAltS),
         ExpectSaid("Speak menus and dialogs, off"), Press(platform::kKeySoftRight),
         ExpectSaid("Speak menus and dialogs, off"), Press(platform::kKeyBack), Press(platform::kKeyCtrlAltS)});
    EXPECT_NE(ConfigText().find("SpeakInterface=1\r\n"), std::string::npos) << ConfigText();
}

TEST_F(SelfVoicingTest, TheVoiceDialogsCheckBoxTurnsItOn) {
    Configure(false);
    Run({Command(r::kCmdVoice),
         [this] {
             auto* dialog = static_cast<platform::Dialog*>(System().Input().ActiveWindow());
             EXPECT_FALSE(dialog->IsChecked(r::kVoiceSpeakInterface));
             dialog->FocusControl(r::kVoiceSpeakInterface);
         },
         Press(platform::kKeyAction), Press(platform::kKeySoftLeft), Press(platform::kKeySoftRight),
         ExpectSaid("Menu. Speech, submenu, 1 of 9"), Press(platform::kKeyBack)});
    EXPECT_NE(ConfigText().find("SpeakInterface=1\r\n"), std::string::npos) << ConfigText();
}

TEST_F(SelfVoicingTest, TheLockIsTold) {
    Configure();
    Run({[this] { System().Input().Lock(); }, ExpectSaid("locked"), Press(platform::kKeySoftLeft),
         Press(platform::kKeySoftRight), ExpectSaid("unlocked")});
}

// Five Down keys at once in the menu: only the item the last one reached is heard, exactly as
// long as the same words said again alone.
TEST_F(SelfVoicingTest, AFastRunOfDownKeysSaysOnlyTheLastItem) {
    Configure();
    std::size_t start = 0;
    std::size_t afterRun = 0;
    Run({Press(platform::kKeySoftRight), UntilInterfaceDone(), [&] {
             start = Heard();
             for (int i = 0; i < 5; ++i) device_.PushKey(platform::kKeyDown);
         },
         UntilInterfaceDone(), ExpectSaid("Settings, submenu, 6 of 9"), [&] { afterRun = Heard(); },
         Press(platform::kKeyCtrlAltR), UntilInterfaceDone(),
         [&] {
             const std::size_t run = afterRun - start;
             const std::size_t alone = Heard() - afterRun;
             ASSERT_GT(alone, 4000u) << "the words were heard";
             EXPECT_NEAR(static_cast<double>(run), static_cast<double>(alone), alone * 0.05);
         },
         Press(platform::kKeyBack)},
        [this](ReaderWindow& window) { UseRealEngine(window); });
}

// The book read aloud stops where it is while the menu speaks, and reads on from that word once
// the menu has closed; a command that stops speech leaves it stopped.
TEST_F(SelfVoicingTest, BookSpeechIsHeldAroundTheMenuAndGoesOnFromTheSameWord) {
    Configure(true, {"UseTTS=1", "Voice=English (America)"});
    std::int32_t heldAt = -1;
    std::vector<Step> steps = {Command(r::kCmdSpeak)};
    for (Step& round : ReadUntilWord(100)) steps.push_back(std::move(round));
    const std::vector<Step> after = {
         [&] {
             heldAt = Window().View().speech.spokenWord.start;
             ASSERT_GE(heldAt, 100);
         },
         Press(platform::kKeySoftRight),
         [&] {
             EXPECT_EQ(Window().SpeechStateName(), std::string("idle")) << "the book is held";
             EXPECT_EQ(Said(), Quoted("Menu. Speech, submenu, 1 of 9"));
         },
         UntilInterfaceDone(),
         [&] { EXPECT_EQ(Window().SpeechStateName(), std::string("idle")) << "still held while the menu is open"; },
         Press(platform::kKeyBack),
         [&] {
             EXPECT_EQ(Window().SpeechStateName(), std::string("speaking"));
             EXPECT_EQ(Window().View().speech.cursor.speakPosition, heldAt) << "read on from the held word";
         },
         // Paused speech held around the menu comes back paused, at the same word.
         Command(r::kCmdPause), Press(platform::kKeySoftRight),
         [&] { EXPECT_EQ(Window().SpeechStateName(), std::string("idle")) << "held"; }, UntilInterfaceDone(),
         Press(platform::kKeyBack),
         [&] {
             EXPECT_EQ(Window().SpeechStateName(), std::string("paused"));
             EXPECT_EQ(Window().View().speech.cursor.speakPosition, heldAt);
         },
         Command(r::kCmdSpeak), Press(platform::kKeySoftRight), UntilInterfaceDone(), Menu({u"Book", u"Go to page"}),
         [&] { EXPECT_EQ(Said().rfind("\"Go to page.", 0), 0u) << Said(); }, Press(platform::kKeyBack),
         UntilInterfaceDone(),
         [&] { EXPECT_EQ(Window().SpeechStateName(), std::string("idle")) << "Go to page stopped the book"; }};
    steps.insert(steps.end(), after.begin(), after.end());
    Run(steps, [this](ReaderWindow& window) { UseRealEngine(window); });
}

// The speech commands chosen in the menu that holds the book: Speak reads on from the held word
// (not from the page's start), Pause leaves it paused there, Stop leaves it stopped.
TEST_F(SelfVoicingTest, ASpeechCommandChosenWhileTheBookIsHeldActsOnTheHeldPlace) {
    const struct {
        const char16_t* item;
        const char* state;
    } cases[] = {{u"Speak", "speaking"}, {u"Pause", "paused"}, {u"Stop", "idle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.item));
        Configure(true, {"UseTTS=1", "Voice=English (America)"});
        std::int32_t heldAt = -1;
        std::vector<Step> steps = {Command(r::kCmdSpeak)};
        for (Step& round : ReadUntilWord(60)) steps.push_back(std::move(round));
        const std::vector<Step> after = {
            [&] { heldAt = Window().View().speech.spokenWord.start; }, Press(platform::kKeySoftRight),
            UntilInterfaceDone(), Menu({u"Speech", c.item}),
            [&] {
                EXPECT_EQ(Window().SpeechStateName(), std::string(c.state));
                if (std::string(c.state) != "idle") {
                    EXPECT_EQ(Window().View().speech.cursor.speakPosition, heldAt);
                }
            }};
        steps.insert(steps.end(), after.begin(), after.end());
        Run(steps, [this](ReaderWindow& window) { UseRealEngine(window); });
        EXPECT_GE(heldAt, 60);
    }
}

}  // namespace
}  // namespace quillo::testing
