// The locked device: the shell's lock hot key sent to the task bar covers the whole screen, every
// key and tap is swallowed while timers and painting go on underneath, and the left soft key
// followed directly by the right one unlocks.
#include <string>
#include <vector>

#include "platform/ui/LockScreen.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TaskBar.h"
#include "platform/ui/Theme.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace quillo::platform::testing {
namespace {

// Runs a small modal dialog on a test system and feeds it keys, taps, text and clock time through
// a list of steps that run while the dialog's loop is going. The dialog's handler counts in heard_
// what gets through to it, and the steps copy pixels and lock states into locals, which are
// checked once RunModal has returned. A step list therefore has to finish with input that ends the
// dialog. The last test needs no system: it gives events straight to a LockScreen and notes which
// of them unlock.
constexpr DialogTemplate kDialogs[] = {{.id = 90, .caption = u"Book", .cx = 102, .cy = 86}};
// "Next" is a real, enabled item, so a failed attempt to choose it under the lock is due to the
// lock and not to a wrong path.
constexpr MenuLine kLines[] = {{0, MenuLineKind::kPopup, u"Menu"}, {1, MenuLineKind::kItem, u"Next", 7}};
constexpr MenuTemplate kMenus[] = {{90, kLines}};
// The left soft key sends kIdOk. The tests use it after unlocking as proof that keys reach the
// dialog again, since RunModal then returns kIdOk.
constexpr MenuBarTemplate kBars[] = {
    {90, 90, {SoftKeyKind::kCommand, 0, u"Ok", kIdOk, 0}, {SoftKeyKind::kDropDown, 0, u"Menu", 0, 0}}};
const ResourceCatalog kCatalog(kDialogs, kMenus, kBars, {}, {});

constexpr int kTickTimer = 5;

class LockScreenTest : public UiTest {
protected:
    LockScreenTest() : UiTest(kCatalog) {}

    // What the dialog under the lock hears.
    struct Heard {
        int commands = 0;
        int keys = 0;
        int taps = 0;
        int hotKeys = 0;
        int ticks = 0;
    };

    // Counts go into the fixture and not into the dialog, so they can still be read after the
    // modal loop has ended. Commands, keys and taps are counted and then passed on to
    // EndOnOkCancel, while hot keys and ticks are answered here with 0.
    TestDialog::Handler Recorder() {
        return [this](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
            switch (m.id) {
                case kMsgInitDialog:
                    CreateMenuBar(d, 90);
                    d.SetTimer(kTickTimer, 1000);
                    // With the hash key registered as a hot key, pressing it tests the hot key
                    // route apart from the plain key route.
                    d.RegisterHotKey(kKeyHash, 0, kKeyHash);
                    return 1;
                case kMsgCommand:
                    ++heard_.commands;
                    break;
                case kMsgKeyDown: ++heard_.keys; break;
                case kMsgTap: ++heard_.taps; break;
                case kMsgHotKey: ++heard_.hotKeys; return 0;
                case kMsgTimer: ++heard_.ticks; return 0;
                default: break;
            }
            return EndOnOkCancel(d, m);
        };
    }

    // Hands the hot key message to the task bar directly. The key is a parameter so that a test
    // can send the right hot key id with a wrong key.
    void SendLock(int key = TaskBar::kLockKey) {
        system_->FindWindow(u"Tray", u"Tray")->Send(kMsgHotKey, TaskBar::kLockHotKeyId, MakeHotKeyParam(0, key));
    }

