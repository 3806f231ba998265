// The controls: what their keys, taps and programmatic calls do, what they tell the dialog, and
// a few pixels of how they look.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UpDown.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace quillo::platform::testing {
namespace {

// The order matters: an up-down stands right after the control it drives, so 12 writes into edit
// 11, 14 steps list box 13 and 19 writes into edit 18. The focus moves also follow this order. A
// control added in between changes what several tests below expect.
constexpr ControlTemplate kControls[] = {
    {ControlKind::kEdit, 10, u"", 4, 4, 60, 12},
    {ControlKind::kEdit, 11, u"", 4, 18, 40, 12, kEditDigitsOnly},
    {ControlKind::kUpDown, 12, u"", 44, 17, 10, 14},
    {ControlKind::kListBox, 13, u"", 4, 34, 60, 12},
    {ControlKind::kUpDown, 14, u"", 64, 34, 20, 12, kUpDownHorizontal | kUpDownWrap},
    {ControlKind::kCheckBox, 15, u"Reverse", 4, 50, 60, 12},
    {ControlKind::kEdit, 16, u"", 4, 64, 94, 26, kEditMultiLine | kEditReadOnly},
    {ControlKind::kListView, 17, u"", 4, 94, 94, 50},
    {ControlKind::kEdit, 18, u"", 4, 148, 30, 12, kEditReadOnly},
    {ControlKind::kUpDown, 19, u"", 34, 148, 20, 12, kUpDownHorizontal | kUpDownWrap},
    {ControlKind::kCheckBox, 20, u"Off", 4, 164, 60, 12, kStyleDisabled},
};
// The dialog, the menu and the menu bar share the id 70; Run opens the dialog and creates the bar
// by that number.
constexpr DialogTemplate kDialogs[] = {{.id = 70, .caption = u"Controls", .cx = 102, .cy = 200, .controls = kControls}};
constexpr MenuLine kLines[] = {{0, MenuLineKind::kPopup, u"Menu"}, {1, MenuLineKind::kItem, u"Cancel", kIdCancel}};
constexpr MenuTemplate kMenus[] = {{70, kLines}};
constexpr MenuBarTemplate kBars[] = {
    {70, 70, {SoftKeyKind::kCommand, 0, u"Ok", kIdOk, 0}, {SoftKeyKind::kDropDown, 0, u"Menu", 0, 0}}};
// The tables above are constexpr, so they are ready before this object is built at start-up. It
// lives at namespace scope and so outlasts each fixture that is given it.
const ResourceCatalog kCatalog(kDialogs, kMenus, kBars, {}, {});

// Adds `rows` rows whose first column is the same everywhere and whose second column reads row0,
// row1 and so on. A test that finds a row by typing "row2" therefore proves that the search looks
// at the second column.
void FillRows(ListView& view, int rows) {
    view.InsertColumn(0, u"111", 0);
    view.InsertColumn(1, u"333", 165);
    for (int i = 0; i < rows; ++i) {
        // The cell is set through the index InsertRow gives back, not through i, so the text lands
        // in the row just made.
        const int r = view.InsertRow(i, u"1342f");
        const std::string name = "row" + std::to_string(i);
        // The name holds ASCII characters only, so widening it char by char gives the right UTF-16
        // text.
        view.SetCellText(r, 1, std::u16string(name.begin(), name.end()));
    }
}

// One command message from a control, as the dialog received it: who sent it and why. A code of 0
// is a plain command.
struct Notice {
    int id;
    int code;
    // EXPECT_EQ on whole vectors and std::find both need this comparison.
    bool operator==(const Notice&) const = default;
};

// Opens the dialog for a test and records what it is told. GoogleTest builds a new fixture for
// each test, but a table test calls Run many times on the same one, so the records add up over its
// rows unless the test clears them.
class ControlsTest : public UiTest {
protected:
    ControlsTest() : UiTest(kCatalog) {}

    // Runs the dialog; `steps` run one per idle moment with the dialog at hand; it then ends.
    void Run(std::vector<std::function<void(TestDialog&)>> steps, bool withBar = false) {
        // The handler returns 0 for a notice it has recorded, which ends the matter there, and
        // nullopt for a message it only looks at, so that the dialog's own handling still follows.
        TestDialog dialog(70, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
            if (m.id == kMsgInitDialog && withBar) CreateMenuBar(d, 70);
            const int code = NotifyCode(m.wParam);
            // Focus notices are kept apart and leave early. Otherwise each FocusControl in a test
            // would add entries to notices_ and the exact lists compared there would not match.
            if (m.id == kMsgCommand && (code == kNotifySetFocus || code == kNotifyKillFocus)) {
                focusNotices_.push_back({CommandId(m.wParam), code});
                return 0;
            }
            if (m.id == kMsgCommand && NotifyCode(m.wParam) != 0) {
                notices_.push_back({CommandId(m.wParam), NotifyCode(m.wParam)});
                return 0;
            }
            // The command is noted but not consumed, so the dialog still gets to act on Cancel.
            if (m.id == kMsgCommand && CommandId(m.wParam) == kIdCancel) cancelled_ = true;
            if (m.id == kMsgHotKey) hotKeys_.push_back(HotKeyVirtualKey(m.lParam));
            // The controls' ids start at 10. A command with code 0 counts as a notice only from
            // that id up, which leaves lower-numbered commands out of notices_.
            if (m.id == kMsgCommand && NotifyCode(m.wParam) == 0 && CommandId(m.wParam) >= 10) {
                notices_.push_back({CommandId(m.wParam), 0});
            }
            return std::nullopt;
        });
        // Steps wants functions without arguments, so each step is bound to the dialog here. The
        // step is copied, while the dialog is held by reference, which holds good because RunModal
        // returns before the dialog goes out of scope.
        std::vector<std::function<void()>> wrapped;
        for (auto& step : steps) wrapped.push_back([&dialog, step] { step(dialog); });
        // This last step closes the dialog, so a test's own steps need not do it.
        wrapped.push_back([&dialog] { dialog.EndDialog(kIdOk); });
        // The steps have to be queued before RunModal, which does not come back until the dialog
        // has ended.
        Steps(std::move(wrapped));
        dialog.RunModal(*system_);
    }

