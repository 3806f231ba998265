// The Keys dialog through the real reader: its layout and soft keys, the action shown for each
// key (the first action that begins with the bound name), binding by choosing an action, Ok
// installing the edited map with its hot keys at once and for the next run, Cancel and the Back
// key keeping the old map, and the reader's keys being the dialog's own while it is open.
#include <gtest/gtest.h>

#include "app/KeysDialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UpDown.h"
#include "resources/ResourceIds.h"
#include "tests/app/KeyMapConfig.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKey0;
using platform::kKeyDown;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeySoftLeft;
using platform::kKeyUp;
using platform::ListBox;

// Fixture that runs the reader on a Russian sample book, with key bindings written to its
// configuration. Bind has to come before Run, because the reader takes its key map from that file.
// The lambdas given to Run are steps that execute later, between the queued key presses and taps,
// so the helpers look the dialog and the window up anew at each call instead of keeping pointers
// to them.
class KeysDialogTest : public ReaderTest {
protected:
    void SetUp() override { book_ = CopySample("russian-cp1251.txt"); }
    // Keys left out of the map are written as "None", so Bind({}) gives a reader without bound
    // keys.
    void Bind(const std::map<std::size_t, std::string>& bound) { WriteConfig({"File=" + book_, ButtonsLine(bound)}); }

    Step OpenKeys() { return Menu({u"Settings", u"Keys"}); }
    // Null whenever the active window is not a Keys dialog, so steps that dereference it must run
    // while the dialog is open.
    KeysDialog* Keys() { return dynamic_cast<KeysDialog*>(System().Input().ActiveWindow()); }
    ListBox& List(int id) {
        ListBox* list = Keys() ? Keys()->ControlAs<ListBox>(id) : nullptr;
        EXPECT_NE(list, nullptr);
        static ListBox none;
        return list ? *list : none;
    }
    std::u16string ShownAction() { return List(r::kKeysActionList).SelectedText(); }
    std::int32_t PageStart() { return Window().View().page.pageStart; }
    // Reads the map installed in the reader window, not the copy being edited in the dialog. The
    // index is a position in the key map (0 for '0', 10 for '*'), not a virtual key code.
    const WideString& Bound(std::size_t key) { return Window().View().settings.keyMap[key].actionName; }

    std::string book_;
};

