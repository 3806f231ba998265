// The shell: the task bar found by class and title, hidden and shown, showing the active title
// and the clock; dialogs sized to the full screen with their controls laid out from the template;
// the done button; the soft-key bar moved off the screen; the shell's failures.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/MenuBar.h"
#include "platform/ui/Shell.h"
#include "platform/ui/TaskBar.h"
#include "platform/ui/Theme.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace quillo::platform::testing {
namespace {

// Runs modal dialogs on a headless device and compares what the shell reports, along with a few
// screen pixels, with expected values. The dialogs come from template 80; where input is needed, a
// test queues steps and then calls RunModal, which blocks while the idle hook runs them one at a
// time. A key, tap or clock move made in a step takes effect only when the loop runs on, so its
// result is read in a later step or after RunModal. Steps must be set before RunModal, or the
// first idle moment asks the dialog to close.
constexpr ControlTemplate kControls[] = {
    {ControlKind::kLabel, 30, u"Key", 4, 4, 13, 8},
    {ControlKind::kListBox, 31, u"", 30, 2, 63, 12},
    {ControlKind::kUpDown, 32, u"", 92, 1, 10, 14},
};
// With base units of 8 by 15 pixels this comes to 204 by 161: 102 * 8 / 4 across and 86 * 15 / 8 =
// 161.25 down.
constexpr DialogTemplate kDialogs[] = {
    {.id = 80, .caption = u"Keys", .fontFace = u"System", .fontPoints = 8, .cx = 102, .cy = 86, .controls = kControls},
};
constexpr MenuLine kLines[] = {{0, MenuLineKind::kPopup, u"Menu"}, {1, MenuLineKind::kItem, u"Cancel", kIdCancel}};
constexpr MenuTemplate kMenus[] = {{80, kLines}};
// The left soft key sends kIdOk directly, so a test can end its dialog with it; the right one
// opens the menu instead.
constexpr MenuBarTemplate kBars[] = {
    {80, 80, {SoftKeyKind::kCommand, 0, u"Ok", kIdOk, 0}, {SoftKeyKind::kDropDown, 0, u"Menu", 0, 0}}};
const ResourceCatalog kCatalog(kDialogs, kMenus, kBars, {}, {});

class ShellTest : public UiTest {
protected:
    // UiTest copies the catalog into a member, and SetUp builds the window system from that copy.
    ShellTest() : UiTest(kCatalog) {}
};

TEST_F(ShellTest, TheTaskBarIsFoundByClassAndTitleAndShowsTheActiveTitleAndClock) {
    LocalTime time;
    time.hour = 9;
    time.minute = 5;
    time.second = 30;
    // Half a minute before the turn, so that the 30000 ms added in the first step land exactly on
    // 09:06:00.
    device_.SetLocalTime(time);
    std::u16string title, clock, later;
    TestDialog dialog(80, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) d.SetText(u"war.txt");
        return EndOnOkCancel(d, m);
    });
    Steps({[&] {
               auto* bar = dynamic_cast<TaskBar*>(system_->FindWindow(u"Tray", u"Tray"));
               // A failed assertion here leaves only this step; the next one still runs and
               // presses the key that ends the dialog.
               ASSERT_NE(bar, nullptr);
               title = bar->ShownTitle();
               clock = bar->ClockText();
               EXPECT_EQ(bar->ScreenRect(), (Rect{0, 0, 480, theme::kBarHeight}));
               // The clock moves on at the turn of the minute.
               device_.AdvanceClock(30000);
           },
           [&] { later = system_->Shell().GetTaskBar().ClockText(); Press(kKeyBack); }});
    // The checks on the captured strings wait until the loop has ended, when both steps have
    // filled them in.
    dialog.RunModal(*system_);
    EXPECT_EQ(title, u"war.txt");
    EXPECT_EQ(clock, u"09:05");
    EXPECT_EQ(later, u"09:06");
    EXPECT_EQ(system_->FindWindow(u"Tray", u"Other"), nullptr);
}