    template <class T>
    static T& Get(TestDialog& d, int id) {
        T* control = d.ControlAs<T>(id);
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }

    // Notices other than focus ones, in order of arrival. Tests compare the whole list, so an
    // extra notice fails them as surely as a lost one.
    std::vector<Notice> notices_;
    std::vector<Notice> focusNotices_;
    // Virtual keys taken from the hot-key messages that reached the dialog, in order.
    std::vector<int> hotKeys_;
    // Stays true once a Cancel command has arrived; a test that waits for a second one must reset
    // it first.
    bool cancelled_ = false;
};

TEST_F(ControlsTest, AnEditTypesDeletesAndMovesItsCaret) {
    std::u16string text;
    int caret = -1;
    // Typing leaves the caret at 4 and two Lefts bring it to 2. Backspace then removes b, Delete
    // removes c, and X goes in at the start, giving Xad with the caret at 1. Here as in the other
    // tests, input is sent in one step and its effect read in a later one.
    Run({[&](TestDialog& d) { d.FocusControl(10); Type(u"abcd"); },
         [&](TestDialog&) { Press(kKeyLeft); Press(kKeyLeft); Press(kKeyBackspace); },
         [&](TestDialog&) { Press(kKeyDelete); Press(kKeyHome); Type(u"X"); },
         [&](TestDialog& d) {
             text = d.ControlText(10);
             caret = Get<Edit>(d, 10).Caret();
             Press(kKeyEnd);
             // The new text has five letters, so the caret of 5 read in the next step is its end.
             d.SetCellText(10, u"quiet");
         },
         [&](TestDialog& d) { EXPECT_EQ(Get<Edit>(d, 10).Caret(), 5); }});
    EXPECT_EQ(text, u"Xad");
    EXPECT_EQ(caret, 1);
    // Four letters, a backspace, a delete and an X; setting the text from the program is quiet.
    EXPECT_EQ(notices_.size(), 7u);
    for (const Notice& n : notices_) EXPECT_EQ(n, (Notice{10, kNotifyEditChanged}));
}

// One input of a table row: a key pressed, text typed, or a tap at a character boundary of the
// edit's text (tapTwice: two taps there in quick succession).
struct Input {
    // The defaults mean "not given": key 0, empty text and tapAt -1. Boundary 0 is a real place to
    // tap, which is why the absent value is negative.
    int key = 0;
    std::u16string_view text{};
    int tapAt = -1;
    bool tapTwice = false;
};
Input Key(int key) { return {.key = key}; }
// The Input keeps only a view of the text, so callers pass literals, which live as long as the
// program.
Input Text(std::u16string_view text) { return {.text = text}; }
Input TapAt(int boundary, bool twice = false) { return {.tapAt = boundary, .tapTwice = twice}; }

// Each row opens a new dialog and goes through three steps: bring the focus to edit 10 with the
// start text in it, send the inputs, read the text and selection. No state of the edit passes from
// one row to the next.
TEST_F(ControlsTest, AnEditTakesTheFocusWithItsTextSelectedAndEditsAsOnADesktop) {
    struct Case {
        const char* name;
        std::u16string_view start;
        std::vector<Input> inputs;
        std::u16string_view text;
        int selectionStart, selectionEnd;  // equal: no selection, the caret there
    };
    // Some rows worked out: in the Shift+Home row, Left drops the selection at 0, two Rights reach
    // 2, and Shift+Home selects 0 to 2, the start being the lower end although the caret moved
    // backwards. In the double tap row, boundary 5 lies inside "and", which spans 4 to 7; "or"
    // replaces it and leaves the caret at 6.
    const Case cases[] = {
        {"a typed digit replaces the page number", u"1", {Text(u"3")}, u"3", 1, 1},
        {"a search typed again replaces the last one", u"напишешь", {Text(u"напишешь")}, u"напишешь", 8, 8},
        {"nothing typed keeps the whole text selected", u"abc", {}, u"abc", 0, 3},
        {"Left ends the selection at its start", u"abc", {Key(kKeyLeft), Text(u"X")}, u"Xabc", 1, 1},
        {"Right ends it at its end", u"abc", {Key(kKeyRight), Text(u"d")}, u"abcd", 4, 4},
        {"End goes to the end", u"abc", {Key(kKeyEnd), Key(kKeyBackspace)}, u"ab", 2, 2},
        {"Shift+Right selects from Home", u"abcd", {Key(kKeyHome), Key(kKeyShiftRight), Key(kKeyShiftRight), Text(u"X")}, u"Xcd", 1, 1},
        {"Shift+Left selects back from End", u"abcd", {Key(kKeyEnd), Key(kKeyShiftLeft), Key(kKeyShiftLeft), Key(kKeyDelete)}, u"ab", 2, 2},
        {"Shift+Left after Shift+Right shrinks", u"abcd", {Key(kKeyHome), Key(kKeyShiftRight), Key(kKeyShiftRight), Key(kKeyShiftLeft)}, u"abcd", 0, 1},
        {"Shift+Home selects to the start", u"abcd", {Key(kKeyLeft), Key(kKeyRight), Key(kKeyRight), Key(kKeyShiftHome)}, u"abcd", 0, 2},
        {"Shift+End selects to the end", u"abcd", {Key(kKeyHome), Key(kKeyRight), Key(kKeyShiftEnd), Key(kKeyBackspace)}, u"a", 1, 1},
        {"Ctrl+A selects everything again", u"abcd", {Key(kKeyEnd), Key(kKeyCtrlA), Text(u"z")}, u"z", 1, 1},
        {"Delete removes the selection", u"abcd", {Key(kKeyDelete)}, u"", 0, 0},
        {"a tap puts the caret there", u"abcd", {TapAt(2), Text(u"-")}, u"ab-cd", 3, 3},
        {"a double tap selects the word", u"war and peace", {TapAt(5, true), Text(u"or")}, u"war or peace", 6, 6},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since all rows fail at the same source lines.
        SCOPED_TRACE(c.name);
        std::u16string text;
        // No row expects -1, so a reading step that did not run would show up as a failure.
        int start = -1, end = -1;
        Run({[&](TestDialog& d) {
                 // The focus comes to the box from another control, as Up and Down bring it.
                 d.FocusControl(15);
                 // The text must be in place before the focus arrives, because it is the arriving
                 // focus that selects it.
                 d.SetCellText(10, c.start);
                 d.FocusControl(10);
             },
             [&](TestDialog& d) {
                 const Edit& edit = Get<Edit>(d, 10);
                 const Rect r = edit.ScreenRect();
                 const Font& font = edit.GetFont();
                 for (const Input& input : c.inputs) {
                     if (input.key != 0) Press(input.key);
                     if (!input.text.empty()) Type(std::u16string(input.text));
                     // The tap position comes from measuring the text before the boundary in the
                     // edit's own font. For boundary 2 of "abcd" that is the width of "ab", so the
                     // row does not depend on the font's size.
                     if (input.tapAt >= 0) {
                         // The edit's text starts a few pixels in from its left edge.
                         const int x = r.left + 5 + font.Measure(std::u16string_view(edit.Text()).substr(0, static_cast<std::size_t>(input.tapAt)));
                         // Both taps go out in the same step with no clock advance between them,
                         // so they count as one double tap.
                         for (int i = 0; i < (input.tapTwice ? 2 : 1); ++i) Tap(x, r.top + r.Height() / 2);
                     }
                 }
             },
             [&](TestDialog& d) {
                 const Edit& edit = Get<Edit>(d, 10);
                 text = edit.Text();
                 start = edit.SelectionStart();
                 end = edit.SelectionEnd();
             }});
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(start, c.selectionStart);
        EXPECT_EQ(end, c.selectionEnd);
    }
}

