// Menus: the model changed by position, and menus opened from the soft-key bar, driven by keys,
// taps and paths of texts, with the owner's notifications in the order the reader relies on.
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Shell.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace quillo::platform::testing {
namespace {

// Checks the menu model by itself, then menus opened over a running dialog. Run shows the dialog
// with soft-key bar 50 and writes each menu notification and command into log_ as text, while the
// steps set beforehand press, tap or follow a path of texts. Comparing log_ with a list of strings
// checks both what was sent and in which order. Pop-ups exist while the menu is open, so steps
// copy rectangles, colours and screen models into locals for the checks after Run.
constexpr auto kItem = MenuLineKind::kItem;
constexpr auto kPopup = MenuLineKind::kPopup;
constexpr auto kSeparator = MenuLineKind::kSeparator;

// The first number is the depth: a line belongs to the nearest pop-up above it that is one level
// shallower. Inside "Menu" the positions are Alpha 0, Greyed 1, File 2, Book 3, the separator 4
// and Exit 5. The tests below use these positions directly, so adding or moving a line shifts
// their expectations.
constexpr MenuLine kLines[] = {
    {0, kPopup, u"Menu"},
    {1, kItem, u"Alpha", 101},
    {1, kItem, u"Greyed", 102, kMenuGrayed},
    {1, kPopup, u"File"},
    {2, kItem, u"Open...", 111},
    {2, kSeparator},
    {2, kItem, u"Mru1", 120},
    {2, kItem, u"Mru2", 121},
    {1, kPopup, u"Book"},
    {2, kPopup, u"Find"},
    {3, kItem, u"Start", 131},
    {3, kItem, u"Next", 132},
    {2, kItem, u"Go to page", 133},
    {1, kSeparator},
    {1, kItem, u"Exit", 199},
};
constexpr MenuTemplate kMenus[] = {{50, kLines}};
// Bar 50 sends command 300 from its left key and drops "Menu" down from its right one.
constexpr MenuBarTemplate kBars[] = {
    {50, 50, {SoftKeyKind::kCommand, 0, u"Next page", 300, 0}, {SoftKeyKind::kDropDown, 0, u"Menu", 0, 0}},
    {51, 77, {SoftKeyKind::kCommand, 0, u"Ok", 1, 0}, {}},  // names a menu that does not exist
};
constexpr DialogTemplate kDialogs[] = {{.id = 60, .caption = u"Menus", .cx = 102, .cy = 86}};
const ResourceCatalog kCatalog(kDialogs, kMenus, kBars, {}, {});

TEST(MenuModel, BuildsNestedPopUpsFromTheOutline) {
    const Menu menu = Menu::FromTemplate(kMenus[0]);
    ASSERT_EQ(menu.ItemCount(), 1);
    const Menu& top = *menu.SubMenu(0);
    ASSERT_EQ(top.ItemCount(), 6);
    // Separators take up a position like items do: "Open...", the separator, Mru1 and Mru2 make 4.
    EXPECT_EQ(top.SubMenu(2)->ItemCount(), 4);
    EXPECT_EQ(top.SubMenu(3)->SubMenu(0)->ItemAt(1)->id, 132);
    EXPECT_TRUE(top.ItemAt(1)->grayed);
    // A plain item has no submenu, and position 6 is one past the last of the six. Both give null.
    EXPECT_EQ(top.SubMenu(0), nullptr);
    EXPECT_EQ(top.ItemAt(6), nullptr);
}

TEST(MenuModel, ItemsAreReplacedByPosition) {
    Menu menu = Menu::FromTemplate(kMenus[0]);
    // This is a reference into the tree, so the edits below change the menu itself and not a copy.
    Menu& file = *menu.SubMenu(0)->SubMenu(2);
    // Everything after "Open..." and its separator goes, one deletion at position 2 at a time.
    int deleted = 0;
    while (file.DeleteItem(2)) ++deleted;
    // File starts with 4 entries. The first deletion takes Mru1 and moves Mru2 down to position 2,
    // the second takes Mru2, and the third finds just 2 entries left and returns false.
    EXPECT_EQ(deleted, 2);
    file.AppendItem(120, u"war.txt");
    file.AppendItem(121, u"peace.txt");
    file.InsertItem(0, Menu::Item{MenuLineKind::kItem, u"First", 99});
    // Two entries were kept, two appended and one put in front: First, "Open...", the separator,
    // war.txt, peace.txt. Position 5 is thus the first one out of range.
    ASSERT_EQ(file.ItemCount(), 5);
    EXPECT_EQ(file.ItemAt(0)->text, u"First");
    EXPECT_EQ(file.ItemAt(3)->text, u"war.txt");
    EXPECT_EQ(file.ItemAt(4)->id, 121);
    EXPECT_FALSE(file.DeleteItem(5));
    EXPECT_FALSE(file.DeleteItem(-1));
    // Commands are looked up by id through the nested pop-ups too: 132 sits in Find, which sits in
    // Book. Checking and enabling by id reach as deep, and an unknown id gives false.
    EXPECT_NE(menu.FindCommand(132), nullptr);
    EXPECT_TRUE(menu.CheckItem(133, true));
    EXPECT_TRUE(menu.FindCommand(133)->checked);
    EXPECT_TRUE(menu.EnableItem(102, true));
    EXPECT_FALSE(menu.FindCommand(102)->grayed);
    EXPECT_FALSE(menu.CheckItem(4444, true));
}

class MenuTest : public UiTest {
protected:
    MenuTest() : UiTest(kCatalog) {}

    // Runs the dialog with its soft-key bar; records the owner's menu notifications and commands.
    int Run(std::function<void(TestDialog&, const Message&)> also = {}) {
        // The extra handler runs before the switch, so it can rebuild a pop-up before its first
        // item is written to the log. Its answer is not used: the switch still decides what the
        // message returns.
        TestDialog dialog(60, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
            if (also) also(d, m);
            switch (m.id) {
                case kMsgInitDialog:
                    bar_ = CreateMenuBar(d, 50);
                    EXPECT_NE(bar_, nullptr);
                    return std::nullopt;
                case kMsgEnterMenuLoop: log_.push_back("enter"); return 0;
                case kMsgExitMenuLoop: log_.push_back("exit"); return 0;
                case kMsgInitMenuPopup: {
                    // The message carries the menu about to open in wParam and its position in the
                    // parent in lParam. Book opened from the root is logged as "popup Find at 3",
                    // Find being its first item and 3 its own place.
                    const Menu* menu = reinterpret_cast<const Menu*>(m.wParam);
                    log_.push_back("popup " + ToUtf8(menu->ItemAt(0)->text) + " at " + std::to_string(m.lParam));
                    return 0;
                }
                case kMsgCommand: {
                    const int id = CommandId(m.wParam);
                    // Cancel and Exit end the dialog without being logged. That is why the tests
                    // can finish with a Back key, once no menu is open, and find no trace of it in
                    // log_.
                    if (id == kIdCancel || id == 199) {
                        d.EndDialog(id);
                    } else {
                        log_.push_back("command " + std::to_string(id));
                    }
                    return 0;
                }
                default: return std::nullopt;
            }
        });
        dialog_ = &dialog;
        const int result = dialog.RunModal(*system_);
        dialog_ = nullptr;
        return result;
    }

    // What the owner heard, in order of arrival. A test that calls Run more than once has to clear
    // it in between.
    std::vector<std::string> log_;
    // Set while the dialog is being initialised, so a step may use it but code before Run may not.
    MenuBar* bar_ = nullptr;
    TestDialog* dialog_ = nullptr;
};

TEST_F(MenuTest, AMenuChosenByKeysSendsItsCommandAfterTheMenuCloses) {
    Steps({[&] { Press(kKeySoftRight); },
           [&] { Press(kKeyDown); },   // Alpha -> (Greyed is skipped) File
           [&] { Press(kKeyRight); },  // opens File on "Open..."
           [&] { Press(kKeyDown); },   // Mru1, past the separator
           [&] { Press(kKeyAction); },
           [&] { Press(kKeyBack); }});
    Run();
    // The number after "at" is File's position in the root, not its depth. The command comes after
    // "exit", so the owner gets it with the menu already gone.
    const std::vector<std::string> expected = {"enter", "popup Alpha at 0", "popup Open... at 2", "exit", "command 120"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MenuTest, BackClosesTheNestedPopUpThenTheMenu) {
    ScreenModel open;
    ScreenModel afterBack;
    Steps({[&] { Press(kKeySoftRight); },
           [&] { Press(kKeyUp); },     // wraps to Exit
           [&] { Press(kKeyUp); },     // Book
           [&] { Press(kKeyRight); },  // Book -> Find
           [&] { open = system_->Automation().Describe(); Press(kKeyBack); },
           [&] { afterBack = system_->Automation().Describe(); Press(kKeyBack); },
           [&] { EXPECT_EQ(system_->Menus().OpenMenu(), nullptr); Press(kKeyBack); }});
    Run();
    ASSERT_EQ(open.menu.size(), 2u);
    // Up from Alpha at 0 wraps to Exit at 5, and the next Up passes the separator at 4 and lands
    // on Book at 3.
    EXPECT_TRUE(open.menu[0][3].selected);
    EXPECT_EQ(open.menu[0][3].text, u"Book");
    EXPECT_EQ(open.menu[1][0].text, u"Find");
    EXPECT_EQ(afterBack.menu.size(), 1u);
    // Closing the nested pop-up sends no notification of its own: "exit" comes once, when the
    // whole menu goes.
    const std::vector<std::string> expected = {"enter", "popup Alpha at 0", "popup Find at 3", "exit"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MenuTest, AMenuChosenByTapsSendsItsCommand) {
    Steps({[&] { Tap(400, 630); },  // the right half of the soft-key bar
           [&] {
               // Tap "Book", then in its pop-up "Go to page".
               const MenuPopup& root = system_->Menus().OpenMenu()->Level(0);
               const Rect item = root.ItemRect(3).Offset(root.ScreenRect().left, root.ScreenRect().top);
               Tap(item.left + 10, item.top + 5);
           },
           [&] {
               // Level(1) exists once the tap on Book has been handled, so this has to be a step
               // of its own.
               const MenuPopup& book = system_->Menus().OpenMenu()->Level(1);
               const Rect item = book.ItemRect(1).Offset(book.ScreenRect().left, book.ScreenRect().top);
               Tap(item.left + 10, item.top + 5);
           },
           [&] { Press(kKeyBack); }});
    Run();
    const std::vector<std::string> expected = {"enter", "popup Alpha at 0", "popup Find at 3", "exit", "command 133"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MenuTest, ATapOutsideTheMenuClosesItWithoutACommand) {
    // The menu hangs at the lower right of the screen, so (10, 100) lies outside it.
    Steps({[&] { Press(kKeySoftRight); }, [&] { Tap(10, 100); }, [&] { Press(kKeyBack); }});
    Run();
    const std::vector<std::string> expected = {"enter", "popup Alpha at 0", "exit"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MenuTest, TheLeftSoftKeySendsItsCommand) {
    // The key and a tap at x = 60, in the left half of the bar, must do the same, hence two equal
    // entries in the log.
    Steps({[&] { Press(kKeySoftLeft); }, [&] { Tap(60, 630); }, [&] { Press(kKeyBack); }});
    Run();
    EXPECT_EQ(log_, (std::vector<std::string>{"command 300", "command 300"}));
}

TEST_F(MenuTest, MenusOpenUpwardsFromTheRightSoftKeyAndNestLeftwards) {
    Rect root, nested, rootItem;
    Steps({[&] { Press(kKeySoftRight); },
           [&] { Press(kKeyDown); },
           [&] { Press(kKeyRight); },
           [&] {
               root = system_->Menus().OpenMenu()->Level(0).ScreenRect();
               nested = system_->Menus().OpenMenu()->Level(1).ScreenRect();
               const MenuPopup& level = system_->Menus().OpenMenu()->Level(0);
               rootItem = level.ItemRect(2).Offset(root.left, root.top);
               Press(kKeyBack);
           },
           [&] { Press(kKeyBack); },
           [&] { Press(kKeyBack); }});
    Run();
    // The bar is 26 pixels high at the foot of a 640-pixel screen, so the menu's bottom edge is at
    // 614, the top of the bar.
    EXPECT_EQ(root.bottom, 640 - 26);
    EXPECT_EQ(root.right, 480);
    // The nested pop-up overlaps its parent by 2 pixels and starts 1 pixel above the item that
    // opened it.
    EXPECT_EQ(nested.right, root.left + 2);
    EXPECT_EQ(nested.top, rootItem.top - 1);
}

TEST_F(MenuTest, TheSelectedItemIsInvertedAndTheSoftKeyLabelsAreCentred) {
    // Both colours start as the opposite of what is expected, so the test also fails if the step
    // that reads them does not run.
    Color selectedFill = kWhite, otherFill = kBlack;
    int leftInk = 0, rightInk = 0;
    Steps({[&] {
               // The left label: white ink in the left half of the bar, centred on that half.
               int minX = 480, maxX = 0;
               // Rows 614 to 639 are the bar. The leftmost and rightmost white pixels give the
               // label's extent, and their midpoint its centre: ink from 100 to 139 gives (100 +
               // 139 + 1) / 2 = 120.
               for (int y = 614; y < 640; ++y) {
                   for (int x = 0; x < 240; ++x) {
                       if (Screen().Pixel(x, y) == kWhite) {
                           minX = std::min(minX, x);
                           maxX = std::max(maxX, x);
                       }
                   }
               }
               leftInk = (minX + maxX + 1) / 2;
               minX = 480, maxX = 0;
               for (int y = 614; y < 640; ++y) {
                   // The right half is measured from column 241, so column 240 belongs to neither
                   // scan.
                   for (int x = 241; x < 480; ++x) {
                       if (Screen().Pixel(x, y) == kWhite) {
                           minX = std::min(minX, x);
                           maxX = std::max(maxX, x);
                       }
                   }
               }
               rightInk = (minX + maxX + 1) / 2;
               Press(kKeySoftRight);
           },
           [&] {
               const MenuPopup& level = system_->Menus().OpenMenu()->Level(0);
               const Rect r = level.ItemRect(0).Offset(level.ScreenRect().left, level.ScreenRect().top);
               // Alpha at position 0 is selected when the menu opens, and File at position 2 is
               // not. Both are sampled 2 pixels below the item's top edge.
               selectedFill = Screen().Pixel(r.right - 3, r.top + 2);
               const Rect other = level.ItemRect(2).Offset(level.ScreenRect().left, level.ScreenRect().top);
               otherFill = Screen().Pixel(other.right - 30, other.top + 2);
               Press(kKeyBack);
           },
           [&] { Press(kKeyBack); }});
    Run();
    EXPECT_EQ(selectedFill, kBlack);
    EXPECT_EQ(otherFill, kWhite);
    // The halves of a 480-pixel bar have their centres at 120 and 360. The 2 pixels of tolerance
    // allow for ink that does not fill a label's width evenly.
    EXPECT_NEAR(leftInk, 120, 2);
    EXPECT_NEAR(rightInk, 360, 2);
}

// The reader rebuilds its recent-file items when the pop-up is about to open; the items shown are
// the new ones.
TEST_F(MenuTest, APopUpChangedInInitMenuPopupShowsTheChange) {
    ScreenModel model;
    // The path names "book.txt", which is not in the template, so it can be followed only if the
    // change made in the handler has reached the open menu.
    Steps({[&] { Press(kKeySoftRight); },
           [&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"File", u"book.txt"})); },
           [&] { Press(kKeyBack); }});
    Run([&](TestDialog&, const Message& m) {
        if (m.id != kMsgInitMenuPopup) return;
        Menu* popup = reinterpret_cast<Menu*>(m.wParam);
        // The handler is called for each pop-up that opens. For the root, position 2 is File,
        // whose old entries are replaced. When File itself opens, its position 2 is the plain item
        // "book.txt", SubMenu gives null and nothing is touched.
        if (Menu* file = popup->SubMenu(2)) {
            while (file->DeleteItem(2)) {
            }
            file->AppendItem(120, u"book.txt");
        }
    });
    EXPECT_EQ(log_.back(), "command 120");
}

TEST_F(MenuTest, AMenuPathIsFollowedAsAUserWould) {
    // Each flag starts as the wrong answer, so an attempt that was not made cannot pass.
    bool wrong = true, toPopup = true, greyed = true, right = false;
    // The four attempts are an unknown text, a path that stops on a pop-up, a greyed item and a
    // full path. In the second one Find is not opened, as the log has no "popup Start" for it,
    // while the fourth opens Find at position 0 of Book.
    Steps({[&] { wrong = system_->Automation().ChooseMenuPath({u"Book", u"Nothing"}); },
           [&] { toPopup = system_->Automation().ChooseMenuPath({u"Book", u"Find"}); },
           [&] { greyed = system_->Automation().ChooseMenuPath({u"Greyed"}); },
           [&] { right = system_->Automation().ChooseMenuPath({u"Book", u"Find", u"Next"}); },
           [&] { Press(kKeyBack); }});
    Run();
    EXPECT_FALSE(wrong);
    EXPECT_FALSE(toPopup);
    EXPECT_FALSE(greyed);
    EXPECT_TRUE(right);
    EXPECT_EQ(system_->Menus().OpenMenu(), nullptr);
    // Every attempt opened and closed the menu; only the last one chose.
    const std::vector<std::string> expected = {
        "enter", "popup Alpha at 0", "popup Find at 3", "exit",
        "enter", "popup Alpha at 0", "popup Find at 3", "exit",
        "enter", "popup Alpha at 0", "exit",
        "enter", "popup Alpha at 0", "popup Find at 3", "popup Start at 0", "exit", "command 132"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MenuTest, APathIsFollowedFromTheTopOfAMenuAlreadyOpen) {
    Steps({[&] { Press(kKeySoftRight); },
           [&] { Press(kKeyDown); },
           [&] { Press(kKeyRight); },
           [&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Alpha"})); },
           [&] { Press(kKeyBack); }});
    Run();
    EXPECT_EQ(log_.back(), "command 101");
    // A single "exit" shows that the open menu was used and not closed and opened again.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "exit"), 1);
}

// A hot key is the window's wherever the focus is, also inside a menu: that is why the reader
// gives its keys up when the menu opens.
TEST_F(MenuTest, AHotKeyReachesItsWindowInsideAMenuUntilGivenUp) {
    for (const bool giveUp : {false, true}) {
        int hotKeys = 0;
        int selected = -1;
        // Both passes share one fixture, so log_ and next_ have to go back to their starting
        // values before new steps are set.
        log_.clear();
        next_ = 0;
        Steps({[&] { Press(kKeySoftRight); },
               [&] { Press(kKeyDown); },
               [&] {
                   selected = system_->Menus().OpenMenu()->Level(0).Selected();
                   Press(kKeyBack);
               },
               [&] { Press(kKeyBack); }});
        Run([&](TestDialog& d, const Message& m) {
            // Down is the key chosen because the open menu would use it too, so the selection
            // shows who received it.
            if (m.id == kMsgInitDialog) d.RegisterHotKey(kKeyDown, 0, kKeyDown);
            if (m.id == kMsgHotKey) ++hotKeys;
            // The key is given up on entering the menu loop, which comes before the step that
            // presses Down.
            if (m.id == kMsgEnterMenuLoop && giveUp) d.UnregisterHotKey(kKeyDown);
        });
        EXPECT_EQ(hotKeys, giveUp ? 0 : 1);
        // While the hot key is held, the selection stays on Alpha at 0. Once it is given up, Down
        // moves past Greyed to File at 2.
        EXPECT_EQ(selected, giveUp ? 2 : 0);
    }
}

TEST_F(MenuTest, AMenuOpenedWithoutALoopLetsGoWhenClosedByAKey) {
    // The menu is opened by a direct call and not by a key or a tap.
    Steps({[&] { EXPECT_TRUE(bar_->OpenDropDown()); },
           [&] { EXPECT_NE(system_->Menus().OpenMenu(), nullptr); Press(kKeyBack); },
           [&] { EXPECT_EQ(system_->Menus().OpenMenu(), nullptr); Press(kKeySoftLeft); },
           [&] { Press(kKeyBack); }});
    Run();
    const std::vector<std::string> expected = {"enter", "popup Alpha at 0", "exit", "command 300"};
    EXPECT_EQ(log_, expected);
}

TEST_F(MenuTest, ABarMovedBelowTheScreenStillOpensItsMenuAboveTheScreenEdge) {
    Rect root;
    Steps({[&] {
               // The bar keeps its height of 26 but now starts at 640, just out of sight. The
               // menu's bottom edge is expected at that same line.
               bar_->Move({0, 640, 480, 666});
               Press(kKeySoftRight);
           },
           [&] {
               root = system_->Menus().OpenMenu()->Level(0).ScreenRect();
               Press(kKeyBack);
           },
           [&] { Press(kKeyBack); }});
    Run();
    EXPECT_EQ(root.bottom, 640);
}

TEST_F(MenuTest, ABarWithAMissingMenuIsNotMade) {
    // Both pointers start as a dummy non-null value that is not dereferenced, so a null at the end
    // must have come from CreateMenuBar. Bar 51 exists but names menu 77, and bar 9999 is not in
    // the catalog.
    MenuBar* missing = reinterpret_cast<MenuBar*>(1);
    MenuBar* none = reinterpret_cast<MenuBar*>(1);
    Steps({[&] { Press(kKeyBack); }});
    Run([&](TestDialog& d, const Message& m) {
        if (m.id != kMsgInitDialog) return;
        missing = CreateMenuBar(d, 51);
        none = CreateMenuBar(d, 9999);
    });
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace quillo::platform::testing