TEST_F(KeysDialogTest, TheDialogHasItsDocumentedLayoutListsAndSoftKeysAndStopsSpeech) {
    Bind({});
    // Filled by the callback passed last to Run, which attaches the engine before the first step;
    // the steps capture it by reference for that reason.
    std::shared_ptr<CountingSpeechEngine::Counts> counts;
    Run({OpenKeys(),
         [&] {
             // A failed ASSERT leaves only this lambda. The Cancel step after it still runs.
             ASSERT_NE(Keys(), nullptr);
             EXPECT_EQ(counts->stops, 1);
             EXPECT_FALSE(Window().View().hotKeysRegistered);
             const std::string dump = Dump();
             EXPECT_NE(dump.find("window kind=dialog id=223 title=\"Keys\" focus=0 softkeys=\"Ok\"|\"Menu\""),
                       std::string::npos)
                 << dump;
             // The 17 items match the 17 positions of the "Buttons" line, and the first key starts
             // selected with the focus on it.
             EXPECT_NE(dump.find("control id=1094 kind=list text=\"Key '0'\" value=\"\" checked=0 selection=0 "
                                 "enabled=1 focus=1 items=17"),
                       std::string::npos)
                 << dump;
             // With nothing bound, key '0' resolves to "None", the first of the 16 actions.
             EXPECT_NE(dump.find("control id=1096 kind=list text=\"None\" value=\"\" checked=0 selection=0 "
                                 "enabled=1 focus=0 items=16"),
                       std::string::npos)
                 << dump;
             // The lists hold the keys and the actions in their tables' order.
             const KeyMap keys = MakeDefaultKeyMap();
             const ActionList actions = ActionNames();
             for (std::size_t i = 0; i < keys.size(); ++i) {
                 EXPECT_EQ(List(r::kKeysKeyList).ControlText(static_cast<int>(i)), keys[i].keyName);
             }
             for (std::size_t i = 0; i < actions.size(); ++i) {
                 EXPECT_EQ(List(r::kKeysActionList).ControlText(static_cast<int>(i)), actions[i]);
             }
             // Each control where the template puts it, in dialog units.
             struct Place {
                 int id;
                 int x, y, cx, cy;
             };
             const Place places[] = {{r::kKeysKeyList, 30, 2, 63, 12},
                                     {r::kKeysKeySpin, 92, 1, 10, 14},
                                     {r::kKeysActionList, 30, 19, 63, 12},
                                     {r::kKeysActionSpin, 92, 17, 10, 14}};
             for (const Place& p : places) {
                 const platform::Control* control = Keys()->ControlById(p.id);
                 ASSERT_NE(control, nullptr) << p.id;
                 // The expected rectangle goes through the dialog's own unit conversion, so the
                 // table can stay in template units whatever the pixel size.
                 EXPECT_EQ(control->RectInParent(), Keys()->ToPixels(p.x, p.y, p.cx, p.cy)) << p.id;
             }
             // A spinner steps its buddy, so each one must be tied to the list it stands beside.
             EXPECT_EQ(Keys()->ControlAs<platform::UpDown>(r::kKeysKeySpin)->Buddy(),
                       Keys()->ControlById(r::kKeysKeyList));
             EXPECT_EQ(Keys()->ControlAs<platform::UpDown>(r::kKeysActionSpin)->Buddy(),
                       Keys()->ControlById(r::kKeysActionList));
         },
         Menu({u"Cancel"}),
         [&] { EXPECT_EQ(System().Input().ActiveWindow(), &Window()); }},
        [&](ReaderWindow& window) { counts = AttachCountingEngine(window); });
}

TEST_F(KeysDialogTest, EachKeyShowsTheFirstActionBeginningWithItsBoundName) {
    // "Find" must not land on "Find next", "Nonsense" matches no action and leaves the list
    // without a text, and "mark UNREAD" shows that letter case is ignored. '5' is unbound and
    // shows "None".
    Bind({{kDigit0, "Find"}, {kDigit0 + 1, "Find next"}, {kDigit0 + 2, "Nonsense"}, {kDigit0 + 3, "Mark read"},
          {kDigit0 + 4, "mark UNREAD"}});
    // What the action list shows as the key list steps from '0' to '5' and back to '3'.
    const std::u16string expected[] = {u"Find", u"Find next", u"", u"Mark read", u"Mark unread", u"None", u"Mark unread",
                                       u"Mark read"};
    std::vector<std::u16string> shown;
    std::vector<Step> steps{OpenKeys(), [&] { shown.push_back(ShownAction()); }};
    for (int i = 0; i < 5; ++i) {
        steps.push_back(Press(kKeyRight));
        steps.push_back([&] { shown.push_back(ShownAction()); });
    }
    // Stepping back shows that the action is looked up again in both directions: '5' to '4' gives
    // "Mark unread", then '3' gives "Mark read".
    for (int i = 0; i < 2; ++i) {
        steps.push_back(Press(kKeyLeft));
        steps.push_back([&] { shown.push_back(ShownAction()); });
    }
    steps.push_back(Menu({u"Cancel"}));
    Run(steps);
    // Eight texts are expected: one on opening, five steps right and two left. Comparing whole
    // vectors also catches a step that recorded nothing.
    EXPECT_EQ(shown, std::vector<std::u16string>(std::begin(expected), std::end(expected)));
}

