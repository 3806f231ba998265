// The window system's core: the queue and Post, nested modal loops and their results, the focus
// messages around dialogs, timers on the virtual clock, hot keys and close requests.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Post.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace quillo::platform::testing {
namespace {

// Drives real modal loops with dialogs whose handlers log the messages they hear, then compares
// the logs with the expected order. Handlers open nested dialogs, post messages, set timers and
// claim hot keys, while queued steps supply keys, text and clock moves whenever a loop goes idle.
// The same steps serve whichever loop is running, the innermost one included. RunModal returns the
// code given to EndDialog, and by then the window is destroyed, so checks after it see what is
// left behind. Work that needs a running loop is started by a message posted from the init
// handler.
constexpr ControlTemplate kTwoEdits[] = {
    {ControlKind::kEdit, 10, u"", 4, 4, 90, 12},
    {ControlKind::kEdit, 11, u"", 4, 20, 90, 12},
};
// Handed to the dialogs directly, so no catalog is needed. With no controls in it, focus messages
// go to the dialog's own handler, where a test can log them.
constexpr DialogTemplate kPlain{.id = 500, .caption = u"Plain", .cx = 102, .cy = 86};
constexpr DialogTemplate kWithEdits{.id = 501, .caption = u"Edits", .cx = 102, .cy = 86, .controls = kTwoEdits};

// Uses the fixture's default of an empty catalog, so a dialog made from an id finds no template.
class WindowSystemTest : public UiTest {};

// Turns a message into readable text for the event logs; one without a name here shows up as its
// number, so a failed comparison still tells which it was.
std::string Name(std::uint32_t message) {
    switch (message) {
        case kMsgSetFocus: return "setfocus";
        case kMsgKillFocus: return "killfocus";
        case kMsgInitDialog: return "init";
        case kMsgDestroy: return "destroy";
        default: return std::to_string(message);
    }
}

TEST_F(WindowSystemTest, PostFromAnotherThreadIsDeliveredInOrder) {
    std::vector<std::intptr_t> received;
    TestDialog dialog(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgUser + 1) {
            // lParam carries the sender's index, so the list shows both a lost message and a
            // swapped pair.
            received.push_back(m.lParam);
            if (received.size() == 500) d.EndDialog(kIdOk);
            return 0;
        }
        if (m.id == kMsgInitDialog) {
            // The thread holds its own copy of the poster and never touches the dialog. It is
            // detached, so it may still be finishing when the 500th message ends the dialog.
            std::thread([poster = d.Poster()] {
                for (int i = 0; i < 500; ++i) poster.Post(kMsgUser + 1, 0, i);
            }).detach();
        }
        return std::nullopt;
    });
    // The loop spins on the empty headless queue until the other thread's messages have arrived.
    device_.SetIdleHook([] { std::this_thread::yield(); });
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    // The size is asserted first, because the loop below indexes 500 entries.
    ASSERT_EQ(received.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
}

TEST_F(WindowSystemTest, PostToAWindowThatIsGoneIsRefusedAndDropped) {
    int delivered = 0;
    // Declared outside the block so that it outlives the dialog it came from.
    MessagePoster poster;
    {
        TestDialog dialog(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
            if (m.id == kMsgInitDialog) {
                poster = d.Poster();
                // Queued now, but the dialog ends before the loop gets to it.
                EXPECT_TRUE(poster.Post(kMsgUser + 5, 0, 0));
                d.EndDialog(kIdCancel);
            }
            if (m.id == kMsgUser + 5) ++delivered;
            return std::nullopt;
        });
        EXPECT_EQ(dialog.RunModal(*system_), kIdCancel);
    }
    // The dialog object itself is gone by now; the poster must notice that and answer false.
    EXPECT_FALSE(poster.Post(kMsgUser + 5, 0, 0));
    TestDialog other(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgUser + 5) ++delivered;
        // Messages arrive in the order they were posted, so a leftover from the first dialog would
        // come out before this one and be counted.
        if (m.id == kMsgInitDialog) d.PostMessage(kMsgUser + 6);
        if (m.id == kMsgUser + 6) d.EndDialog(kIdOk);
        return std::nullopt;
    });
    EXPECT_EQ(other.RunModal(*system_), kIdOk);
    EXPECT_EQ(delivered, 0);
    // A poster that was never taken from a window has nowhere to post and refuses as well.
    EXPECT_FALSE(MessagePoster().Post(kMsgUser, 0, 0));
}

