// The hardware keys through the real reader: what is registered, what a bound key runs, the keys
// inside menus and dialogs, full-screen mode around actions that open dialogs, names no action
// has, and the Lock action with its unlock gesture.
#include <gtest/gtest.h>

#include "app/HotKeys.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TaskBar.h"
#include "resources/ResourceIds.h"
#include "tests/app/KeyMapConfig.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKey0;
using platform::kKeyDown;
using platform::kKeySoftLeft;
using platform::kKeySoftRight;
using platform::kKeyUp;

// A window of the shell's that holds a key as a hot key and counts its presses.
class ShellWindow final : public platform::Window {
public:
    int presses = 0;

protected:
    // Counts the press and returns no result of its own, for hot keys and other messages alike.
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override {
        if (message.id == platform::kMsgHotKey) ++presses;
        return std::nullopt;
    }
};

// SetUp only copies the book. Each test calls Bind before Run, because the bindings reach the
// reader through the config it starts with.
class HotKeys : public ReaderTest {
protected:
    void SetUp() override { book_ = CopySample("russian-cp1251.txt"); }
    void Bind(const std::map<std::size_t, std::string>& bound) { WriteConfig({"File=" + book_, ButtonsLine(bound)}); }
    std::int32_t PageStart() { return Window().View().page.pageStart; }
    // Reads the lock state from the text dump, so it depends on the exact wording of that line.
    bool Locked() { return Dump().find("state locked=1") != std::string::npos; }
    std::string book_;
};

TEST_F(HotKeys, WithEveryKeyUnboundNoneIsTakenAndAKeyTheShellHoldsStaysWithIt) {
    Bind({});
    // Declared outside the steps so that it outlives Run, during which it holds a key and receives
    // messages.
    ShellWindow shell;
    Run({[&] {
             for (const KeyBinding& binding : MakeDefaultKeyMap()) {
                 const platform::Window* holder = System().Input().HotKeyHolder(0, binding.virtualKey);
                 // A key may be free or belong to the shell; the reader itself as holder is the
                 // failure looked for.
                 EXPECT_TRUE(holder == nullptr || holder == &shell) << binding.virtualKey;
             }
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0 + 2), &shell);
         },
         // The digits reach the page as plain keys: nothing of the reader runs.
         Press(kKey0 + 2), Press(kKey0 + 8), Press(platform::kKeyStar), Press(kKeyDown),
         [&] {
             EXPECT_EQ(PageStart(), 0);
             EXPECT_FALSE(Window().View().fullScreen);
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             // The key the shell registered went on going there.
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0 + 2), &shell);
             // The digit was pressed once, so one count shows the press was neither lost nor
             // delivered twice.
             EXPECT_EQ(shell.presses, 1);
         }},
        [&](ReaderWindow&) {
            // The window has to exist before it can register a hot key, hence the order of these
            // two calls.
            ASSERT_TRUE(System().CreateTopLevel(shell, nullptr, {0, 0, 1, 1}));
            ASSERT_TRUE(shell.RegisterHotKey(7, 0, kKey0 + 2));
        });
}

TEST_F(HotKeys, TheNavigationPadPagesAndInsideTheMenuMovesTheSelection) {
    Bind({{kUpKey, "Previous page"}, {kDownKey, "Next page"}});
    // Start of the second page, the reference for every later move: further down must exceed it,
    // and one page back must equal it.
    std::int32_t second = 0;
    Run({Press(kKeyDown),
         [&] {
             second = PageStart();
             EXPECT_GT(second, 0);
         },
         Press(kKeyDown),
         [&] { EXPECT_GT(PageStart(), second); },
         Press(kKeyUp),
         [&] { EXPECT_EQ(PageStart(), second); },
         Press(kKeySoftRight),
         [&] {
             ASSERT_NE(System().Menus().OpenMenu(), nullptr);
             EXPECT_EQ(System().Menus().OpenMenu()->Level(0).Selected(), 0);
             // While the menu is open the reader gives up its hold on Down; otherwise the press
             // would turn the page instead of moving the selection.
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKeyDown), nullptr);
         },
         Press(kKeyDown), Press(kKeyDown),
         [&] {
             ASSERT_NE(System().Menus().OpenMenu(), nullptr);
             // Two presses move the selection from 0 to 2, and the unchanged page start shows that
             // neither press also paged.
             EXPECT_EQ(System().Menus().OpenMenu()->Level(0).Selected(), 2);
             EXPECT_EQ(PageStart(), second);
         },
         Press(platform::kKeyBack),
         [&] { EXPECT_EQ(System().Menus().OpenMenu(), nullptr); },
         // Out of the menu the pad is the reader's again.
         Press(kKeyDown),
         [&] { EXPECT_GT(PageStart(), second); }});
}

