// Message boxes, the wait cursor and the screen model the automation prints.
#include <string>
#include <vector>

#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WaitCursor.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace quillo::platform::testing {
namespace {

// Runs a dialog and, from inside its handler, shows message boxes or the wait mark, then checks
// results, pixels and the printed screen model. Answer wraps the message box case: it shows the
// box over the dialog, lets one step answer it and returns the result. The wait cursor tests do
// their work inside a single message and read the screen there, so what they see was painted
// without the loop's help. The last test compares the whole text of the screen model with an
// expected string.
constexpr ControlTemplate kControls[] = {
    {ControlKind::kCheckBox, 40, u"Case-sensitive", 4, 4, 90, 12},
    {ControlKind::kListBox, 41, u"", 4, 20, 60, 12},
};
constexpr DialogTemplate kDialogs[] = {{.id = 90, .caption = u"Find text", .cx = 102, .cy = 86, .controls = kControls}};
// The greyed item and the separator are there for the screen model test, which prints one line for
// each entry.
constexpr MenuLine kLines[] = {{0, MenuLineKind::kPopup, u"Menu"},
                               {1, MenuLineKind::kItem, u"Cancel", kIdCancel},
                               {1, MenuLineKind::kSeparator},
                               {1, MenuLineKind::kItem, u"Off", 5, kMenuGrayed}};
constexpr MenuTemplate kMenus[] = {{90, kLines}};
constexpr MenuBarTemplate kBars[] = {
    {90, 90, {SoftKeyKind::kCommand, 0, u"Find", kIdOk, 0}, {SoftKeyKind::kDropDown, 0, u"Menu", 0, 0}}};
const ResourceCatalog kCatalog(kDialogs, kMenus, kBars, {}, {});

class MessageBoxTest : public UiTest {
protected:
    MessageBoxTest() : UiTest(kCatalog) {}

    // Shows a box over a running dialog, answered by the given input, and gives its result.
    int Answer(std::uint32_t flags, std::function<void()> input) {
        // Stays -1 if the box was not shown, a value that none of the tests expects.
        int result = -1;
        TestDialog dialog(90, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
            // The box is shown from a posted message and not during initialisation, so the
            // dialog's own loop is already running when it appears.
            if (m.id == kMsgInitDialog) d.PostMessage(kMsgUser);
            if (m.id == kMsgUser) {
                // The call returns when the box has been answered, and the input step runs inside
                // it. The dialog is ended only after that, which lets RunModal return in turn.
                result = ShowMessageBox(&d, u"Do You wish to delete all bookmarks?", u"", flags);
                d.EndDialog(kIdOk);
            }
            return std::nullopt;
        });
        Steps({input});
        dialog.RunModal(*system_);
        return result;
    }
};

TEST_F(MessageBoxTest, AnswersByKeysTapsAndSoftKeys) {
    const auto button = [&](int index) {
        // The index is captured by value because the inner function runs later, when the outer
        // call's parameter is gone. It returns nothing, which ASSERT_NE requires of the function
        // it is used in.
        return [this, index] {
            auto* box = dynamic_cast<MessageBoxWindow*>(system_->Input().ActiveWindow());
            ASSERT_NE(box, nullptr);
            const Rect r = box->ButtonRect(index).Offset(box->ScreenRect().left, box->ScreenRect().top);
            Tap(r.left + 5, r.top + 5);
        };
    };
    // A box with two buttons starts on OK, so the action key alone gives kIdOk, and Right moves to
    // Cancel first. With a single button, Back and the close request give kIdOk as well.
    const struct {
        std::uint32_t flags;
        std::function<void()> input;
        int expected;
    } cases[] = {
        {kMessageBoxOkCancel, [&] { Press(kKeyAction); }, kIdOk},
        {kMessageBoxOkCancel, [&] { Press(kKeyRight); Press(kKeyAction); }, kIdCancel},
        {kMessageBoxOkCancel, [&] { Press(kKeyBack); }, kIdCancel},
        {kMessageBoxOkCancel, [&] { Press(kKeySoftLeft); }, kIdOk},
        {kMessageBoxOkCancel, [&] { Press(kKeySoftRight); }, kIdCancel},
        {kMessageBoxOkCancel, button(1), kIdCancel},
        {kMessageBoxOkCancel, button(0), kIdOk},
        {kMessageBoxOk, [&] { Press(kKeyBack); }, kIdOk},  // nothing to cancel
        {kMessageBoxOk, [&] { device_.PushClose(); }, kIdOk},
        {kMessageBoxOk | kMessageBoxIconError, [&] { Press(kKeySoftRight); Press(kKeyAction); }, kIdOk},
    };
    int index = 0;
    for (const auto& c : cases) {
        // All cases share this line, so the index is what tells a failing one apart.
        EXPECT_EQ(Answer(c.flags, c.input), c.expected) << "case " << index;
        ++index;
    }
}