TEST_F(WindowSystemTest, APosterOutlivingItsWindowSystemPostsNothing) {
    // The speech engine's thread may still hold the reader's poster while the program ends.
    MessagePoster poster;
    TestDialog dialog(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            poster = d.Poster();
            // Accepted while the window lives, which shows that the later refusal comes from the
            // window system being gone and not from a poster that never worked.
            EXPECT_TRUE(poster.Post(kMsgUser + 5));
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    // Ends the window system ahead of TearDown, whose own reset then finds an empty pointer and
    // does nothing.
    system_.reset();
    EXPECT_FALSE(poster.Post(kMsgUser + 5));
}

TEST_F(WindowSystemTest, NestedModalLoopsReturnTheirResultsInOrder) {
    std::vector<std::string> events;
    TestDialog inner(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            events.push_back("inner init");
            // Posted, not handled here, so that the inner dialog ends from within its running loop
            // and not during its init.
            d.PostMessage(kMsgUser);
        }
        if (m.id == kMsgUser) d.EndDialog(7);
        if (m.id == kMsgDestroy) events.push_back("inner destroy");
        return std::nullopt;
    });
    TestDialog outer(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            events.push_back("outer init");
            d.PostMessage(kMsgUser);
        }
        if (m.id == kMsgUser) {
            // Blocks inside the outer dialog's handler: the inner loop runs to its end before the
            // next line, with the outer loop waiting underneath.
            const int result = inner.RunModal(&d);
            events.push_back("inner gave " + std::to_string(result));
            // By the time the inner RunModal returns, the outer dialog must already be active
            // again.
            EXPECT_EQ(system_->Input().ActiveWindow(), &d);
            d.EndDialog(3);
        }
        if (m.id == kMsgDestroy) events.push_back("outer destroy");
        return std::nullopt;
    });
    EXPECT_EQ(outer.RunModal(*system_), 3);
    // The inner window hears its destroy before its result is handed back, so "inner destroy"
    // comes ahead of "inner gave 7".
    const std::vector<std::string> expected = {"outer init", "inner init", "inner destroy", "inner gave 7",
                                               "outer destroy"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(system_->Input().ActiveWindow(), nullptr);
}

TEST_F(WindowSystemTest, ADialogWithoutTemplateGivesMinusOne) {
    TestDialog missing(4242);
    // No window is made, so there is no loop to run and no steps are needed.
    EXPECT_EQ(missing.RunModal(*system_), -1);
    EXPECT_FALSE(missing.IsCreated());
}

TEST_F(WindowSystemTest, EndingInInitDialogSkipsTheLoopButStillDestroys) {
    bool destroyed = false;
    bool painted = false;
    TestDialog dialog(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            // Ending here, before the loop starts, means that no paint message is handed out; the
            // painted flag is how the test sees that the loop was skipped.
            d.EndDialog(kIdCancel);
            return -1;
        }
        if (m.id == kMsgDestroy) destroyed = true;
        if (m.id == kMsgPaint) painted = true;
        return std::nullopt;
    });
    EXPECT_EQ(dialog.RunModal(*system_), kIdCancel);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(painted);
}