TEST_F(KeysDialogTest, TheSpinnersStepTheirListsAndEachListFollowsTheOther) {
    Bind({{kDigit0 + 1, "Speak"}});
    // Taps on the lower half of a vertical spinner step its list forward.
    const auto tapLowerHalf = [this](int id) {
        // The control is looked up when the step runs, since no dialog exists while the list of
        // steps is being built. The id is captured by value because the parameter is gone by then.
        return [this, id] {
            const platform::Rect rect = Keys()->ControlById(id)->ScreenRect();
            device_.PushTap((rect.left + rect.right) / 2, rect.bottom - 2);
        };
    };
    Run({OpenKeys(), tapLowerHalf(r::kKeysKeySpin),
         [&] {
             EXPECT_EQ(List(r::kKeysKeyList).Selection(), 1);
             EXPECT_EQ(ShownAction(), u"Speak");
         },
         tapLowerHalf(r::kKeysActionSpin),
         [&] { EXPECT_EQ(ShownAction(), u"Pause"); },
         Press(kKeySoftLeft),
         [&] {
             // Only the key selected when the action list moved is changed; '0', selected at
             // first, keeps its "None".
             EXPECT_EQ(Bound(1), u"Pause");
             EXPECT_EQ(Bound(0), u"None");
         }});
}

TEST_F(KeysDialogTest, OkInstallsTheEditedMapAtOnceAndForTheNextRun) {
    // '5' turned pages before; the user unbinds it and binds '2' and '8'.
    Bind({{kDigit0 + 5, "Next page"}});
    // Lives outside the steps because the second run compares its page with the one found in the
    // first.
    std::int32_t second = 0;
    std::vector<Step> steps{OpenKeys()};
    // Only queues presses. Left and Right act on whichever list has the focus, so Down and Up must
    // bracket each change of action.
    const auto press = [&](int key, int times) {
        for (int i = 0; i < times; ++i) steps.push_back(Press(key));
    };
    press(kKeyRight, 2);   // Key '2'
    press(kKeyDown, 1);    // to the actions
    press(kKeyRight, 1);   // "Next page"
    press(kKeyUp, 1);      // back to the keys
    press(kKeyRight, 3);   // Key '5'
    // '2' already holds "Next page" in the edited map, and '5' still shows it too: two keys may
    // share an action.
    steps.push_back([&] { EXPECT_EQ(ShownAction(), u"Next page"); });
    press(kKeyDown, 1);
    press(kKeyLeft, 1);    // "None"
    press(kKeyUp, 1);
    press(kKeyRight, 3);   // Key '8'
    steps.push_back([&] { EXPECT_EQ(ShownAction(), u"None"); });
    press(kKeyDown, 1);
    press(kKeyRight, 2);   // "Previous page"
    steps.push_back([&] {
        // Nothing is installed before Ok.
        EXPECT_EQ(Bound(2), u"None");
        EXPECT_EQ(Keys()->EditedKeyMap()[2].actionName, u"Next page");
    });
    press(kKeySoftLeft, 1);  // Ok
    steps.push_back([&] {
        EXPECT_EQ(System().Input().ActiveWindow(), &Window());
        EXPECT_EQ(Bound(2), u"Next page");
        EXPECT_EQ(Bound(5), u"None");
        EXPECT_EQ(Bound(8), u"Previous page");
        EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0 + 2), &Window());
        EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0 + 8), &Window());
        // The key of the old map is let go of.
        EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0 + 5), nullptr);
    });
    steps.push_back(Press(kKey0 + 2));
    steps.push_back([&] {
        second = PageStart();
        EXPECT_GT(second, 0);
    });
    // The page is past the start by now, so an unchanged position means that '5' really does
    // nothing.
    steps.push_back(Press(kKey0 + 5));
    steps.push_back([&] { EXPECT_EQ(PageStart(), second); });
    steps.push_back(Press(kKey0 + 8));
    steps.push_back([&] { EXPECT_EQ(PageStart(), 0); });
    steps.push_back(Menu({u"Exit"}));
    EXPECT_EQ(Run(steps), platform::kIdOk);
    // The whole line is compared, so the unbound '5' must have been saved as "None" along with the
    // other keys.
    EXPECT_NE(ConfigText().find(ButtonsLine({{kDigit0 + 2, "Next page"}, {kDigit0 + 8, "Previous page"}})),
              std::string::npos)
        << ConfigText();

    // Bind is not called again: these bindings can only come from what the first run saved. That
    // run ended at page start 0, so one press of '2' must reach the same second page.
    Run({Press(kKey0 + 2),
         [&] {
             EXPECT_EQ(PageStart(), second);
             EXPECT_EQ(Bound(8), u"Previous page");
         },
         Press(kKey0 + 8),
         [&] { EXPECT_EQ(PageStart(), 0); }});
}