TEST_F(ShellTest, TheTaskBarCanBeHiddenAndTakesTheLockHotKey) {
    Color top = 0, hiddenTop = 0;
    bool locked = false;
    TestDialog dialog(80, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) CreateMenuBar(d, 80);
        return EndOnOkCancel(d, m);
    });
    Window* tray = nullptr;
    Steps({[&] {
               // The point (5, 5) lies inside the task bar, so its colour tells whether the bar or
               // the window is on top there.
               top = Screen().Pixel(5, 5);
               tray = system_->FindWindow(u"Tray", u"Tray");
               tray->Show(false);
               // What full-screen mode does: the window over the whole screen, the bar below it.
               dialog.Move(system_->Shell().ScreenBounds(), true);
               // The screen is 640 pixels high, so a top edge of 640 puts the whole bar just below
               // the visible area.
               dialog.GetMenuBar()->Move({0, 640, 480, 666}, true);
           },
           [&] {
               // Read one step after the move, because the loop has to repaint before the window's
               // colour shows where the bar was.
               hiddenTop = Screen().Pixel(5, 5);
               tray->Send(kMsgHotKey, TaskBar::kLockHotKeyId, 0x00C60000);
               locked = system_->Input().IsLocked();
               // The left soft key followed by the right one lifts the lock, which the last check
               // of the test confirms.
               Press(kKeySoftLeft);
               Press(kKeySoftRight);
           },
           [&] { Press(kKeyBack); }});
    dialog.RunModal(*system_);
    EXPECT_EQ(top, theme::kBar);
    EXPECT_EQ(hiddenTop, theme::kWindow);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(system_->Input().IsLocked());
}

TEST_F(ShellTest, SizedToTheFullScreenADialogLaysItsControlsOutFromTheTemplate) {
    Rect nominal, full, label, list, spin;
    Point base;
    TestDialog dialog(80, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            // Size and base units are taken first, because InitDialog replaces the template's size
            // with the full screen's.
            nominal = d.ScreenRect();
            base = d.BaseUnits();
            EXPECT_TRUE(InitDialog(d, kShellSizeFullScreen));
            full = d.ScreenRect();
            label = d.ControlById(30)->RectInParent();
            list = d.ControlById(31)->RectInParent();
            spin = d.ControlById(32)->RectInParent();
        }
        return EndOnOkCancel(d, m);
    });
    Steps({[&] { Press(kKeyBack); }});
    dialog.RunModal(*system_);
    // DejaVu Sans at 13 pixels: an average letter of 8 pixels and a 15-pixel line.
    EXPECT_EQ(base.x, 8);
    EXPECT_EQ(base.y, 15);
    EXPECT_EQ(nominal, (Rect{0, 26, 204, 26 + 161}));
    EXPECT_EQ(full, (Rect{0, 26, 480, 614}));
    // Across, the template's 102 units fill the 480 pixels but for a margin of 8 on either side;
    // down, a unit is an eighth of a line.
    EXPECT_EQ(label, (Rect{26, 8, 85, 23}));
    // Edges are rounded, not sizes. Across, 30 units give 8 + 30 * 464 / 102 = 144.47, so 144.
    // Down, the bottom edge at 14 units is 26.25, so 26; rounding the height of 22.5 on its own
    // would have given 27.
    EXPECT_EQ(list, (Rect{144, 4, 431, 26}));
    EXPECT_EQ(spin, (Rect{427, 2, 472, 28}));
}

TEST_F(ShellTest, OnEachScreenADialogsControlsStayInAColumnOffTheEdges) {
    struct Case {
        int width, height;
        int left, right;  // where the controls may lie
    };
    // At 1920 the column is 640 wide and centred, so it runs from (1920 - 640) / 2 = 640 to 1280.
    const Case cases[] = {{480, 640, 8, 472}, {1920, 1080, 640, 1280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(system_->Shell().ResizeScreen(c.width, c.height));
        // Both start at the opposite extreme, so the first control replaces them.
        int leftmost = c.width, rightmost = 0;
        TestDialog dialog(80, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
            if (m.id == kMsgInitDialog) {
                EXPECT_TRUE(InitDialog(d, kShellSizeFullScreen));
                for (const auto& control : d.Controls()) {
                    leftmost = std::min(leftmost, control->RectInParent().left);
                    rightmost = std::max(rightmost, control->RectInParent().right);
                }
            }
            return EndOnOkCancel(d, m);
        });
        // Steps also sets the step counter back to the start, which gives the dialog of each round
        // its own key press.
        Steps({[&] { Press(kKeyBack); }});
        dialog.RunModal(*system_);
        EXPECT_GE(leftmost, c.left);
        EXPECT_LE(rightmost, c.right);
        // The spinner at the template's right edge ends at the column's.
        EXPECT_GE(rightmost, c.right - 2);
    }
}