// The reader window has no controls and keeps the focus itself; a dialog opened over it takes the
// focus away (kill-focus) and gives it back (set-focus) before it hears its own end.
TEST_F(WindowSystemTest, FocusLeavesTheWindowBelowADialogAndComesBack) {
    std::vector<std::string> events;
    TestDialog dialog(kWithEdits, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) events.push_back("dialog init");
        if (m.id == kMsgDestroy) events.push_back("dialog destroy");
        return EndOnOkCancel(d, m);
    });
    TestDialog reader(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgSetFocus || m.id == kMsgKillFocus) events.push_back("reader " + Name(m.id));
        if (m.id == kMsgInitDialog) {
            // Opening the dialog is put off to a posted message, so that the reader has received
            // the focus before it loses it.
            d.PostMessage(kMsgUser);
            return 0;
        }
        if (m.id == kMsgUser) {
            // The argument is worked out before push_back adds it, so everything logged while the
            // dialog runs comes ahead of "dialog gave".
            events.push_back("dialog gave " + std::to_string(dialog.RunModal(&d)));
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    Steps({[&] { Press(kKeyAction); }});
    EXPECT_EQ(reader.RunModal(*system_), kIdOk);
    // The dialog hears its init while the reader still has the focus, and the reader has it back
    // before the dialog's destroy. The 1 is kIdOk, from the action key; the last kill-focus comes
    // as the reader itself ends.
    const std::vector<std::string> expected = {"reader setfocus", "dialog init", "reader killfocus",
                                               "reader setfocus", "dialog destroy", "dialog gave 1",
                                               "reader killfocus"};
    EXPECT_EQ(events, expected);
}

