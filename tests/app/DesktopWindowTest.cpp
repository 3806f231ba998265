// The reader in a desktop window: the window may be resized (the page is laid out again from the
// same start, in every orientation and in full-screen mode), its size is kept in "WindowSize", the
// desktop's paging keys and the wheel turn pages (through the SDL key mapping, no display needed),
// F11 and Escape switch full-screen mode, and the desktop shows the book's name and the icon.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/DesktopKeys.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/system/Unicode.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/TaskBar.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::Rect;

class DesktopWindow : public ReaderTest {
protected:
    void SetUp() override { book_ = CopySample("russian-cp1251.txt"); }
    // A page well inside the book, so that both turns have somewhere to go.
    void WriteState(int page) { WriteBytes(book_ + ".trc", "Page=" + std::to_string(page) + "\r\n"); }
    std::int32_t PageStart() { return Window().View().page.pageStart; }
    std::int32_t LinesShown() {
        return std::min<std::int32_t>(Window().Geometry().linesPerPage,
                                      static_cast<std::int32_t>(Window().View().page.layout.lines.size()));
    }
    // A key as the desktop window would deliver it.
    Step PressSdl(SDL_Keycode key) {
        const std::optional<int> deviceKey = platform::DeviceKeyFor(key, 0);
        EXPECT_TRUE(deviceKey.has_value()) << SDL_GetKeyName(key);
        return Press(deviceKey.value_or(0));
    }
    Step TurnWheel(int y) {
        const std::optional<int> deviceKey = platform::DeviceKeyForWheel(y, false);
        EXPECT_TRUE(deviceKey.has_value());
        return Press(deviceKey.value_or(0));
    }
    std::string book_;
};

TEST_F(DesktopWindow, AResizeLaysThePageOutAgainFromItsStartInEveryOrientationAndInFullScreen) {
    struct Case {
        int orientation;
        bool fullScreen;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {0, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) + (c.fullScreen ? ", full screen" : ""));
        WriteState(613);
        WriteConfig({"File=" + book_, "TextOrientation=" + std::to_string(c.orientation)});
        std::int32_t start = 0;
        std::int32_t lines = 0;
        std::int32_t length = 0;
        int paints = 0;
        std::vector<Step> steps;
        if (c.fullScreen) steps.push_back(Command(r::kCmdFullScreen));
        steps.push_back([&] {
            start = PageStart();
            lines = LinesShown();
            length = Window().View().page.pageLength;
            paints = Window().View().fullPaints;
            ASSERT_EQ(start, 613);
            ASSERT_EQ(Window().View().fullScreen, c.fullScreen);
            // The user drags the window larger, mostly taller.
            device_.PushResize(600, 900);
        });
        steps.push_back([&] {
            EXPECT_EQ(device_.Screen().Width(), 600);
            EXPECT_EQ(device_.Screen().Height(), 900);
            EXPECT_EQ(PageStart(), start);
            EXPECT_GT(Window().View().fullPaints, paints);
            if (c.orientation % 2 == 0) {
                EXPECT_GT(LinesShown(), lines);  // taller: more lines
            } else {
                EXPECT_GT(Window().Geometry().lineWidth, 0);
            }
            EXPECT_GT(Window().View().page.pageLength, length);  // and more of the book on the page
            const Rect expected = c.fullScreen ? Rect{0, 0, 600, 900} : Rect{0, 26, 600, 874};
            EXPECT_EQ(Window().ScreenRect(), expected);
            EXPECT_EQ(Window().View().rects.screenRect, (Rect{0, 0, 600, 900}));
            const Rect bar = c.fullScreen ? Rect{0, 900, 600, 926} : Rect{0, 874, 600, 900};
            EXPECT_EQ(Window().View().menuBar->ScreenRect(), bar);
            EXPECT_EQ(System().Shell().GetTaskBar().ScreenRect(), (Rect{0, 0, 600, 26}));
            EXPECT_EQ(System().Shell().GetTaskBar().IsVisible(), !c.fullScreen);
            lines = LinesShown();
            device_.PushResize(480, 640);
        });
        steps.push_back([&] {
            // Back to the first size, the page is the one it was.
            EXPECT_EQ(PageStart(), start);
            EXPECT_EQ(Window().View().page.pageLength, length);
            if (c.orientation % 2 == 0) {
                EXPECT_LT(LinesShown(), lines);
            }
        });
        if (c.fullScreen) {
            // Leaving full-screen mode returns to the normal rectangles of the new screen.
            steps.push_back(Command(r::kCmdFullScreen));
            steps.push_back([&] { EXPECT_EQ(Window().ScreenRect(), (Rect{0, 26, 480, 614})); });
        }
        Run(std::move(steps));
    }
}