// Compares two pictures of the same edit with the same text: first with all of it selected by the
// arriving focus, then after End has dropped the selection.
TEST_F(ControlsTest, TheSelectedTextOfAFocusedEditIsDrawnInverted) {
    // Inside the focus frame: the band of a selection is dark where unselected text is light.
    const auto darkInside = [this](const Rect& r) {
        // Counts the pixels of exactly the selection colour. The margin of three pixels on each
        // side leaves out the focus frame, which is two pixels thick.
        int dark = 0;
        for (int y = r.top + 3; y < r.bottom - 3; ++y) {
            for (int x = r.left + 3; x < r.right - 3; ++x) dark += Screen().Pixel(x, y) == theme::kSelection ? 1 : 0;
        }
        return dark;
    };
    int selected = 0, plain = 0;
    Run({[&](TestDialog& d) {
             d.FocusControl(15);
             // Two narrow letters cover little of the band behind them, so its fill clearly
             // outweighs any dark pixels of the letters themselves.
             d.SetCellText(10, u"ii");
             d.FocusControl(10);
         },
         [&](TestDialog& d) {
             selected = darkInside(d.ControlById(10)->ScreenRect());
             Press(kKeyEnd);
         },
         [&](TestDialog& d) { plain = darkInside(d.ControlById(10)->ScreenRect()); }});
    // The comparison is strict, so even if the plain picture has no such pixel, the selected one
    // must have some.
    EXPECT_GT(selected, 2 * plain);
}

