// Full-screen mode and the clock timer of the reader window.
#include <gtest/gtest.h>

#include "app/ClockTimer.h"
#include "app/FullScreen.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/TaskBar.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::Rect;

// Drives the reader through lists of steps and checks what full-screen mode does to the window,
// the menu bar, the task bar and the page, and when the minute clock repaints the status bar. Each
// test hands its steps to Run, and a step that causes something leaves the checking to a later
// step, so the reader can act in between. Values measured in an early step live in locals captured
// by reference and serve as the yardstick for later ones. Two tests need no reader and call the
// rectangle and timer arithmetic directly.
class FullScreen : public ReaderTest {
protected:
    void SetUp() override {
        book_ = CopySample("russian-cp1251.txt");
        WriteConfig({"File=" + book_});
    }
    Rect BarRect() { return Window().View().menuBar->ScreenRect(); }
    bool TaskBarShown() { return System().Shell().GetTaskBar().IsVisible(); }
    std::string book_;
};

TEST(FullScreenRects, TheHiddenBarLiesJustBelowTheScreen) {
    // The arguments are the window, the menu bar and the screen. The bar is 640 - 614 = 26 high,
    // so its hidden place starts at the screen's bottom, 640, and ends at 666, with the width
    // unchanged.
    const FullScreenRects rects = MeasureFullScreenRects({0, 26, 480, 614}, {0, 614, 480, 640}, {0, 0, 480, 640});
    EXPECT_EQ(rects.normalWindowRect, (Rect{0, 26, 480, 614}));
    EXPECT_EQ(rects.menuBarRect, (Rect{0, 614, 480, 640}));
    EXPECT_EQ(rects.screenRect, (Rect{0, 0, 480, 640}));
    EXPECT_EQ(rects.hiddenMenuBarRect, (Rect{0, 640, 480, 666}));
}

TEST_F(FullScreen, ARoundTripRestoresTheRectanglesAndTheTaskBar) {
    Rect window, bar;
    std::int32_t linesBefore = 0;
    Run({[&] {
             // The normal layout is measured here rather than written as numbers, so the last step
             // proves a return to exactly what was there before.
             window = Window().ScreenRect();
             bar = BarRect();
             linesBefore = Window().Geometry().linesPerPage;
             EXPECT_EQ(Window().View().rects.normalWindowRect, window);
             EXPECT_EQ(Window().View().rects.menuBarRect, bar);
         },
         Menu({u"Misc", u"Full-screen"}),
         [&] {
             EXPECT_TRUE(Window().View().fullScreen);
             EXPECT_EQ(Window().ScreenRect(), (Rect{0, 0, 480, 640}));
             EXPECT_EQ(BarRect(), (Rect{0, 640, 480, 666}));
             EXPECT_FALSE(TaskBarShown());
             // The page was laid out again for the larger area.
             EXPECT_GT(Window().Geometry().linesPerPage, linesBefore);
             EXPECT_NE(Dump().find("state fullScreen=1"), std::string::npos);
         },
         [&] { Window().Send(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdFullScreen)); },
         [&] {
             EXPECT_FALSE(Window().View().fullScreen);
             EXPECT_EQ(Window().ScreenRect(), window);
             EXPECT_EQ(BarRect(), bar);
             EXPECT_TRUE(TaskBarShown());
             EXPECT_EQ(Window().Geometry().linesPerPage, linesBefore);
         }});
}

TEST_F(FullScreen, LosingTheFocusLeavesFullScreenMode) {
    // The About command opens a dialog that takes the focus from the reader; the soft key pressed
    // later answers it and brings the reader back to the front.
    Run({Command(r::kCmdFullScreen),
         [&] { EXPECT_TRUE(Window().View().fullScreen); },
         Command(r::kCmdAbout),
         [&] {
             EXPECT_FALSE(Window().View().fullScreen);
             EXPECT_TRUE(TaskBarShown());
         },
         Press(platform::kKeySoftLeft),
         // Back in front, the window stays in normal mode until the user asks again.
         [&] { EXPECT_FALSE(Window().View().fullScreen); }});
}

TEST_F(FullScreen, KeysStillWorkWhileTheSoftKeyBarIsOffTheScreen) {
    // An entry's place in the list picks its key: Full-screen at index 10 belongs to star, and
    // Next page at index 13 belongs to Down.
    WriteConfig({"File=" + book_,
                 "Buttons=None,None,None,None,None,None,None,None,None,None,Full-screen,None,None,Next page,None,None,"
                 "None,"});
    Run({Press(platform::kKeyStar), Press(platform::kKeyDown), [&] {
             EXPECT_TRUE(Window().View().fullScreen);
             EXPECT_GT(Window().View().page.pageStart, 0);
         }});
}

