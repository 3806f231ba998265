// The controls: what their keys, taps and programmatic calls do, what they tell the dialog, and
// a few pixels of how they look.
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
constexpr DialogTemplate kDialogs[] = {{.id = 70, .caption = u"Controls", .cx = 102, .cy = 200, .controls = kControls}};
constexpr MenuLine kLines[] = {{0, MenuLineKind::kPopup, u"Menu"}, {1, MenuLineKind::kItem, u"Cancel", kIdCancel}};
constexpr MenuTemplate kMenus[] = {{70, kLines}};
constexpr MenuBarTemplate kBars[] = {
    {70, 70, {SoftKeyKind::kCommand, 0, u"Ok", kIdOk, 0}, {SoftKeyKind::kDropDown, 0, u"Menu", 0, 0}}};
const ResourceCatalog kCatalog(kDialogs, kMenus, kBars, {}, {});

struct Notice {
    int id;
    int code;
    bool operator==(const Notice&) const = default;
};

class ControlsTest : public UiTest {
protected:
    ControlsTest() : UiTest(kCatalog) {}

    // Runs the dialog; `steps` run one per idle moment with the dialog at hand; it then ends.
    void Run(std::vector<std::function<void(TestDialog&)>> steps, bool withBar = false) {
        TestDialog dialog(70, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
            if (m.id == kMsgInitDialog && withBar) CreateMenuBar(d, 70);
            const int code = NotifyCode(m.wParam);
            if (m.id == kMsgCommand && (code == kNotifySetFocus || code == kNotifyKillFocus)) {
                focusNotices_.push_back({CommandId(m.wParam), code});
                return 0;
            }
            if (m.id == kMsgCommand && NotifyCode(m.wParam) != 0) {
                notices_.push_back({CommandId(m.wParam), NotifyCode(m.wParam)});
                return 0;
            }
            if (m.id == kMsgCommand && CommandId(m.wParam) == kIdCancel) cancelled_ = true;
            if (m.id == kMsgHotKey) hotKeys_.push_back(HotKeyVirtualKey(m.lParam));
            if (m.id == kMsgCommand && NotifyCode(m.wParam) == 0 && CommandId(m.wParam) >= 10) {
                notices_.push_back({CommandId(m.wParam), 0});
            }
            return std::nullopt;
        });
        std::vector<std::function<void()>> wrapped;
        for (auto& step : steps) wrapped.push_back([&dialog, step] { step(dialog); });
        wrapped.push_back([&dialog] { dialog.EndDialog(kIdOk); });
        Steps(std::move(wrapped));
        dialog.RunModal(*system_);
    }

    template <class T>
    static T& Get(TestDialog& d, int id) {
        T* control = d.ControlAs<T>(id);
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }

    std::vector<Notice> notices_;
    std::vector<Notice> focusNotices_;
    std::vector<int> hotKeys_;
    bool cancelled_ = false;
};

TEST_F(ControlsTest, AnEditTypesDeletesAndMovesItsCaret) {
    std::u16string text;
    int caret = -1;
    Run({[&](TestDialog& d) { d.FocusControl(10); Type(u"abcd"); },
         [&](TestDialog&) { Press(kKeyLeft); Press(kKeyLeft); Press(kKeyBackspace); },
         [&](TestDialog&) { Press(kKeyDelete); Press(kKeyHome); Type(u"X"); },
         [&](TestDialog& d) {
             text = d.ControlText(10);
             caret = Get<Edit>(d, 10).Caret();
             Press(kKeyEnd);
             d.SetCellText(10, u"quiet");
         },
         [&](TestDialog& d) { EXPECT_EQ(Get<Edit>(d, 10).Caret(), 5); }});
    EXPECT_EQ(text, u"Xad");
    EXPECT_EQ(caret, 1);
    // Four letters, a backspace, a delete and an X; setting the text from the program is quiet.
    EXPECT_EQ(notices_.size(), 7u);
    for (const Notice& n : notices_) EXPECT_EQ(n, (Notice{10, kNotifyEditChanged}));
}

TEST_F(ControlsTest, ADigitsOnlyEditRefusesOtherCharactersWithABeep) {
    std::u16string text;
    Run({[&](TestDialog& d) { d.FocusControl(11); Type(u"1a2-"); }, [&](TestDialog& d) { text = d.ControlText(11); }});
    EXPECT_EQ(text, u"12");
    EXPECT_EQ(device_.BeepCount(), 2);
}