// Keys pressed in the edit step the spinner beside it, so the result is read from the edit's text
// and not from the spinner.
TEST_F(ControlsTest, ASpinnersEditStepsByArrowsPagesDigitsAndTaps) {
    struct Case {
        const char* name;
        int editId, spinId;  // 11/12: a digits box, no wrap; 18/19: a read-only box that wraps
        int start;
        std::vector<Input> inputs;
        std::u16string_view expected;
    };
    // A page that would overshoot stops at the end first: 250 plus 16 is 266 and becomes 255. Only
    // a page that starts at the end wraps, from 255 to 0. The same holds downwards, where 10 less
    // 16 becomes 0.
    const Case cases[] = {
        {"Right raises", 18, 19, 5, {Key(kKeyRight)}, u"6"},
        {"Left lowers", 18, 19, 5, {Key(kKeyLeft)}, u"4"},
        {"Page Up moves sixteen", 18, 19, 100, {Key(kKeyPageUp)}, u"116"},
        {"Page Down moves sixteen", 18, 19, 100, {Key(kKeyPageDown), Key(kKeyPageDown)}, u"68"},
        {"a page stops at the end", 18, 19, 250, {Key(kKeyPageUp)}, u"255"},
        {"a page from the end wraps", 18, 19, 255, {Key(kKeyPageUp)}, u"0"},
        {"a step past the end wraps", 18, 19, 255, {Key(kKeyRight)}, u"0"},
        {"a step below the start wraps", 18, 19, 0, {Key(kKeyLeft)}, u"255"},
        {"a page below the start stops there", 18, 19, 10, {Key(kKeyPageDown)}, u"0"},
        {"Up and Down leave the number to the dialog", 18, 19, 7, {Key(kKeyUp), Key(kKeyDown)}, u"7"},
        {"digits typed replace the number", 11, 12, 100, {Text(u"42")}, u"42"},
        {"a step goes on from the typed number", 11, 12, 100, {Text(u"42"), Key(kKeyRight)}, u"43"},
        {"without wrapping a step stops at the end", 11, 12, 255, {Key(kKeyRight)}, u"255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text;
        Run({[&](TestDialog& d) {
                 UpDown& spin = Get<UpDown>(d, c.spinId);
                 spin.SetRange(0, 255);
                 // The start number is in the edit before the focus comes, so the arriving focus
                 // selects it. That is why typing 42 over 100 gives 42 and not 10042.
                 spin.SetPosition(c.start);
                 d.FocusControl(c.editId);
             },
             [&](TestDialog&) {
                 for (const Input& input : c.inputs) {
                     if (input.key != 0) Press(input.key);
                     if (!input.text.empty()) Type(std::u16string(input.text));
                 }
             },
             [&](TestDialog& d) { text = d.ControlText(c.editId); }});
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(ControlsTest, EachTapOnAHorizontalSpinnerIsOneStepItsRightHalfRaising) {
    std::vector<std::u16string> values;
    Run({[&](TestDialog& d) {
             UpDown& spin = Get<UpDown>(d, 19);
             spin.SetRange(0, 255);
             spin.SetPosition(10);
             const Rect r = spin.ScreenRect();
             // Three pixels in from the right edge is well inside the raising half, and the
             // height's middle keeps the tap off the borders.
             Tap(r.right - 3, r.top + r.Height() / 2);
         },
         [&](TestDialog& d) {
             values.push_back(d.ControlText(18));
             const Rect r = d.ControlById(19)->ScreenRect();
             // A second tap on the same spot must count as one more step, 11 to 12, and not merge
             // with the first into a double tap.
             Tap(r.right - 3, r.top + r.Height() / 2);
         },
         [&](TestDialog& d) {
             values.push_back(d.ControlText(18));
             const Rect r = d.ControlById(19)->ScreenRect();
             Tap(r.left + 3, r.top + r.Height() / 2);
         },
         [&](TestDialog& d) { values.push_back(d.ControlText(18)); }});
    EXPECT_EQ(values, (std::vector<std::u16string>{u"11", u"12", u"11"}));
}

// Typed letters add up to a prefix until a pause ends it. The clock belongs to the test device, so
// the pause takes no real time.
TEST_F(ControlsTest, AListBoxSelectsTheEntryWhoseNameIsTyped) {
    struct Case {
        const char* name;
        int start;
        std::vector<Input> inputs;  // a key 0 with no text is a pause of two seconds
        int expected;
    };
    // The voices of a speech engine, as the voice list shows them.
    const char16_t* voices[] = {u"Afrikaans", u"English (America)", u"English (Great Britain)", u"Esperanto",
                                u"Russian", u"russian-lite", u"Serbian"};
    // Worked out: "eee" goes 1, 2, 3, one entry for each letter, whereas "es" goes to 1 and then,
    // as a prefix, to 3. With a pause between them, e goes to 1 and s alone to 6, Serbian. Entry 5
    // followed by "a" runs past the end and comes round to 0.
    const Case cases[] = {
        {"a letter goes to the first name with it", 0, {Text(u"r")}, 4},
        {"capitals do not count", 0, {Text(u"R")}, 4},
        {"the same letter again goes on to the next", 0, {Text(u"eee")}, 3},
        {"letters typed together make a prefix", 0, {Text(u"es")}, 3},
        {"a longer prefix may stay on the entry", 0, {Text(u"english (g")}, 2},
        {"the search goes round from the top", 5, {Text(u"a")}, 0},
        {"after a pause a letter starts anew", 0, {Text(u"e"), {}, Text(u"s")}, 6},
        {"a name no entry has changes nothing", 1, {Text(u"z")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int selection = -2;
        // The rows share one fixture, and the check at the end of each row asks whether this row
        // alone caused a notice.
        notices_.clear();
        // The second step fills this list from the row's inputs, and the three steps after it each
        // run one entry through RunTyped. A row may therefore have at most three inputs; a fourth
        // would never be sent.
        std::vector<std::function<void()>> typed;
        std::size_t nextTyped = 0;
        const auto RunTyped = [&] {
            // Rows with fewer than three inputs leave the remaining steps with nothing to do.
            if (nextTyped < typed.size()) typed[nextTyped++]();
        };
        Run({[&](TestDialog& d) {
                 ListBox& list = Get<ListBox>(d, 13);
                 for (const char16_t* voice : voices) list.Add(voice);
                 // Choosing the start entry from the program sends no notice. The row for "z"
                 // relies on this, since it expects none at all.
                 list.SetSelection(c.start);
                 d.FocusControl(13);
             },
             [&](TestDialog&) {
                 // Each input in a step of its own, so that a pause falls between the letters.
                 for (const Input& input : c.inputs) {
                     // Inputs here are either pauses or text. A key press put in this table would
                     // not be sent, as the other branch only types.
                     if (input.key == 0 && input.text.empty()) {
                         typed.push_back([&] { device_.AdvanceClock(2000); });
                     } else {
                         typed.push_back([&] { Type(std::u16string(input.text)); });
                     }
                 }
             },
             [&](TestDialog&) { RunTyped(); }, [&](TestDialog&) { RunTyped(); }, [&](TestDialog&) { RunTyped(); },
             [&](TestDialog& d) { selection = Get<ListBox>(d, 13).Selection(); }});
        EXPECT_EQ(selection, c.expected);
        // The user's choice tells the dialog, as a step does.
        EXPECT_EQ(notices_.empty(), c.expected == c.start);
    }
}

// The rows start with the given row selected, focused and scrolled into view, since keys and pages
// count from there. The list has thirty rows, 0 to 29.
TEST_F(ControlsTest, AListViewPagesJumpsToTypedNamesAndTellsADoubleTap) {
    struct Case {
        const char* name;
        int start;
        std::vector<Input> inputs;  // tapAt: a tap on that row
        int expected;
        bool activated;
    };
    // An expected -1 stands for a row that depends on the height of the view and is worked out
    // after the run. In the "r", "o" row, r leaves row 2 for row 3, and "ro" still fits row 3, so
    // the selection stays there.
    const Case cases[] = {
        {"Page Down moves a page less one row", 0, {Key(kKeyPageDown)}, -1, false},
        {"Page Down stops at the last row", 28, {Key(kKeyPageDown)}, 29, false},
        {"Page Up stops at the first row", 1, {Key(kKeyPageUp)}, 0, false},
        {"End and Home", 4, {Key(kKeyEnd), Key(kKeyHome)}, 0, false},
        {"a typed name", 0, {Text(u"row2")}, 2, false},
        {"a first letter goes on to the next match", 2, {Text(u"r"), Text(u"o")}, 3, false},
        {"one tap selects", 0, {TapAt(3)}, 3, false},
        {"two taps on a row open it", 0, {TapAt(3, true)}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int selection = -2, visible = 0;
        // An activation left over from an earlier row would otherwise make this one look
        // activated.
        notices_.clear();
        Run({[&](TestDialog& d) {
                 ListView& view = Get<ListView>(d, 17);
                 FillRows(view, 30);
                 view.SetRowState(c.start, ListView::kStateSelected | ListView::kStateFocused,
                                  ListView::kStateSelected | ListView::kStateFocused);
                 view.ScrollIntoView(c.start);
                 d.FocusControl(17);
             },
             [&](TestDialog& d) {
                 ListView& view = Get<ListView>(d, 17);
                 // The number of rows that fit depends on the font and the screen, so it is asked
                 // for and not written into the table.
                 visible = view.VisibleRows();
                 for (const Input& input : c.inputs) {
                     if (input.key != 0) Press(input.key);
                     for (char16_t ch : input.text) Type(std::u16string(1, ch));
                     if (input.tapAt >= 0) {
                         const Rect r = view.ScreenRect();
                         // Rows begin two pixels below the top of the view, and three more put the
                         // tap inside the row. The top row is subtracted because the tap needs a
                         // place on the screen: with the list unscrolled, row 3 is three row
                         // heights down.
                         const int y = r.top + 2 + view.RowHeight() * (input.tapAt - view.TopRow()) + 3;
                         for (int i = 0; i < (input.tapTwice ? 2 : 1); ++i) Tap(r.left + 20, y);
                     }
                 }
             },
             [&](TestDialog& d) { selection = Get<ListView>(d, 17).Selection(); }});
        // A page moves one row less than fits, so the last visible row becomes the first of the
        // next page. With five rows in view, a page from row 0 would end on row 4.
        EXPECT_EQ(selection, c.expected >= 0 ? c.expected : c.start + visible - 1);
        // Selecting a row sends notices of its own, so the activation is searched for among them.
        const bool activated = std::find(notices_.begin(), notices_.end(), Notice{17, kNotifyItemActivated}) != notices_.end();
        EXPECT_EQ(activated, c.activated);
    }
}

// Of the four characters, a and the minus sign are refused, each with its own beep, while 1 and 2
// go in.
TEST_F(ControlsTest, ADigitsOnlyEditRefusesOtherCharactersWithABeep) {
    std::u16string text;
    Run({[&](TestDialog& d) { d.FocusControl(11); Type(u"1a2-"); }, [&](TestDialog& d) { text = d.ControlText(11); }});
    EXPECT_EQ(text, u"12");
    EXPECT_EQ(device_.BeepCount(), 2);
}

TEST_F(ControlsTest, AOneLineEditScrollsToKeepItsCaretInView) {
    // home starts at -1 so that the 0 expected later can only come from the edit itself.
    int scrolled = 0, home = -1;
    Run({[&](TestDialog& d) { d.FocusControl(10); Type(u"a rather long text that cannot fit into the box at all"); },
         [&](TestDialog& d) {
             Edit& edit = Get<Edit>(d, 10);
             scrolled = edit.ScrollX();
             Press(kKeyHome);
         },
         [&](TestDialog& d) { home = Get<Edit>(d, 10).ScrollX(); }});
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(home, 0);
}

// Down scrolls the text while there is more below and moves the focus on once the end is in view,
// so a user with only keys does not get stuck in the box.
TEST_F(ControlsTest, AReadOnlyMultiLineEditWrapsAndScrollsThenLetsTheFocusGo) {
    int lines = 0, visible = 0, top = -1;
    bool kept = false, moved = false;
    Run({[&](TestDialog& d) {
             d.SetCellText(16, u"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix words that make a line much too long for the box, even on a screen four hundred and eighty pixels wide");
             d.FocusControl(16);
             Edit& edit = Get<Edit>(d, 16);
             // The count includes lines made by wrapping: the last sentence is too wide for the
             // box and so takes two lines or more.
             lines = edit.LineCount();
             visible = edit.VisibleLines();
             Type(u"typed");
             Press(kKeyDown);
         },
         [&](TestDialog& d) {
             top = Get<Edit>(d, 16).TopLine();
             kept = d.ControlById(16)->HasFocus();
             // These presses must be enough to pass the last line, after which one of them moves
             // the focus. A longer text or a lower box may need more.
             for (int i = 0; i < 10; ++i) Press(kKeyDown);
         },
         [&](TestDialog& d) { moved = !d.ControlById(16)->HasFocus(); }});
    EXPECT_GE(lines, 7);  // six breaks and one wrapped line
    EXPECT_LT(visible, lines);
    EXPECT_EQ(top, 1);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(moved);
}

// The first argument is the entry after which the search begins, so -1 starts at the top. Program
// calls take effect at once, so a single step can both call and check.
TEST_F(ControlsTest, AListBoxSearchesByExactTextAndByPrefixIgnoringCapitals) {
    Run({[&](TestDialog& d) {
        ListBox& list = Get<ListBox>(d, 13);
        for (const char16_t* s : {u"Next page", u"Find next", u"Find", u"Далее", u"дальше"}) list.Add(s);
        // "Find next" comes before "Find": the prefix search stops at the first of them, the exact
        // search passes it and takes the second.
        EXPECT_EQ(list.FindPrefix(-1, u"find"), 1);
        EXPECT_EQ(list.FindExact(-1, u"FIND"), 2);
        // Ignoring capitals has to work for Cyrillic letters as well, not just for ASCII.
        EXPECT_EQ(list.FindPrefix(-1, u"ДАЛ"), 3);
        EXPECT_EQ(list.FindPrefix(3, u"дал"), 4);
        EXPECT_EQ(list.FindPrefix(4, u"дал"), 3);  // goes round from the top
        EXPECT_EQ(list.FindPrefix(-1, u"Nothing"), -1);
        EXPECT_EQ(list.SelectPrefix(-1, u"Next"), 0);
        // A failed search returns -1 and leaves the earlier selection, entry 0, as it was.
        EXPECT_EQ(list.SelectPrefix(-1, u"Zzz"), -1);
        EXPECT_EQ(list.Selection(), 0);
        // Removing the selected entry leaves nothing selected; the selection does not pass to the
        // entry that moves up into its place.
        EXPECT_TRUE(list.Remove(0));
        EXPECT_EQ(list.Selection(), -1);
        EXPECT_FALSE(list.SetSelection(9));
    }});
    // Even the calls that changed the selection sent nothing, as the program made them and not the
    // user.
    EXPECT_TRUE(notices_.empty());
}

// The selection goes from 0 by two Rights to 2, by a third round to 0, and by the spinner's step
// back round to 2.
TEST_F(ControlsTest, AListBoxStepsByKeysAndItsSpinnerAndTellsTheDialog) {
    std::vector<int> selections;
    Run({[&](TestDialog& d) {
             ListBox& list = Get<ListBox>(d, 13);
             for (const char16_t* s : {u"Auto", u"Win", u"DOS"}) list.Add(s);
             list.SetSelection(0);
             d.FocusControl(13);
             Press(kKeyRight);
             Press(kKeyRight);
         },
         [&](TestDialog& d) {
             selections.push_back(Get<ListBox>(d, 13).Selection());
             Press(kKeyRight);  // the spinner wraps, and so do the keys
         },
         [&](TestDialog& d) {
             selections.push_back(Get<ListBox>(d, 13).Selection());
             // Unlike SetSelection, a step of the spinner made from the program does tell the
             // dialog, both of the new selection and of the spinner's move.
             Get<UpDown>(d, 14).Step(-1);
         },
         [&](TestDialog& d) { selections.push_back(Get<ListBox>(d, 13).Selection()); }});
    EXPECT_EQ(selections, (std::vector<int>{2, 0, 2}));
    // Three of the selection notices come from keys, which add none from the spinner. The fourth
    // comes from Step and arrives before the spinner's own notice.
    const std::vector<Notice> expected = {{13, kNotifySelectionChanged}, {13, kNotifySelectionChanged},
                                          {13, kNotifySelectionChanged}, {13, kNotifySelectionChanged},
                                          {14, kNotifyScrolled}};
    EXPECT_EQ(notices_, expected);
}

TEST_F(ControlsTest, AnUpDownKeepsItsEditsNumberInRange) {
    struct Case {
        int lower, upper, start, step;
        std::u16string_view typed;  // typed into the edit before the step; empty: nothing typed
        int expected;
    };
    // Spinner 12 does not wrap; 19 wraps and is given high-to-low, as the colour boxes are. Text
    // too large for a number is not one: the step starts from where the spinner was.
    const Case noWrap[] = {{0, 10, 10, 1, u"", 10}, {0, 10, 0, -1, u"", 0}, {-10, 10, 3, 1, u"", 4},
                           {0, 10, 5, 1, u"7", 8}, {0, 10, 5, 1, u"2147483648", 6}};
    // With the range given as 255 to 0, a step of 1 goes towards the second bound and so lowers
    // the number: 5 becomes 4. Past 0 it wraps to 255, and a step of -1 from 255 wraps to 0.
    const Case reversed[] = {{255, 0, 5, 1, u"", 4}, {255, 0, 0, 1, u"", 255}, {255, 0, 255, -1, u"", 0},
                             {255, 0, 254, -1, u"", 255}};
    std::vector<std::u16string> results;
    Run({[&](TestDialog& d) {
        // All cases share one dialog. Setting the range and the position anew each time keeps them
        // independent of each other.
        for (const Case& c : noWrap) {
            UpDown& spin = Get<UpDown>(d, 12);
            spin.SetRange(c.lower, c.upper);
            spin.SetPosition(c.start);
            // This has to follow SetPosition, which writes its own number into the edit. A typed 7
            // then steps to 8, while 2147483648, one more than a 32-bit int holds, is ignored and
            // 5 steps to 6.
            if (!c.typed.empty()) d.SetCellText(11, c.typed);
            spin.Step(c.step);
            results.push_back(d.ControlText(11));
        }
        for (const Case& c : reversed) {
            UpDown& spin = Get<UpDown>(d, 19);
            spin.SetRange(c.lower, c.upper);
            spin.SetPosition(c.start);
            spin.Step(c.step);
            results.push_back(d.ControlText(18));
        }
    }});
    const std::vector<std::u16string> expected = {u"10", u"0", u"4", u"8", u"6", u"4", u"255", u"0", u"255"};
    EXPECT_EQ(results, expected);
}

// The vertical spinner raises in its upper half and lowers in its lower half: 50 goes up to 51,
// then two taps below bring it to 49.
TEST_F(ControlsTest, AnUpDownIsSteppedByTapsOnItsHalvesAndGivesTheFocusToItsEdit) {
    std::u16string afterUp, afterDown;
    bool focused = false;
    Run({[&](TestDialog& d) {
             UpDown& spin = Get<UpDown>(d, 12);
             spin.SetRange(0, 100);
             spin.SetPosition(50);
             const Rect r = spin.ScreenRect();
             Tap(r.left + r.Width() / 2, r.top + 2);
         },
         [&](TestDialog& d) {
             afterUp = d.ControlText(11);
             // No call in this test gives edit 11 the focus, so the tap on the spinner must have
             // done it.
             focused = d.ControlById(11)->HasFocus();
             const Rect r = d.ControlById(12)->ScreenRect();
             Tap(r.left + r.Width() / 2, r.bottom - 2);
             Tap(r.left + r.Width() / 2, r.bottom - 2);
         },
         [&](TestDialog& d) { afterDown = d.ControlText(11); }});
    EXPECT_EQ(afterUp, u"51");
    EXPECT_EQ(afterDown, u"49");
    EXPECT_TRUE(focused);
}

TEST_F(ControlsTest, LeftAndRightInAnEditWithASpinnerStepTheNumber) {
    std::u16string text;
    Run({[&](TestDialog& d) {
             UpDown& spin = Get<UpDown>(d, 12);
             spin.SetRange(0, 10);
             spin.SetPosition(5);
             d.FocusControl(11);
             // Two steps up and one down from 5 make 6. The keys change the number here and do not
             // move the caret.
             Press(kKeyRight);
             Press(kKeyRight);
             Press(kKeyLeft);
         },
         [&](TestDialog& d) { text = d.ControlText(11); }});
    EXPECT_EQ(text, u"6");
}

// The box goes on by the action key, off by a tap and on again by SetChecked. Two notices are
// expected, because neither the program's call nor the tap on the disabled box sends one.
TEST_F(ControlsTest, ACheckBoxTogglesByActionAndTapAndTellsTheDialog) {
    std::vector<bool> states;
    Run({[&](TestDialog& d) { d.FocusControl(15); Press(kKeyAction); },
         [&](TestDialog& d) {
             states.push_back(d.IsChecked(15));
             const Rect r = d.ControlById(15)->ScreenRect();
             Tap(r.left + 5, r.top + 5);
         },
         [&](TestDialog& d) {
             states.push_back(d.IsChecked(15));
             d.SetChecked(15, true);
             states.push_back(d.IsChecked(15));
             // A disabled box takes no tap.
             const Rect r = d.ControlById(20)->ScreenRect();
             Tap(r.left + 5, r.top + 5);
         },
         [&](TestDialog& d) { states.push_back(d.IsChecked(20)); }});
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(notices_, (std::vector<Notice>{{15, kNotifyClicked}, {15, kNotifyClicked}}));
}

// Eight readings for seven controls that can take the focus: the last one shows that the move
// after 18 comes back round to 10.
TEST_F(ControlsTest, FocusMovesSkipDisabledControlsAndWrap) {
    std::vector<int> order;
    Run({[&](TestDialog& d) {
        d.FocusControl(10);
        for (int i = 0; i < 8; ++i) {
            order.push_back(system_->Input().Focus()->Id());
            // The focus has moved by the time this returns, so the next reading in the same step
            // already sees it.
            d.MoveFocus(true);
        }
    }});
    // Up-downs never take the focus; the disabled box 20 is skipped.
    EXPECT_EQ(order, (std::vector<int>{10, 11, 13, 15, 16, 17, 18, 10}));
}

TEST_F(ControlsTest, AControlTellsItsDialogWhenItGetsAndLosesTheFocus) {
    Run({[&](TestDialog& d) {
        d.FocusControl(17);
        d.FocusControl(15);
    }});
    // The dialog's first control had the focus when the dialog opened.
    const std::vector<Notice> expected = {{10, kNotifySetFocus}, {10, kNotifyKillFocus}, {17, kNotifySetFocus},
                                          {17, kNotifyKillFocus}, {15, kNotifySetFocus}, {15, kNotifyKillFocus}};
    // Each control reports its loss before the next reports its gain. The final loss, by box 15,
    // comes after the test's own step, when the dialog closes.
    EXPECT_EQ(focusNotices_, expected);
}

// The program's changes at first run without notices. Then one key and one tap follow, and those
// two are all that the dialog hears of.
TEST_F(ControlsTest, AListViewKeepsOneSelectedRowAndTellsUserChanges) {
    int afterDelete = 0, afterDown = -1, tapped = -1;
    Run({[&](TestDialog& d) {
             ListView& view = Get<ListView>(d, 17);
             FillRows(view, 5);
             view.SetRowState(1, ListView::kStateSelected | ListView::kStateFocused,
                               ListView::kStateSelected | ListView::kStateFocused);
             // The last argument says which states may change. It leaves out the focus here, so
             // the selection moves to row 3 while row 1 remains the focused row.
             view.SetRowState(3, ListView::kStateSelected, ListView::kStateSelected);
             EXPECT_EQ(view.Selection(), 3);
             EXPECT_EQ(view.RowState(1) & ListView::kStateSelected, 0u);
             EXPECT_EQ(view.FocusedRow(), 1);
             EXPECT_EQ(view.CellText(2, 0), u"1342f");
             EXPECT_EQ(view.CellText(2, 1), u"row2");
             // Row 3 is the selected one, so nothing is selected afterwards, and row4 moves up to
             // index 3.
             EXPECT_TRUE(view.DeleteRow(3));
             afterDelete = view.Selection();
             EXPECT_EQ(view.CellText(3, 1), u"row4");
             // Both states are set on row 0 so that Down has a known place to start from and ends
             // on row 1.
             view.SetRowState(0, ListView::kStateSelected | ListView::kStateFocused,
                               ListView::kStateSelected | ListView::kStateFocused);
             d.FocusControl(17);
             Press(kKeyDown);
         },
         [&](TestDialog& d) {
             ListView& view = Get<ListView>(d, 17);
             afterDown = view.Selection();
             const Rect r = view.ScreenRect();
             Tap(r.left + 20, r.top + 2 + view.RowHeight() * 2 + 3);
         },
         [&](TestDialog& d) { tapped = Get<ListView>(d, 17).Selection(); }});
    EXPECT_EQ(afterDelete, -1);
    EXPECT_EQ(afterDown, 1);
    EXPECT_EQ(tapped, 2);
    EXPECT_EQ(notices_, (std::vector<Notice>{{17, kNotifyItemChanged}, {17, kNotifyItemChanged}}));
}

TEST_F(ControlsTest, AListViewScrollsARowIntoView) {
    int top = -1, visible = 0;
    Run({[&](TestDialog& d) {
        ListView& view = Get<ListView>(d, 17);
        FillRows(view, 30);
        visible = view.VisibleRows();
        EXPECT_TRUE(view.ScrollIntoView(25));
        // The top row is read before the call with row 30, which is one past the last row and must
        // be refused.
        top = view.TopRow();
        EXPECT_FALSE(view.ScrollIntoView(30));
    }});
    EXPECT_GT(top, 0);
    EXPECT_LE(top, 25);
    // Together with the check before it, this puts row 25 inside the range of rows on show without
    // fixing how many fit.
    EXPECT_GT(top + visible, 25);
}

// The states are set in the first step and the pixels read in the second, when the screen has been
// drawn again.
TEST_F(ControlsTest, FocusSelectionAndTicksShowOnTheScreen) {
    Color focusedBorder = 0, focusedInner = 0, plainBorder = 0, rowFill = 0, tick = 0;
    bool blackInDisabled = false;
    bool whiteText = false;
    Run({[&](TestDialog& d) {
             d.FocusControl(10);
             ListView& view = Get<ListView>(d, 17);
             FillRows(view, 3);
             view.SetRowState(0, ListView::kStateSelected, ListView::kStateSelected);
             d.SetChecked(15, true);
         },
         [&](TestDialog& d) {
             const Rect edit = d.ControlById(10)->ScreenRect();
             focusedBorder = Screen().Pixel(edit.left + 10, edit.top);
             focusedInner = Screen().Pixel(edit.left + 10, edit.top + 1);
             const Rect other = d.ControlById(11)->ScreenRect();
             plainBorder = Screen().Pixel(other.left + 10, other.top);
             const Rect row = d.ControlById(17)->ScreenRect();
             // Near the right end the short text does not reach, so the pixel shows the row's fill
             // and not a letter.
             rowFill = Screen().Pixel(row.right - 12, row.top + 4);
             for (int x = row.left; x < row.right; ++x) {
                 for (int y = row.top + 2; y < row.top + 2 + Get<ListView>(d, 17).RowHeight(); ++y) {
                     // One white pixel anywhere in the selected row is enough, so the check does
                     // not depend on the shapes of the letters.
                     whiteText = whiteText || Screen().Pixel(x, y) == kWhite;
                 }
             }
             const Rect box = d.ControlById(15)->ScreenRect();
             tick = Screen().Pixel(box.left + 3 + 8, box.top + box.Height() / 2 + 2);
             const Rect off = d.ControlById(20)->ScreenRect();
             // The scan starts 28 pixels in, to the right of the tick box, so that only the label
             // is looked at.
             for (int x = off.left + 28; x < off.right; ++x) {
                 for (int y = off.top; y < off.bottom; ++y) {
                     blackInDisabled = blackInDisabled || Screen().Pixel(x, y) == kBlack;
                 }
             }
         }});
    EXPECT_EQ(focusedBorder, theme::kFocus);
    EXPECT_EQ(focusedInner, theme::kFocus);  // the focus frame is two pixels thick
    EXPECT_EQ(plainBorder, theme::kBorder);
    EXPECT_EQ(rowFill, theme::kSelection);
    EXPECT_TRUE(whiteText);
    EXPECT_EQ(tick, theme::kText);
    EXPECT_FALSE(blackInDisabled);  // a disabled box's text is grey
}

// Follows the Back key through three cases: without the override it cancels, with it the dialog
// gets a hot-key message, and when passed on it goes to the focused control. The test needs the
// menu bar, so Run is called with withBar set.
TEST_F(ControlsTest, TheBackKeyCancelsUnlessTheDialogAsksForIt) {
    std::u16string text;
    bool cancelledPlain = false;
    Run({[&](TestDialog&) { Press(kKeyBack); },
         [&](TestDialog& d) {
             cancelledPlain = cancelled_;
             // Cleared so that the check at the end can only be met by a new Cancel.
             cancelled_ = false;
             d.GetMenuBar()->SetBackKeyOverride(true);
             d.SetCellText(10, u"abc");
             d.FocusControl(10);
             Press(kKeyBack);
         },
         [&](TestDialog& d) {
             // The dialog got the key as a hot-key message; handing it to the edit deletes a letter.
             EXPECT_EQ(hotKeys_, std::vector<int>{kKeyBack});
             d.PassBackKeyToFocus({d.Handle(), kMsgHotKey, kKeyBack, MakeHotKeyParam(0, kKeyBack)});
             text = d.ControlText(10);
             // A check box has no text to delete from, so the same message passed on with the
             // focus here ends in a Cancel.
             d.FocusControl(15);
             d.PassBackKeyToFocus({d.Handle(), kMsgHotKey, kKeyBack, MakeHotKeyParam(0, kKeyBack)});
         }},
        true);
    EXPECT_TRUE(cancelledPlain);
    EXPECT_EQ(text, u"ab");
    EXPECT_TRUE(cancelled_);
}

}  // namespace
}  // namespace quillo::platform::testing