TEST_F(WindowSystemTest, AMessageBoxTakesTheFocusFromTheFocusedControlAndReturnsIt) {
    std::vector<std::string> events;
    TestDialog dialog(kWithEdits, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            d.PostMessage(kMsgUser);
        }
        if (m.id == kMsgUser) {
            // The second edit is chosen because a dialog gives the focus to its first one by
            // default; a box that merely restored the default would then fail the check.
            d.FocusControl(11);
            events.push_back("box gave " + std::to_string(ShowMessageBox(&d, u"Sure?", u"", kMessageBoxOkCancel)));
            EXPECT_TRUE(d.ControlById(11)->HasFocus());
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    Steps({[&] { Press(kKeyBack); }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    ASSERT_EQ(events.size(), 1u);
    // The back key answers the box with 2, its cancel result.
    EXPECT_EQ(events[0], "box gave 2");
}

TEST_F(WindowSystemTest, DialogControlsGetTheFocusByKeysAndTheDialogDefaults) {
    std::vector<int> commands;
    TestDialog dialog(kWithEdits, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        // Only commands with a notify code of 0 count, which keeps notifications from the edits
        // out of the list.
        if (m.id == kMsgCommand && NotifyCode(m.wParam) == 0) commands.push_back(CommandId(m.wParam));
        return EndOnOkCancel(d, m);
    });
    bool firstFocused = false, secondFocused = false, wrapped = false;
    // Each step sees the effect of the key pressed in the step before, as a pressed key is only
    // queued until the loop runs on. Down moves from edit 10 to 11 and then wraps back to 10.
    Steps({[&] { firstFocused = dialog.ControlById(10)->HasFocus(); Press(kKeyDown); },
           [&] { secondFocused = dialog.ControlById(11)->HasFocus(); Press(kKeyDown); },
           [&] { wrapped = dialog.ControlById(10)->HasFocus(); Press(kKeyAction); }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    EXPECT_TRUE(firstFocused);
    EXPECT_TRUE(secondFocused);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(commands, std::vector<int>{kIdOk});
}

TEST_F(WindowSystemTest, TimersFireOnTheVirtualClock) {
    std::vector<std::uint64_t> ticks;
    TestDialog dialog(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) d.SetTimer(1, 1000);
        if (m.id == kMsgTimer && m.wParam == 1) {
            ticks.push_back(device_.NowMs());
            // Killing the timer from its own third tick must hold: the 5000 ms added later would
            // be enough for five more.
            if (ticks.size() == 3) d.KillTimer(1);
        }
        return EndOnOkCancel(d, m);
    });
    // The clock stands at 0 and moves only by these calls. After 999 ms nothing may have fired; 1
    // ms more brings the first tick at 1000, and the next two advances bring 2000 and 3000.
    Steps({[&] { device_.AdvanceClock(999); },
           [&] { EXPECT_TRUE(ticks.empty()); device_.AdvanceClock(1); },
           [&] { device_.AdvanceClock(1000); },
           [&] { device_.AdvanceClock(1000); },
           [&] { device_.AdvanceClock(5000); },
           [&] { Press(kKeyBack); }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdCancel);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{1000, 2000, 3000}));
}

TEST_F(WindowSystemTest, ATimerOfTheWindowBelowStillTicksWhileADialogRuns) {
    int readerTicks = 0;
    TestDialog dialog(kPlain, EndOnOkCancel);
    TestDialog reader(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            d.SetTimer(1, 60000);
            d.PostMessage(kMsgUser);
        }
        if (m.id == kMsgTimer) ++readerTicks;
        if (m.id == kMsgUser) {
            // From here the dialog's loop is the one running, so both minutes pass in it, and the
            // ticks reach the reader's handler while the reader waits in this call.
            dialog.RunModal(&d);
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    Steps({[&] { device_.AdvanceClock(60000); }, [&] { device_.AdvanceClock(60000); }, [&] { Press(kKeyBack); }});
    EXPECT_EQ(reader.RunModal(*system_), kIdOk);
    EXPECT_EQ(readerTicks, 2);
}

TEST_F(WindowSystemTest, AHotKeyGoesToItsWindowOnlyWhileRegistered) {
    std::vector<int> hotKeys;
    TestDialog dialog(kWithEdits, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        // Key and id are packed into one number for the comparison: '4' is 52, so a press under id
        // 52 is logged as 52 * 1000 + 52 = 52052.
        if (m.id == kMsgHotKey) hotKeys.push_back(HotKeyVirtualKey(m.lParam) * 1000 + static_cast<int>(m.wParam));
        return EndOnOkCancel(d, m);
    });
    Steps({[&] {
               EXPECT_TRUE(dialog.RegisterHotKey(52, 0, '4'));
               // The key is held: nobody may take it again, not even the holder under another id.
               EXPECT_FALSE(dialog.RegisterHotKey(53, 0, '4'));
               // The refused attempt must leave the first registration in place.
               EXPECT_EQ(system_->Input().HotKeyHolder(0, '4'), &dialog);
               device_.PushKey('4');
               Type(u"4");
           },
           [&] {
               // While the hot key is held, the edit with the focus gets neither the key nor its
               // text.
               EXPECT_EQ(dialog.ControlText(10), u"");
               EXPECT_TRUE(dialog.UnregisterHotKey(52));
               // Giving up the same id a second time reports false, as nothing is registered under
               // it any more.
               EXPECT_FALSE(dialog.UnregisterHotKey(52));
               device_.PushKey('4');
               Type(u"4");
           },
           [&] {
               // With the key released, the same input lands in the edit; the single entry
               // expected in hotKeys shows that it raised no second hot-key message.
               EXPECT_EQ(dialog.ControlText(10), u"4");
               Press(kKeyAction);
           }});
    EXPECT_EQ(dialog.RunModal(*system_), kIdOk);
    EXPECT_EQ(hotKeys, std::vector<int>{'4' * 1000 + 52});
}

TEST_F(WindowSystemTest, AKeyHeldByAnotherWindowIsRefusedUntilReleased) {
    // Each flag starts as the opposite of what is expected, so a handler that never ran would fail
    // the checks.
    bool first = true, second = true, third = false;
    TestDialog holder(kPlain, EndOnOkCancel);
    TestDialog taker(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            first = d.RegisterHotKey(kKeyUp, 0, kKeyUp);
            // The key belongs to the outer dialog under id 1. Unregistering works on the caller's
            // own ids, so this frees nothing and the second attempt is refused too.
            d.UnregisterHotKey(kKeyUp);
            second = d.RegisterHotKey(kKeyUp, 0, kKeyUp);
            // This release goes by modifiers and key, not by window, so it takes the key from the
            // outer dialog and the third attempt succeeds.
            EXPECT_TRUE(system_->Input().ReleaseHotKey(0, kKeyUp));
            third = d.RegisterHotKey(kKeyUp, 0, kKeyUp);
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    TestDialog outer(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            EXPECT_TRUE(d.RegisterHotKey(1, 0, kKeyUp));
            taker.RunModal(&d);
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    outer.RunModal(*system_);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
}

TEST_F(WindowSystemTest, HotKeysAndTimersGoWithTheirWindow) {
    TestDialog dialog(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) {
            d.RegisterHotKey(1, 0, kKeyStar);
            d.SetTimer(9, 10);
            d.EndDialog(kIdOk);
        }
        return std::nullopt;
    });
    dialog.RunModal(*system_);
    EXPECT_EQ(system_->Input().HotKeyHolder(0, kKeyStar), nullptr);
    // Only the task bar's clock is left.
    const std::optional<std::uint64_t> next = system_->Loop().NextTimerDelay();
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, 10u);
}