TEST_F(KeysDialogTest, CancelAndTheBackKeyKeepTheBindingsAndThePageIsLaidOutAgain) {
    struct Case {
        const char* name;
        bool backKey;
    };
    // The Back key goes to the focused list, which has no use for it: the dialog cancels.
    const Case cases[] = {{"Menu > Cancel", false}, {"the Back key", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, so both start from the same binding.
        Bind({{kDigit0, "Next page"}});
        Run({OpenKeys(), Press(kKeyDown), Press(kKeyRight),
             [&] {
                 // An edit is pending at this point; without one, keeping the old map would prove
                 // nothing.
                 EXPECT_EQ(ShownAction(), u"Previous page");
                 // A page laid out again gets its lines back.
                 Window().Context().page.layout.lines.clear();
             },
             c.backKey ? Press(platform::kKeyBack) : Menu({u"Cancel"}),
             [&] {
                 EXPECT_EQ(System().Input().ActiveWindow(), &Window());
                 EXPECT_EQ(Bound(0), u"Next page");
                 EXPECT_FALSE(Window().View().page.layout.lines.empty());
                 // The reader has to take its hot keys back after a cancel as well as after Ok.
                 EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0), &Window());
             },
             Press(kKey0),
             [&] { EXPECT_GT(PageStart(), 0); }});
    }
}

TEST_F(KeysDialogTest, ABoundKeyIsTheDialogsOwnWhileItIsOpen) {
    Bind({{kDigit0 + 2, "Next page"}, {kStarKey, "Full-screen"}, {kDigit0 + 9, "Exit"}});
    // Each key would leave a trace if it reached the reader: a turned page, full-screen mode, or
    // the reader's exit. The press of '2' after Cancel turns the page, which shows that the
    // binding itself works.
    Run({OpenKeys(), Press(kKey0 + 2), Press(platform::kKeyStar), Press(kKey0 + 9),
         [&] {
             ASSERT_NE(Keys(), nullptr);
             EXPECT_EQ(PageStart(), 0);
             EXPECT_FALSE(Window().View().fullScreen);
             EXPECT_EQ(System().Input().HotKeyHolder(0, kKey0 + 2), nullptr);
         },
         Menu({u"Cancel"}),
         Press(kKey0 + 2),
         [&] { EXPECT_GT(PageStart(), 0); }});
}

TEST_F(KeysDialogTest, ADialogThatCannotGetItsSoftKeysEndsAsCancelled) {
    Bind({{kDigit0, "Next page"}});
    // Switched on in a step, once the reader is up with the menu that opens the dialog, so that
    // the failure meets the dialog's own menu bar.
    Run({[&] { System().Automation().SetShellFailure(platform::ShellOperation::kCreateMenuBar, true); },
         OpenKeys(),
         [&] {
             System().Automation().SetShellFailure(platform::ShellOperation::kCreateMenuBar, false);
             // No step closes the dialog: it must have ended by itself, with the reader active,
             // the old binding kept and the hot keys registered again.
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Bound(0), u"Next page");
             EXPECT_TRUE(Window().View().hotKeysRegistered);
         }});
}

}  // namespace
}  // namespace quillo::testing