TEST_F(MessageBoxTest, DescribesItselfAndDrawsTheErrorIcon) {
    ScreenModel model;
    Color icon = 0;
    Answer(kMessageBoxOk | kMessageBoxIconError, [&] {
        // The model and the pixel must be read before the action key, since the box is gone
        // afterwards.
        model = system_->Automation().Describe();
        Window* box = system_->Input().ActiveWindow();
        const Rect r = box->ScreenRect();
        // The point lies 20 pixels right of the box's left edge and 32 below its top, on the red
        // of the error icon.
        icon = Screen().Pixel(r.left + 16 + 4, r.top + 16 + 16);
        Press(kKeyAction);
    });
    ASSERT_TRUE(model.messageBox.has_value());
    EXPECT_EQ(model.messageBox->text, u"Do You wish to delete all bookmarks?");
    EXPECT_EQ(model.messageBox->caption, u"");
    EXPECT_EQ(model.messageBox->buttons, std::vector<std::u16string>{u"OK"});
    EXPECT_EQ(model.messageBox->icon, "error");
    EXPECT_EQ(icon, theme::kErrorRed);
    // The dialog stays in the list under the box, so the box is the second entry, at index 1.
    ASSERT_EQ(model.windows.size(), 2u);
    EXPECT_EQ(model.windows[1].kind, "messagebox");
    EXPECT_EQ(model.windows[1].left.text, u"OK");
    // The task bar keeps the dialog's title while the box is up.
    EXPECT_EQ(model.taskBarTitle, u"Find text");
}

// A question box says Yes and No, on its buttons, its soft keys and in the screen model, and
// answers as OK and Cancel do.
TEST_F(MessageBoxTest, AYesNoBoxNamesItsButtonsYesAndNo) {
    std::string dump;
    const int yes = Answer(kMessageBoxYesNo, [&] {
        // The text is taken while the box is up and searched later. It is also added to the
        // failure message, so a mismatch shows the whole model.
        dump = FormatScreenModel(system_->Automation().Describe());
        Press(kKeySoftLeft);
    });
    EXPECT_EQ(yes, kIdOk);
    // Buttons and soft keys are printed as separate fields, so each is searched for with its own
    // name in front.
    EXPECT_NE(dump.find("buttons=\"Yes\"|\"No\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("softkeys=\"Yes\"|\"No\""), std::string::npos) << dump;
    EXPECT_EQ(Answer(kMessageBoxYesNo, [&] { Press(kKeySoftRight); }), kIdCancel);
    EXPECT_EQ(Answer(kMessageBoxYesNo, [&] { Press(kKeyBack); }), kIdCancel);
}

// Work that knows how far it has come shows a bar under the busy mark, filled that far, at once;
// the bar goes with the mark.
TEST_F(MessageBoxTest, TheWaitProgressFillsABarUnderTheMark) {
    // The bar is 160 pixels wide under the 56-pixel mark in the middle of the 480 x 640 screen.
    constexpr int kRow = 320 + 28 + 8 + 7;
    // Counts black pixels from fromX up to but not including toX in row 320 + 28 + 8 + 7 = 363.
    // The bar spans 160 to 320, so the range 165 to 315 leaves out 5 pixels at each end and covers
    // 150.
    const auto filled = [this](int fromX, int toX) {
        int black = 0;
        for (int x = fromX; x < toX; ++x) black += Screen().Pixel(x, kRow) == kBlack ? 1 : 0;
        return black;
    };
    std::vector<int> seen;
    TestDialog dialog(90, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) d.PostMessage(kMsgUser);
        if (m.id == kMsgUser) {
            ShowWaitCursor(d);
            seen.push_back(filled(165, 315));
            // Progress is given in thousandths: 250 fills a quarter of the bar and 1000 the whole.
            SetWaitProgress(d, 250);
            seen.push_back(filled(165, 315));
            SetWaitProgress(d, 1000);
            seen.push_back(filled(165, 315));
            RestoreCursor(d);
            seen.push_back(filled(165, 315));
            // -1 stands for no progress, so restoring the cursor has cleared the value as well as
            // the picture.
            EXPECT_EQ(system_->Compositor().WaitProgress(), -1);
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    dialog.RunModal(*system_);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], 0);
    // 150 / 4 is 37 in whole numbers. A quarter of the 160-pixel bar reaches from 160 to 200, of
    // which 35 pixels lie in the counted range, well within the tolerance of 4.
    EXPECT_NEAR(seen[1], 150 / 4, 4);
    EXPECT_GE(seen[2], 148);
    EXPECT_EQ(seen[3], 0);
}