TEST_F(HotKeys, InFullScreenAKeyThatOpensADialogLeavesTheModeBeforeTheDialogOpens) {
    // '*' full screen, '0' add bookmark, '1' open file, '2' find.
    Bind({{kStarKey, "Full-screen"}, {kDigit0, "Add bookmark"}, {kDigit0 + 1, "Open file"}, {kDigit0 + 2, "Find"}});
    int browsed = 0;
    // Starts as true so that the false expected later can only come from the browser call having
    // seen normal mode.
    bool fullScreenWhileBrowsing = true;
    Run({Press(platform::kKeyStar),
         [&] { EXPECT_TRUE(Window().View().fullScreen); },
         Press(kKey0),
         [&] { EXPECT_TRUE(Window().View().fullScreen); },
         Press(kKey0 + 1),
         [&] {
             EXPECT_EQ(browsed, 1);
             EXPECT_FALSE(fullScreenWhileBrowsing);
             EXPECT_FALSE(Window().View().fullScreen);
             // Leaving the mode must also bring the window back to its normal rectangle, not
             // merely clear the flag.
             EXPECT_EQ(Window().ScreenRect(), Window().View().rects.normalWindowRect);
         },
         Press(platform::kKeyStar),
         [&] { EXPECT_TRUE(Window().View().fullScreen); },
         Press(kKey0 + 2),
         [&] { EXPECT_FALSE(Window().View().fullScreen); }},
        [&](ReaderWindow& window) {
            // Stands in for the file dialog and records the mode at the moment of opening, which a
            // check after the key press could not tell. The empty result means no file was chosen,
            // so the book stays open.
            window.SetFileBrowser([&](const WideString&) {
                ++browsed;
                fullScreenWhileBrowsing = Window().View().fullScreen;
                return std::optional<WideString>();
            });
        });
}

TEST_F(HotKeys, AFullScreenKeyTogglesTheModeOnEachPress) {
    Bind({{kActionKey, "Full-screen"}});
    std::vector<bool> modes;
    std::vector<Step> steps;
    // Every press is followed by a step that records the mode, so four presses starting from
    // normal mode give on, off, on, off.
    for (int i = 0; i < 4; ++i) {
        steps.push_back(Press(platform::kKeyAction));
        steps.push_back([&] { modes.push_back(Window().View().fullScreen); });
    }
    Run(steps);
    EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HotKeys, ANameNoActionHasIsRegisteredButDoesNothing) {
    // Names are compared exactly: capitals count.
    Bind({{kDigit0 + 5, "Nonsense"}, {kDigit0 + 6, "next page"}, {kDigit0 + 7, "Next"}});
    int paints = 0;
    Run({[&] {
             // The name is not checked at registration: the reader takes the key even though
             // pressing it will run nothing.
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0 + 5), &Window());
             paints = Window().View().fullPaints;
         },
         Press(kKey0 + 5), Press(kKey0 + 6), Press(kKey0 + 7),
         [&] {
             EXPECT_EQ(PageStart(), 0);
             // The paint count catches an action that redraws the page yet leaves its position at
             // 0.
             EXPECT_EQ(Window().View().fullPaints, paints);
             EXPECT_FALSE(Window().View().fullScreen);
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_FALSE(Locked());
         }});
}

TEST_F(HotKeys, LockCoversTheReaderUntilTheLeftThenTheRightSoftKey) {
    Bind({{kDigit0 + 9, "Lock"}, {kDownKey, "Next page"}});
    int statusPaints = 0;
    std::int32_t second = 0;
    // Once locked, the presses include a right soft key before the left, and a left one with Down
    // between it and the right. Neither order may unlock, and the tap must not either.
    Run({Press(kKey0 + 9),
         [&] {
             EXPECT_TRUE(Locked());
             statusPaints = Window().View().statusPaints;
         },
         Press(kKeyDown), Press(kKeySoftRight), Press(kKeySoftLeft), Press(kKeyDown), Press(kKeySoftRight),
         [&] { device_.PushTap(240, 320); },
         [&] {
             EXPECT_TRUE(Locked());
             EXPECT_EQ(PageStart(), 0);
             EXPECT_EQ(System().Menus().OpenMenu(), nullptr);
             // Choosing from the menu by its path is refused too, so the lock covers more than
             // keys and taps.
             EXPECT_FALSE(System().Automation().ChooseMenuPath({u"Navigation", u"Next page"}));
             // The reader's own work goes on underneath: the clock ticks, posted work is done.
             device_.AdvanceClock(60000);
         },
         [&] {
             // The next tick is never more than 60000 ms away, so advancing by that much brings at
             // least one, whatever second the clock started on.
             EXPECT_GT(Window().View().statusPaints, statusPaints);
             Window().PostMessage(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdNextPage));
         },
         [&] {
             // The posted command turned the page although the Down key could not: the lock stops
             // input, not messages already meant for the window.
             second = PageStart();
             EXPECT_GT(second, 0);
             EXPECT_TRUE(Locked());
         },
         Press(kKeySoftLeft), Press(kKeySoftRight),
         [&] { EXPECT_FALSE(Locked()); },
         Press(kKeyDown),
         [&] { EXPECT_GT(PageStart(), second); }});
}

TEST_F(HotKeys, LockWithoutATaskBarDoesNothing) {
    Bind({{kDigit0 + 9, "Lock"}, {kDownKey, "Next page"}});
    // The task bar is destroyed before the Lock key is pressed, so the action finds none when it
    // runs.
    Run({[&] { System().DestroyWindow(System().Shell().GetTaskBar()); },
         Press(kKey0 + 9),
         [&] {
             // The reader must not be left half locked: the state is off, no tray window is found,
             // and Down still turns the page afterwards.
             EXPECT_FALSE(Locked());
             EXPECT_EQ(System().FindWindow(u"Tray", u"Tray"), nullptr);
         },
         Press(kKeyDown),
         [&] { EXPECT_GT(PageStart(), 0); }});
}

}  // namespace
}  // namespace quillo::testing