TEST_F(ControlsTest, AOneLineEditScrollsToKeepItsCaretInView) {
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

TEST_F(ControlsTest, AReadOnlyMultiLineEditWrapsAndScrollsThenLetsTheFocusGo) {
    int lines = 0, visible = 0, top = -1;
    bool kept = false, moved = false;
    Run({[&](TestDialog& d) {
             d.SetCellText(16, u"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix words that make a line much too long for the box, even on a screen four hundred and eighty pixels wide");
             d.FocusControl(16);
             Edit& edit = Get<Edit>(d, 16);
             lines = edit.LineCount();
             visible = edit.VisibleLines();
             Type(u"typed");
             Press(kKeyDown);
         },
         [&](TestDialog& d) {
             top = Get<Edit>(d, 16).TopLine();
             kept = d.ControlById(16)->HasFocus();
             for (int i = 0; i < 10; ++i) Press(kKeyDown);
         },
         [&](TestDialog& d) { moved = !d.ControlById(16)->HasFocus(); }});
    EXPECT_GE(lines, 7);  // six breaks and one wrapped line
    EXPECT_LT(visible, lines);
    EXPECT_EQ(top, 1);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(moved);
}

TEST_F(ControlsTest, AListBoxSearchesByExactTextAndByPrefixIgnoringCapitals) {
    Run({[&](TestDialog& d) {
        ListBox& list = Get<ListBox>(d, 13);
        for (const char16_t* s : {u"Next page", u"Find next", u"Find", u"Далее", u"дальше"}) list.Add(s);
        EXPECT_EQ(list.FindPrefix(-1, u"find"), 1);
        EXPECT_EQ(list.FindExact(-1, u"FIND"), 2);
        EXPECT_EQ(list.FindPrefix(-1, u"ДАЛ"), 3);
        EXPECT_EQ(list.FindPrefix(3, u"дал"), 4);
        EXPECT_EQ(list.FindPrefix(4, u"дал"), 3);  // goes round from the top
        EXPECT_EQ(list.FindPrefix(-1, u"Nothing"), -1);
        EXPECT_EQ(list.SelectPrefix(-1, u"Next"), 0);
        EXPECT_EQ(list.SelectPrefix(-1, u"Zzz"), -1);
        EXPECT_EQ(list.Selection(), 0);
        EXPECT_TRUE(list.Remove(0));
        EXPECT_EQ(list.Selection(), -1);
        EXPECT_FALSE(list.SetSelection(9));
    }});
    EXPECT_TRUE(notices_.empty());
}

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
             Get<UpDown>(d, 14).Step(-1);
         },
         [&](TestDialog& d) { selections.push_back(Get<ListBox>(d, 13).Selection()); }});
    EXPECT_EQ(selections, (std::vector<int>{2, 0, 2}));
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
    const Case reversed[] = {{255, 0, 5, 1, u"", 4}, {255, 0, 0, 1, u"", 255}, {255, 0, 255, -1, u"", 0},
                             {255, 0, 254, -1, u"", 255}};
    std::vector<std::u16string> results;
    Run({[&](TestDialog& d) {
        for (const Case& c : noWrap) {
            UpDown& spin = Get<UpDown>(d, 12);
            spin.SetRange(c.lower, c.upper);
            spin.SetPosition(c.start);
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
             Press(kKeyRight);
             Press(kKeyRight);
             Press(kKeyLeft);
         },
         [&](TestDialog& d) { text = d.ControlText(11); }});
    EXPECT_EQ(text, u"6");
}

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

TEST_F(ControlsTest, FocusMovesSkipDisabledControlsAndWrap) {
    std::vector<int> order;
    Run({[&](TestDialog& d) {
        d.FocusControl(10);
        for (int i = 0; i < 8; ++i) {
            order.push_back(system_->Input().Focus()->Id());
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
    EXPECT_EQ(focusNotices_, expected);
}

void FillRows(ListView& view, int rows) {
    view.InsertColumn(0, u"111", 0);
    view.InsertColumn(1, u"333", 165);
    for (int i = 0; i < rows; ++i) {
        const int r = view.InsertRow(i, u"1342f");
        const std::string name = "row" + std::to_string(i);
        view.SetCellText(r, 1, std::u16string(name.begin(), name.end()));
    }
}

TEST_F(ControlsTest, AListViewKeepsOneSelectedRowAndTellsUserChanges) {
    int afterDelete = 0, afterDown = -1, tapped = -1;
    Run({[&](TestDialog& d) {
             ListView& view = Get<ListView>(d, 17);
             FillRows(view, 5);
             view.SetRowState(1, ListView::kStateSelected | ListView::kStateFocused,
                               ListView::kStateSelected | ListView::kStateFocused);
             view.SetRowState(3, ListView::kStateSelected, ListView::kStateSelected);
             EXPECT_EQ(view.Selection(), 3);
             EXPECT_EQ(view.RowState(1) & ListView::kStateSelected, 0u);
             EXPECT_EQ(view.FocusedRow(), 1);
             EXPECT_EQ(view.CellText(2, 0), u"1342f");
             EXPECT_EQ(view.CellText(2, 1), u"row2");
             EXPECT_TRUE(view.DeleteRow(3));
             afterDelete = view.Selection();
             EXPECT_EQ(view.CellText(3, 1), u"row4");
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
        top = view.TopRow();
        EXPECT_FALSE(view.ScrollIntoView(30));
    }});
    EXPECT_GT(top, 0);
    EXPECT_LE(top, 25);
    EXPECT_GT(top + visible, 25);
}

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
             rowFill = Screen().Pixel(row.right - 12, row.top + 4);
             for (int x = row.left; x < row.right; ++x) {
                 for (int y = row.top + 2; y < row.top + 2 + Get<ListView>(d, 17).RowHeight(); ++y) {
                     whiteText = whiteText || Screen().Pixel(x, y) == kWhite;
                 }
             }
             const Rect box = d.ControlById(15)->ScreenRect();
             tick = Screen().Pixel(box.left + 3 + 8, box.top + box.Height() / 2 + 2);
             const Rect off = d.ControlById(20)->ScreenRect();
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

TEST_F(ControlsTest, TheBackKeyCancelsUnlessTheDialogAsksForIt) {
    std::u16string text;
    bool cancelledPlain = false;
    Run({[&](TestDialog&) { Press(kKeyBack); },
         [&](TestDialog& d) {
             cancelledPlain = cancelled_;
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