TEST_F(DesktopWindow, AnOpenDialogFollowsTheScreenAndTheSizeIsKeptForTheNextStart) {
    WriteConfig({"File=" + book_});
    Run({Command(r::kCmdAbout),
         [&] { device_.PushResize(700, 500); },
         [&] {
             platform::Window* about = System().Input().ActiveWindow();
             ASSERT_NE(about, &Window());
             EXPECT_EQ(about->ScreenRect(), (Rect{0, 26, 700, 474}));
             EXPECT_EQ(System().Shell().MenuBarOf(*about)->ScreenRect(), (Rect{0, 474, 700, 500}));
             // The reader below was laid out for the new screen too.
             EXPECT_EQ(Window().ScreenRect(), (Rect{0, 26, 700, 474}));
         },
         Press(platform::kKeyBack)});
    EXPECT_NE(ConfigText().find("WindowSize=700x500\r\n"), std::string::npos) << ConfigText();

    // The next start, on a screen of the first size, asks for that size again.
    ASSERT_TRUE(device_.ResizeScreen(480, 640));
    Run({[&] {
        EXPECT_EQ(device_.Screen().Width(), 700);
        EXPECT_EQ(device_.Screen().Height(), 500);
        EXPECT_EQ(Window().ScreenRect(), (Rect{0, 26, 700, 474}));
    }});
}

TEST_F(DesktopWindow, ABadWindowSizeIsIgnored) {
    for (const char* value : {"0x0", "abc", "99999x5", "100x100"}) {
        SCOPED_TRACE(value);
        WriteConfig({"File=" + book_, std::string("WindowSize=") + value});
        Run({[&] {
            EXPECT_EQ(device_.Screen().Width(), 480);
            EXPECT_EQ(device_.Screen().Height(), 640);
            EXPECT_EQ(Window().ScreenRect(), (Rect{0, 26, 480, 614}));
        }});
        EXPECT_NE(ConfigText().find("WindowSize=480x640\r\n"), std::string::npos) << ConfigText();
    }
}

TEST_F(DesktopWindow, AFixedScreenKeepsItsSizeWhateverTheConfigurationSays) {
    WriteConfig({"File=" + book_, "WindowSize=800x600"});
    device_.SetScreenFixed(true);
    Run({[&] { EXPECT_EQ(device_.Screen().Width(), 480); }});
    // What is kept is the size the reader really had.
    EXPECT_NE(ConfigText().find("WindowSize=480x640\r\n"), std::string::npos) << ConfigText();
}