    Heard heard_;
};

TEST_F(LockScreenTest, TheLockCoversTheWholeScreenSwallowsInputAndLetsTimersRun) {
    TestDialog dialog(90, Recorder());
    Color barBefore = 0, taskBar = 0, middle = 0, softKeys = 0, barAfter = 0;
    int ticksBeforeLock = 0;
    bool menuChosen = true;
    Steps({[&] {
               barBefore = Screen().Pixel(5, 5);
               SendLock();
               // Taken at the moment of locking, so that ticks heard earlier don't count towards
               // those expected under the lock.
               ticksBeforeLock = heard_.ticks;
           },
           [&] {
               // The screen is put together again once the loop goes idle.
               taskBar = Screen().Pixel(5, 5);
               middle = Screen().Pixel(5, 300);
               softKeys = Screen().Pixel(5, 635);
               Press(kKeyAction);
               Press(kKeyDown);
               Press(kKeyBack);
               Press(kKeyHash);
               // The right soft key follows the hash key here and not the left soft key, so it
               // must not unlock.
               Press(kKeySoftRight);
               Tap(240, 320);
               Tap(20, 630);
               Type(u"12");
               // The clock moves on by 1000 in three separate steps, which matches the timer's
               // interval of 1000. That gives the three ticks or more that are checked below.
               device_.AdvanceClock(1000);
               menuChosen = system_->Automation().ChooseMenuPath({u"Next"});
           },
           [&] { device_.AdvanceClock(1000); },
           [&] { device_.AdvanceClock(1000); },
           [&] {
               EXPECT_TRUE(system_->Input().IsLocked());
               EXPECT_EQ(heard_.commands, 0);
               EXPECT_EQ(heard_.keys, 0);
               EXPECT_EQ(heard_.taps, 0);
               EXPECT_EQ(heard_.hotKeys, 0);
               EXPECT_GE(heard_.ticks, ticksBeforeLock + 3);
               EXPECT_EQ(system_->Menus().OpenMenu(), nullptr);
               // These two presses unlock, so the checks above must stay ahead of them.
               Press(kKeySoftLeft);
               Press(kKeySoftRight);
           },
           [&] {
               barAfter = Screen().Pixel(5, 5);
               // Unlocked, the keys are the program's again.
               Press(kKeyHash);
           },
           [&] { Press(kKeySoftLeft); }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    EXPECT_FALSE(menuChosen);
    EXPECT_EQ(barBefore, theme::kBar);
    // The expected colour is asked of a fresh LockScreen, so a change of the lock's colour needs
    // no change here.
    const Color lock = LockScreen().BackgroundColor();
    EXPECT_EQ(taskBar, lock);
    EXPECT_EQ(middle, lock);
    EXPECT_EQ(softKeys, lock);
    EXPECT_EQ(barAfter, theme::kBar);
    // The hash key was pressed twice, but the count was still 0 under the lock, so this one comes
    // from the press after unlocking.
    EXPECT_EQ(heard_.hotKeys, 1);
    EXPECT_FALSE(system_->Input().IsLocked());
}

TEST_F(LockScreenTest, OnlyTheShellsLockKeyLocksAndLockingTwiceKeepsOneLockScreen) {
    TestDialog dialog(90, Recorder());
    std::size_t windowsWhenLocked = 0, windowsLockedTwice = 0;
    Steps({[&] {
               // The hot key id is right but the key in the parameter is not, and the task bar
               // must look at both.
               SendLock(kKeyHash);
               EXPECT_FALSE(system_->Input().IsLocked());
               SendLock();
               windowsWhenLocked = system_->Compositor().TopLevelWindows().size();
               SendLock();
               // The second and third lock come by different routes, the task bar's hot key and a
               // direct call. Neither may add a top-level window, and the single gesture below
               // must be enough to unlock.
               system_->Input().Lock();
               windowsLockedTwice = system_->Compositor().TopLevelWindows().size();
               Press(kKeySoftLeft);
               Press(kKeySoftRight);
           },
           [&] { Press(kKeySoftLeft); }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    EXPECT_EQ(windowsLockedTwice, windowsWhenLocked);
    EXPECT_FALSE(system_->Input().IsLocked());
}

TEST_F(LockScreenTest, TheWindowsCloseButtonStillReachesTheProgram) {
    TestDialog dialog(90, Recorder());
    Steps({[&] {
        system_->Input().Lock();
        // No unlocking gesture is given: the close request alone has to end the dialog with
        // kIdCancel while the lock is up.
        device_.PushClose();
    }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdCancel);
}

TEST_F(LockScreenTest, TheLockFollowsTheScreenWhenItChangesSize) {
    TestDialog dialog(90, Recorder());
    Color corner = 0;
    bool lockedAfter = false;
    Steps({[&] {
               system_->Input().Lock();
               device_.PushResize(600, 900);
           },
           [&] {
               // The point (595, 895) lies outside the first 480 x 640 screen, so it can show the
               // lock's colour only if the lock has grown to 600 x 900.
               corner = Screen().Pixel(595, 895);
               lockedAfter = system_->Input().IsLocked();
               Press(kKeySoftLeft);
               Press(kKeySoftRight);
           },
           [&] { Press(kKeySoftLeft); }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    EXPECT_TRUE(lockedAfter);
    EXPECT_EQ(corner, LockScreen().BackgroundColor());
}

TEST(LockGesture, TheLeftSoftKeyDirectlyFollowedByTheRightOneUnlocks) {
    const auto key = [](int k) { return InputEvent{InputKind::kKeyDown, k, 0, 0, {}}; };
    const auto up = [](int k) { return InputEvent{InputKind::kKeyUp, k, 0, 0, {}}; };
    const InputEvent tap{InputKind::kTap, 0, 10, 10, {}};
    const InputEvent text{InputKind::kText, 0, 0, 0, u"1"};
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        std::vector<std::size_t> unlocks;  // the events that end the gesture
    };
    // A key-up, typed text or a second left press keeps the gesture alive, while a tap or another
    // key breaks it. In the last case the events are left, right, right: index 1 unlocks and uses
    // up the left press, so index 2 does nothing.
    const Case cases[] = {
        {"left then right", {key(kKeySoftLeft), up(kKeySoftLeft), key(kKeySoftRight)}, {2}},
        {"right alone", {key(kKeySoftRight)}, {}},
        {"right then left", {key(kKeySoftRight), key(kKeySoftLeft)}, {}},
        {"left twice then right", {key(kKeySoftLeft), key(kKeySoftLeft), key(kKeySoftRight)}, {2}},
        {"another key between", {key(kKeySoftLeft), key(kKeyDown), key(kKeySoftRight)}, {}},
        {"a tap between", {key(kKeySoftLeft), tap, key(kKeySoftRight)}, {}},
        {"typed text between", {key(kKeySoftLeft), text, key(kKeySoftRight)}, {2}},
        {"the gesture starts anew", {key(kKeySoftLeft), key(kKeySoftRight), key(kKeySoftRight)}, {1}},
    };
    for (const Case& c : cases) {
        // Each case gets its own LockScreen, because a left press remembered from one case would
        // change the next.
        LockScreen screen;
        std::vector<std::size_t> unlocks;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            // The loop goes on after an unlock, so one unlock too many shows up as an extra index.
            if (screen.TakeInput(c.events[i]) == LockInput::kUnlock) unlocks.push_back(i);
        }
        EXPECT_EQ(unlocks, c.unlocks) << c.name;
    }
}

}  // namespace
}  // namespace quillo::platform::testing