TEST_F(FullScreen, AKeyThatOpensADialogLeavesFullScreenModeFirstAndOneThatDoesNotStays) {
    // '*' toggles full-screen mode, '0' adds a bookmark, '1' opens a file, Down finds.
    WriteConfig({"File=" + book_,
                 "Buttons=Add bookmark,Open file,None,None,None,None,None,None,None,None,Full-screen,None,None,Find,"
                 "None,None,None,"});
    // Open file has already left the mode, so the second star turns it on again and gives Down,
    // bound to Find, something to leave.
    Run({Press(platform::kKeyStar), Press(platform::kKey0),
         [&] { EXPECT_TRUE(Window().View().fullScreen); },
         Press(platform::kKey0 + 1),
         [&] { EXPECT_FALSE(Window().View().fullScreen); },
         Press(platform::kKeyStar),
         Press(platform::kKeyDown),
         [&] { EXPECT_FALSE(Window().View().fullScreen); }});
}

TEST(ClockTimerPeriod, TheNextTickFallsAtTheTurnOfTheMinute) {
    struct Case {
        int second;
        int millisecond;
        std::uint32_t period;
    };
    // The period is the rest of the minute in whole seconds: second 45 gives (60 - 45) * 1000 =
    // 15000, with milliseconds ignored. Second 60 would give 0 by that sum, yet a full second is
    // expected.
    const Case cases[] = {{0, 0, 60000}, {45, 0, 15000}, {45, 999, 15000}, {59, 500, 1000}, {60, 0, 1000}};
    for (const Case& c : cases) {
        platform::LocalTime now;
        now.second = c.second;
        now.millisecond = c.millisecond;
        EXPECT_EQ(ClockTimerPeriod(now), c.period) << c.second;
    }
}

TEST_F(FullScreen, StartingAt120045TheFirstTickComesAfter15SecondsThenEveryMinute) {
    platform::LocalTime start;
    start.hour = 12;
    start.minute = 0;
    start.second = 45;
    // The clock is set before Run because the reader derives its first timer period from the time
    // at which it starts.
    device_.SetLocalTime(start);
    int fullPaints = 0;
    Run({[&] {
             fullPaints = Window().View().fullPaints;
             EXPECT_EQ(Window().View().statusPaints, 0);
             EXPECT_EQ(Window().CurrentStatusText(), u" ??% 1/5 12:00 ");
             // One millisecond short of the 15 seconds left in the minute, so the next step must
             // still find no status paint.
             device_.AdvanceClock(14999);
         },
         [&] {
             EXPECT_EQ(Window().View().statusPaints, 0);
             device_.AdvanceClock(1);
         },
         [&] {
             EXPECT_EQ(Window().View().statusPaints, 1);
             EXPECT_EQ(Window().CurrentStatusText(), u" ??% 1/5 12:01 ");
             // The second period is a full minute: 59999 ms must bring nothing, and the one after
             // it the second tick.
             device_.AdvanceClock(59999);
         },
         [&] {
             EXPECT_EQ(Window().View().statusPaints, 1);
             device_.AdvanceClock(1);
         },
         [&] {
             EXPECT_EQ(Window().View().statusPaints, 2);
             // A tick repaints the status bar only, never the page.
             EXPECT_EQ(Window().View().fullPaints, fullPaints);
         }});
}

TEST_F(FullScreen, ATickRedrawsOnlyTheStatusStripOnTheScreen) {
    platform::LocalTime start;
    start.hour = 9;
    start.minute = 4;
    start.second = 59;
    device_.SetLocalTime(start);
    // Held by value, since the device's screen has changed by the time the second step compares
    // the two.
    platform::Bitmap before;
    Run({[&] {
             before = device_.Screen();
             // At second 59 the first tick is 60 - 59 = 1 second away, so this brings 9:05.
             device_.AdvanceClock(1000);
         },
         [&] {
             const platform::Bitmap& after = device_.Screen();
             const Rect window = Window().ScreenRect();
             // 21 pixels of strip at the bottom of the window; the task bar's clock changes too.
             const int stripTop = window.bottom - 21;
             int changedInStrip = 0;
             // Rows outside the window are not scanned, which keeps the task bar out of the
             // comparison.
             for (int y = window.top; y < window.bottom; ++y) {
                 for (int x = 0; x < after.Width(); ++x) {
                     if (after.Pixel(x, y) == before.Pixel(x, y)) continue;
                     EXPECT_GE(y, stripTop) << "a pixel of the page changed at " << x << "," << y;
                     ++changedInStrip;
                     // One stray pixel is enough to fail; returning here ends the step instead of
                     // reporting every wrong pixel of a page.
                     if (y < stripTop) return;
                 }
             }
             // Without this a tick that drew nothing at all would pass the loop above.
             EXPECT_GT(changedInStrip, 0);
         }});
}

}  // namespace
}  // namespace quillo::testing