TEST(DialogColumnTest, ADialogKeepsAReadableWidthCentredAndOffTheEdges) {
    struct Case {
        int clientWidth;
        DialogColumn column;
    };
    // In every row the left edge is half of what the column leaves over: (480 - 464) / 2 = 8, and
    // (800 - 640) / 2 = 80 once the width has reached its limit of 640.
    const Case cases[] = {
        {240, {6, 228}},    // the smallest window: the least margin
        {480, {8, 464}},    // the device's screen
        {800, {80, 640}},
        {1280, {320, 640}}, // wider than the column: centred
        {1920, {640, 640}},
    };
    for (const Case& c : cases) {
        const DialogColumn column = ContentColumn(c.clientWidth);
        EXPECT_EQ(column.left, c.column.left) << c.clientWidth;
        EXPECT_EQ(column.width, c.column.width) << c.clientWidth;
    }
}

TEST_F(ShellTest, TheDoneButtonSendsOkToTheDialog) {
    bool shown = false;
    TestDialog dialog(80, EndOnOkCancel);
    Steps({[&] {
        TaskBar& bar = system_->Shell().GetTaskBar();
        shown = bar.ShowsDoneButton();
        const Rect button = bar.DoneButtonRect();
        Tap(button.left + 5, button.top + 5);
    }});
    // A tap that missed would leave the loop to the close request that follows the last step, and
    // that gives kIdCancel, not kIdOk.
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    EXPECT_TRUE(shown);
}

TEST_F(ShellTest, TheShellCanBeMadeToFail) {
    bool init = true;
    // A pointer that is not null and is never followed, so the null checked at the end can only
    // have come from CreateMenuBar. The true in init serves the same purpose.
    MenuBar* bar = reinterpret_cast<MenuBar*>(1);
    system_->Automation().SetShellFailure(ShellOperation::kInitDialog, true);
    system_->Automation().SetShellFailure(ShellOperation::kCreateMenuBar, true);
    TestDialog dialog(80, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            init = InitDialog(d, kShellSizeFullScreen);
            bar = CreateMenuBar(d, 80);
            d.EndDialog(kIdCancel);
        }
        return std::nullopt;
    });
    EXPECT_EQ(dialog.RunModal(*system_), kIdCancel);
    EXPECT_FALSE(init);
    EXPECT_EQ(bar, nullptr);
}

TEST_F(ShellTest, TheSoftKeyBarBelongsToItsDialogAndGoesWithIt) {
    MenuBar* bar = nullptr;
    TestDialog dialog(80, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) bar = CreateMenuBar(d, 80);
        return EndOnOkCancel(d, m);
    });
    Rect rect;
    Steps({[&] {
        // The rectangle is copied while the dialog is open, since the bar goes with the dialog and
        // the pointer must not be followed afterwards.
        rect = bar->ScreenRect();
        EXPECT_EQ(dialog.GetMenuBar(), bar);
        EXPECT_EQ(system_->Shell().MenuBarOf(dialog), bar);
        Press(kKeySoftLeft);
    }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    EXPECT_EQ(rect, (Rect{0, 614, 480, 640}));
    EXPECT_EQ(system_->Shell().MenuBarOf(dialog), nullptr);
}

TEST_F(ShellTest, NavigatingBackHasNowhereToGo) {
    TestDialog dialog(80, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            EXPECT_FALSE(NavigateBack(d));
            // The dialog ends itself here, so the test needs no steps.
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
}

}  // namespace
}  // namespace quillo::platform::testing