TEST_F(DesktopWindow, TheDesktopPagingKeysAndTheWheelTurnPages) {
    struct Case {
        const char* name;
        SDL_Keycode key;  // SDLK_UNKNOWN: the wheel
        int wheel;
        bool forward;
    };
    const Case cases[] = {
        {"Page Down", SDLK_PAGEDOWN, 0, true},  {"Space", SDLK_SPACE, 0, true},
        {"Right", SDLK_RIGHT, 0, true},         {"wheel down", SDLK_UNKNOWN, -1, true},
        {"Page Up", SDLK_PAGEUP, 0, false},     {"Backspace", SDLK_BACKSPACE, 0, false},
        {"Left", SDLK_LEFT, 0, false},          {"wheel up", SDLK_UNKNOWN, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteState(2000);
        WriteConfig({"File=" + book_});
        std::int32_t start = 0;
        std::int32_t length = 0;
        std::shared_ptr<CountingSpeechEngine::Counts> speech;
        Run({[&] {
                 start = PageStart();
                 length = Window().View().page.pageLength;
                 Window().Context().findCursor = 5;
             },
             c.key == SDLK_UNKNOWN ? TurnWheel(c.wheel) : PressSdl(c.key),
             [&] {
                 if (c.forward) {
                     EXPECT_EQ(PageStart(), start + length);
                 } else {
                     EXPECT_LT(PageStart(), start);
                 }
                 // As the commands do: the find cursor follows the page, speech was stopped.
                 EXPECT_EQ(Window().View().findCursor, PageStart());
                 EXPECT_GE(speech->stops, 1);
             }},
            [&](ReaderWindow& window) { speech = AttachCountingEngine(window); });
    }
}

TEST_F(DesktopWindow, PagingKeysDoNothingWhileAMenuOrADialogIsOpen) {
    WriteState(2000);
    WriteConfig({"File=" + book_});
    std::int32_t start = 0;
    Run({[&] { start = PageStart(); },
         Press(platform::kKeySoftRight),  // the menu opens
         [&] { ASSERT_NE(System().Menus().OpenMenu(), nullptr); },
         PressSdl(SDLK_PAGEDOWN),
         PressSdl(SDLK_SPACE),
         TurnWheel(-1),
         [&] {
             EXPECT_EQ(PageStart(), start);
             ASSERT_NE(System().Menus().OpenMenu(), nullptr);
         },
         Press(platform::kKeyBack),  // closes the menu
         Command(r::kCmdAbout),
         PressSdl(SDLK_PAGEDOWN),
         PressSdl(SDLK_PAGEUP),
         PressSdl(SDLK_F11),
         [&] {
             EXPECT_NE(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(PageStart(), start);
             EXPECT_FALSE(Window().View().fullScreen);
         },
         Press(platform::kKeyBack),
         PressSdl(SDLK_PAGEDOWN),
         [&] { EXPECT_GT(PageStart(), start); }});
}

TEST_F(DesktopWindow, ABindingWinsOverTheDesktopMeaningOfLeftAndRight) {
    WriteState(2000);
    // Left (the 15th key) runs "Full-screen"; Right keeps turning the page.
    std::string buttons;
    for (int i = 0; i < 17; ++i) buttons += i == 14 ? "Full-screen," : "None,";
    WriteConfig({"File=" + book_, "Buttons=" + buttons});
    std::int32_t start = 0;
    Run({[&] { start = PageStart(); },
         PressSdl(SDLK_LEFT),
         [&] {
             EXPECT_EQ(PageStart(), start);
             EXPECT_TRUE(Window().View().fullScreen);
         },
         PressSdl(SDLK_RIGHT),
         [&] { EXPECT_GT(PageStart(), start); }});

    KeyMap keyMap = MakeDefaultKeyMap();
    keyMap[14].actionName = u"Full-screen";
    EXPECT_FALSE(DesktopKeyCommand(platform::kKeyLeft, keyMap).has_value());
    EXPECT_EQ(DesktopKeyCommand(platform::kKeyRight, keyMap), r::kCmdNextPage);
    EXPECT_EQ(DesktopKeyCommand(platform::kKeyPageUp, keyMap), r::kCmdPrevPage);
    EXPECT_FALSE(DesktopKeyCommand(platform::kKeyUp, keyMap).has_value());
}

TEST_F(DesktopWindow, F11AndEscapeSwitchFullScreenModeAndTheDesktopWindowFollows) {
    WriteConfig({"File=" + book_});
    Run({PressSdl(SDLK_F11),
         [&] {
             EXPECT_TRUE(Window().View().fullScreen);
             EXPECT_TRUE(device_.IsDesktopFullScreen());
         },
         PressSdl(SDLK_F11),
         [&] {
             EXPECT_FALSE(Window().View().fullScreen);
             EXPECT_FALSE(device_.IsDesktopFullScreen());
         },
         PressSdl(SDLK_F11),
         PressSdl(SDLK_ESCAPE),
         [&] {
             // Escape only left full-screen mode; the reader still runs.
             EXPECT_FALSE(Window().View().fullScreen);
             EXPECT_FALSE(device_.IsDesktopFullScreen());
             EXPECT_FALSE(Window().HasEnded());
         }});
}

TEST_F(DesktopWindow, EscapeOnThePageOfTheDesktopReaderNeverEndsIt) {
    struct Case {
        const char* name;
        bool desktop;     // the desktop program's reader, or the device's (quillo-script)
        bool fullScreen;  // Escape pressed in full-screen mode
        bool ends;  // the reader ended at the key, with the cancel's 2
        bool fullScreenAfter;
    };
    const Case cases[] = {
        {"desktop, normal window: nothing happens", true, false, false, false},
        {"desktop, full screen: only leaves the mode", true, true, false, false},
        {"device, normal window: Back ends the reader", false, false, true, false},
        {"device, full screen: Back leaves the mode", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteConfig({"File=" + book_});
        bool ended = false, fullScreenAfter = true;
        std::vector<Step> steps;
        if (c.fullScreen) steps.push_back(PressSdl(SDLK_F11));
        steps.push_back(PressSdl(SDLK_ESCAPE));
        if (!c.ends) {
            steps.push_back([&] {
                ended = Window().HasEnded();
                fullScreenAfter = Window().View().fullScreen;
            });
            // Menus and dialogs still close with Escape, and the window's close button ends the
            // reader as before.
            steps.push_back(Menu({u"About"}));
            steps.push_back(PressSdl(SDLK_ESCAPE));
            steps.push_back([&] { EXPECT_EQ(System().Input().ActiveWindow(), &Window()); });
        }
        const int result = Run(steps, [&](ReaderWindow& window) { window.SetBackKeyEndsReader(!c.desktop); });
        if (c.ends) {
            // The reader ended at the key, before it was asked to close.
            EXPECT_EQ(ClosesSent(), 0);
        } else {
            EXPECT_FALSE(ended);
            EXPECT_EQ(fullScreenAfter, c.fullScreenAfter);
            EXPECT_GT(ClosesSent(), 0);
        }
        EXPECT_EQ(result, 2);
    }
}

TEST_F(DesktopWindow, TheDesktopShowsTheBookNameAndTheIcon) {
    Run({[&] {
        EXPECT_EQ(device_.Title(), u"Quillo");
        EXPECT_EQ(device_.Icon().Width(), 32);
        Window().OpenBook(platform::Utf8ToUtf16(book_));
        EXPECT_EQ(device_.Title(), u"russian-cp1251.txt \u2014 Quillo");
    }});
    EXPECT_EQ(DesktopTitle(u"Quillo"), u"Quillo");
    EXPECT_EQ(DesktopTitle(u"war.txt"), u"war.txt \u2014 Quillo");
}

}  // namespace
}  // namespace quillo::testing