TEST_F(WindowSystemTest, ACloseRequestCancelsTheTopDialogOnly) {
    std::vector<int> results;
    TestDialog inner(kPlain, EndOnOkCancel);
    TestDialog outer(kPlain, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgInitDialog) d.PostMessage(kMsgUser);
        if (m.id == kMsgUser) {
            results.push_back(inner.RunModal(&d));
            // The outer dialog stays open after the inner one is cancelled and needs the second
            // close request to end.
            return 0;
        }
        return EndOnOkCancel(d, m);
    });
    Steps({[&] { device_.PushClose(); }, [&] { device_.PushClose(); }});
    // The outer result is added only after its RunModal returns, so the inner one, pushed from the
    // handler, stands first.
    results.push_back(outer.RunModal(*system_));
    EXPECT_EQ(results, (std::vector<int>{kIdCancel, kIdCancel}));
}

TEST_F(WindowSystemTest, PaintingGoesToTheScreenAndEraseCanBeDeclined) {
    static constexpr ControlTemplate label[] = {{ControlKind::kLabel, -1, u"Hello", 4, 4, 90, 10}};
    static constexpr DialogTemplate withLabel{.id = 502, .caption = u"Paint", .cx = 102, .cy = 86, .controls = label};
    int erases = 0;
    TestDialog dialog(withLabel, [&](TestDialog& d, const Message& m) -> std::optional<std::intptr_t> {
        if (m.id == kMsgEraseBackground) {
            ++erases;
            return 1;  // nothing erased, as a double-buffered window answers
        }
        if (m.id == kMsgPaint) {
            PaintSession paint = d.BeginPaint();
            // The canvas counts from the dialog's own corner. The dialog starts at y = 26, under
            // the task bar, so the screen point (10, 26 + 210) read below lies inside this
            // rectangle.
            paint.canvas.FillRect({0, 200, 40, 240}, Rgb(0, 0, 255));
            return 0;
        }
        return EndOnOkCancel(d, m);
    });
    Color painted = 0, label0 = 0;
    Steps({[&] {
        painted = Screen().Pixel(10, 26 + 210);
        // The label was painted over the dialog, in black text somewhere on its row.
        bool ink = false;
        const Rect r = dialog.Controls()[0]->ScreenRect();
        // Where the letters fall depends on the font, so the whole rectangle is searched and a
        // single black pixel is enough.
        for (int x = r.left; x < r.right; ++x) {
            for (int y = r.top; y < r.bottom; ++y) ink = ink || Screen().Pixel(x, y) == kBlack;
        }
        label0 = ink ? kBlack : kWhite;
        Press(kKeyBack);
    }});
    dialog.RunModal(*system_);
    EXPECT_EQ(painted, Rgb(0, 0, 255));
    EXPECT_EQ(label0, kBlack);
    EXPECT_GE(erases, 1);
}

TEST_F(WindowSystemTest, AFontHandedOutStaysValidWhileMoreFontsAreMade) {
    LogFont large = StockSystemFont();
    large.height = -40;
    const Font& first = system_->Fonts().GetFont(large);
    const int height = first.Height();
    // Painters keep the fonts they asked for while they ask for more.
    for (int size = 8; size < 72; ++size) {
        LogFont other = StockSystemFont();
        other.height = -size;
        system_->Fonts().GetFont(other);
    }
    // Comparing addresses shows that the font was neither moved nor made a second time; the
    // measuring below shows that the old reference still works.
    EXPECT_EQ(&system_->Fonts().GetFont(large), &first);
    EXPECT_EQ(first.Height(), height);
    EXPECT_GT(first.Measure(u"Locked"), 0);
}

}  // namespace
}  // namespace quillo::platform::testing