TEST_F(MessageBoxTest, TheWaitCursorShowsUntilTheLastRestore) {
    std::vector<Color> centre;
    TestDialog dialog(90, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) d.PostMessage(kMsgUser);
        if (m.id == kMsgUser) {
            // The mark is on the screen at once, though the loop does not run while work waits.
            const Color before = Screen().Pixel(240, 320 - 28);
            ShowWaitCursor(d);
            {
                // The nested cursor gives up its own show at the end of this block. The outer show
                // still stands, so the mark must stay.
                WaitCursor nested(d);
                EXPECT_TRUE(IsWaitCursorShown(d));
            }
            centre.push_back(before);
            // The mark is 56 pixels high around row 320, so 320 - 28 = 292 is its top row. The
            // same point is read before, during and after, and the window's colour must come back.
            centre.push_back(Screen().Pixel(240, 320 - 28));
            EXPECT_TRUE(system_->Automation().Describe().waitCursor);
            RestoreCursor(d);
            centre.push_back(Screen().Pixel(240, 320 - 28));
            EXPECT_FALSE(IsWaitCursorShown(d));
            RestoreCursor(d);  // one more restore than shows changes nothing
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    dialog.RunModal(*system_);
    ASSERT_EQ(centre.size(), 3u);
    EXPECT_EQ(centre[0], theme::kWindow);
    EXPECT_EQ(centre[1], kBlack);  // the mark's frame
    EXPECT_EQ(centre[2], theme::kWindow);
}

TEST_F(MessageBoxTest, TheScreenModelListsWindowsControlsAndTheOpenMenu) {
    std::string text;
    TestDialog dialog(90, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            CreateMenuBar(d, 90);
            auto* list = d.ControlAs<ListBox>(41);
            list->Add(u"Auto");
            // The quotes in this text make the printed model escape them. As the selected entry,
            // it is also the text printed for the list.
            list->Add(u"Win \"1251\"");
            list->SetSelection(1);
            d.SetChecked(40, true);
            d.state = {{"pageStart", "1000"}};
        }
        return EndOnOkCancel(d, m);
    });
    // The model is described while the menu is open. The first Back then closes the menu, and the
    // second ends the dialog.
    Steps({[&] { Press(kKeySoftRight); }, [&] { text = FormatScreenModel(system_->Automation().Describe()); Press(kKeyBack); },
           [&] { Press(kKeyBack); }});
    dialog.RunModal(*system_);
    // The menu's level 0 holds the entries inside the pop-up "Menu", not its title. The separator
    // is printed with id 0 and an empty text, and the greyed item with enabled=0.
    const std::string expected =
        "taskbar visible=1 title=\"Find text\" clock=\"00:00\"\n"
        "window kind=dialog id=90 title=\"Find text\" focus=0 softkeys=\"Find\"|\"Menu\"\n"
        "  control id=40 kind=checkbox text=\"Case-sensitive\" value=\"\" checked=1 selection=-1 enabled=1 focus=1 items=0\n"
        "  control id=41 kind=list text=\"Win \\\"1251\\\"\" value=\"\" checked=0 selection=1 enabled=1 focus=0 items=2\n"
        "  state pageStart=1000\n"
        "menu level=0\n"
        "  item kind=item id=2 text=\"Cancel\" enabled=1 checked=0 selected=1\n"
        "  item kind=separator id=0 text=\"\" enabled=1 checked=0 selected=0\n"
        "  item kind=item id=5 text=\"Off\" enabled=0 checked=0 selected=0\n";
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace quillo::platform::testing
