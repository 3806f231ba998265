/*
 * Drives the screenless device through its whole surface: queued input, the idle hook, the virtual
 * clock, battery, counters, screen capture and audio. Tests push input, then pull it with
 * WaitEvent, which hands out queued events first and runs the idle hook only when there are none.
 * Time never passes by itself; AdvanceClock moves the millisecond counter, the local time and
 * audio playback together. Drawing goes through a Canvas over the device's screen bitmap, which is
 * then read pixel by pixel or compared with its PNG.
 */
#include "platform/headless/HeadlessDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/Keys.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Png.h"

namespace quillo::platform {
namespace {

TEST(HeadlessDeviceTest, ScreenHasTheProfileSize) {
    HeadlessDevice standard;
    EXPECT_EQ(standard.Profile().width, 480);
    EXPECT_EQ(standard.Profile().height, 640);
    EXPECT_EQ(standard.Profile().dpi, 96);
    EXPECT_EQ(standard.Screen().Width(), 480);
    EXPECT_EQ(standard.Screen().Height(), 640);
    // The profile lists width, height and dpi in that order.
    HeadlessDevice small(DeviceProfile{240, 320, 192});
    EXPECT_EQ(small.Screen().Width(), 240);
    EXPECT_EQ(small.Profile().dpi, 192);
}

TEST(HeadlessDeviceTest, EventsComeOutInOrder) {
    HeadlessDevice device;
    device.PushKey(kKeySoftLeft);
    device.PushTap(10, 20);
    device.PushText(u"Жук");
    device.PushClose();
    // Four pushes make five events, because a key is queued as a press followed by a release.
    EXPECT_EQ(device.QueuedEvents(), 5u);
    InputEvent e;
    ASSERT_TRUE(device.WaitEvent(e, -1));
    EXPECT_EQ(e.kind, InputKind::kKeyDown);
    EXPECT_EQ(e.key, kKeySoftLeft);
    ASSERT_TRUE(device.WaitEvent(e, -1));
    EXPECT_EQ(e.kind, InputKind::kKeyUp);
    EXPECT_EQ(e.key, kKeySoftLeft);
    // With an event waiting, a timeout of 0 and one of -1 behave alike.
    ASSERT_TRUE(device.WaitEvent(e, 0));
    EXPECT_EQ(e.kind, InputKind::kTap);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 20);
    ASSERT_TRUE(device.WaitEvent(e, 0));
    EXPECT_EQ(e.kind, InputKind::kText);
    EXPECT_EQ(e.text, u"Жук");
    ASSERT_TRUE(device.WaitEvent(e, 0));
    EXPECT_EQ(e.kind, InputKind::kClose);
    EXPECT_FALSE(device.WaitEvent(e, -1));  // never waits in real time
}

TEST(HeadlessDeviceTest, IdleHookRunsOnlyWhenTheQueueIsEmpty) {
    HeadlessDevice device;
    int calls = 0;
    device.SetIdleHook([&] {
        // The hook pushes a key on its first run only, so later runs show what happens when it has
        // nothing to offer.
        ++calls;
        if (calls == 1) {
            device.PushKey(kKeyAction);
        }
    });
    device.PushKey(kKeyBack);
    InputEvent e;
    ASSERT_TRUE(device.WaitEvent(e, -1));
    ASSERT_TRUE(device.WaitEvent(e, -1));
    EXPECT_EQ(e.key, kKeyBack);
    EXPECT_EQ(calls, 0);
    // WaitEvent looks at the queue again after the hook, so the key pushed there is returned by
    // this same call.
    ASSERT_TRUE(device.WaitEvent(e, -1));  // empty: the hook queues the next step
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.key, kKeyAction);
    // The release of that key is still queued, so the hook is not needed yet.
    ASSERT_TRUE(device.WaitEvent(e, -1));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(device.WaitEvent(e, -1));  // the hook gave nothing
    EXPECT_EQ(calls, 2);
}

TEST(HeadlessDeviceTest, WaitingInsideTheHookDoesNotRunItAgain) {
    // A step of the driver may open a modal dialog whose loop waits while the step still runs.
    HeadlessDevice device;
    int depth = 0;
    int deepest = 0;
    bool nestedGotNothing = false;
    device.SetIdleHook([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        InputEvent inner;
        // The queue is empty and the hook already running, so this wait gives up at once; running
        // the hook again would recurse without end.
        nestedGotNothing = !device.WaitEvent(inner, -1);
        // Pushed after the nested wait, so that the outer WaitEvent is the one to receive it.
        device.PushClose();
        --depth;
    });
    InputEvent e;
    ASSERT_TRUE(device.WaitEvent(e, -1));
    EXPECT_EQ(e.kind, InputKind::kClose);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(nestedGotNothing);
}

TEST(HeadlessDeviceTest, AHookCanReplaceItself) {
    HeadlessDevice device;
    int second = 0;
    // The closure goes on using its captures after replacing itself, so the device must keep the
    // running hook alive until it returns.
    device.SetIdleHook([&] {
        device.SetIdleHook([&] { ++second; });
        device.PushTap(1, 1);
    });
    InputEvent e;
    EXPECT_TRUE(device.WaitEvent(e, -1));
    // The tap has been consumed, so this wait runs the replacement, which queues nothing.
    EXPECT_FALSE(device.WaitEvent(e, -1));
    EXPECT_EQ(second, 1);
}

TEST(HeadlessDeviceTest, WakeReturnsWithoutRunningTheHook) {
    HeadlessDevice device;
    int calls = 0;
    device.SetIdleHook([&] { ++calls; });
    std::thread poster([&] { device.Wake(); });
    // Joining first means the wake arrives before anyone waits, so the device has to remember it.
    poster.join();
    InputEvent e;
    // The pending wake ends this wait without an event and is used up by it; the next wait finds
    // an empty queue and runs the hook as usual.
    EXPECT_FALSE(device.WaitEvent(e, -1));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(device.WaitEvent(e, -1));
    EXPECT_EQ(calls, 1);
}

// The feeder finishes before reading starts, so the test checks that all 1000 taps survive in the
// order pushed, not how reads and writes interleave.
TEST(HeadlessDeviceTest, InputMayBeQueuedFromAnotherThread) {
    HeadlessDevice device;
    std::thread feeder([&] {
        for (int i = 0; i < 1000; ++i) {
            device.PushTap(i, i);
        }
    });
    feeder.join();
    InputEvent e;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(device.WaitEvent(e, 0));
        ASSERT_EQ(e.x, i);
    }
}

TEST(HeadlessDeviceTest, TheClockMovesOnlyWhenAdvanced) {
    HeadlessDevice device;
    EXPECT_EQ(device.NowMs(), 0u);
    InputEvent e;
    // Nothing is queued, yet the five-second timeout neither blocks nor advances the clock.
    device.WaitEvent(e, 5000);
    EXPECT_EQ(device.NowMs(), 0u);
    device.AdvanceClock(1500);
    device.AdvanceClock(250);
    EXPECT_EQ(device.NowMs(), 1750u);
}

TEST(HeadlessDeviceTest, LocalTimeFollowsTheVirtualClock) {
    HeadlessDevice device;
    const LocalTime start = device.Now();
    EXPECT_EQ(start.year, 2000);
    EXPECT_EQ(start.hour, 0);
    // Time already elapsed must not be added to a local time set afterwards, so the seconds still
    // read 45 below.
    device.AdvanceClock(5000);
    device.SetLocalTime({2024, 2, 28, 23, 59, 45, 0});
    EXPECT_EQ(device.Now().second, 45);
    // Fifteen seconds take 23:59:45 to midnight, carrying through minute, hour and day.
    device.AdvanceClock(15000);
    const LocalTime t = device.Now();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);  // a leap year
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
}

TEST(HeadlessDeviceTest, BatteryIsUnknownUntilSet) {
    HeadlessDevice device;
    EXPECT_EQ(device.BatteryPercent(), 255);
    device.SetBatteryPercent(87);
    EXPECT_EQ(device.BatteryPercent(), 87);
    device.SetBatteryPercent(0);
    EXPECT_EQ(device.BatteryPercent(), 0);
    // Values above 100 are treated as unknown and read back as 255, whereas 0 is a genuine
    // reading.
    device.SetBatteryPercent(140);
    EXPECT_EQ(device.BatteryPercent(), 255);
}

TEST(HeadlessDeviceTest, PresentsAndBeepsAreCounted) {
    HeadlessDevice device;
    device.Present();
    device.Present();
    device.Beep();
    EXPECT_EQ(device.PresentCount(), 2);
    EXPECT_EQ(device.BeepCount(), 1);
}

TEST(HeadlessDeviceTest, ScreenIsCapturedToPng) {
    HeadlessDevice device(DeviceProfile{48, 64, 96});
    Canvas canvas(device.Screen());
    canvas.FillRect({0, 0, 48, 64}, Rgb(10, 20, 30));
    // A small off-centre patch makes a flipped or shifted capture differ from the screen.
    canvas.FillRect({5, 6, 7, 8}, Rgb(200, 100, 50));
    const std::string path = testing::TempDir() + "/quillo-headless-screen.png";
    ASSERT_TRUE(device.WriteScreenPng(path));
    const std::optional<Bitmap> back = ReadPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == device.Screen());
    std::filesystem::remove(path);
    EXPECT_FALSE(device.WriteScreenPng("/nonexistent-folder/screen.png"));
}

TEST(HeadlessDeviceTest, ACyrillicPageInEachRotationLandsOnTheScreen) {
    for (int quarter = 0; quarter < 4; ++quarter) {
        HeadlessDevice device;
        Canvas canvas(device.Screen());
        canvas.FillRect(device.Screen().Bounds(), kWhite);
        LogFont lf = StockSystemFont();
        lf.height = -13;
        lf.escapement = lf.orientation = quarter * 900;
        const Font font(lf);
        // Line pitch is the character height plus a quarter of it in whole pixels, 13 + 3 = 16, so
        // the tenth line starts 144 pixels from the first.
        const int pitch = 13 + 13 / 4;
        // The text rectangle keeps 20 pixels free on every side.
        for (int i = 0; i < 10; ++i) {
            // Each turn starts in a different corner of the text rectangle: top left, bottom left,
            // bottom right, top right. Lines then advance down, right, up or left, so that the
            // page reads normally once it is turned.
            const Point refs[4] = {{20, 20 + i * pitch}, {20 + i * pitch, 620}, {460, 620 - i * pitch}, {460 - i * pitch, 20}};
            canvas.DrawText(font, refs[quarter], u"Съешь же ещё этих мягких французских булок");
        }
        device.Present();
        int inked = 0;
        bool outside = false;
        for (int y = 0; y < 640; ++y) {
            for (int x = 0; x < 480; ++x) {
                if (device.Screen().Pixel(x, y) != kWhite) {
                    ++inked;
                    outside = outside || x < 20 || x >= 460 || y < 20 || y >= 620;
                }
            }
        }
        // Without a minimum of inked pixels, a blank page would pass the margin check.
        EXPECT_GT(inked, 2000) << quarter;
        EXPECT_FALSE(outside) << quarter;
        const std::string path = testing::TempDir() + "/quillo-headless-page.png";
        ASSERT_TRUE(device.WriteScreenPng(path));
        // A failed read becomes an empty bitmap and so shows up as a mismatch.
        EXPECT_TRUE(ReadPng(path).value_or(Bitmap()) == device.Screen());
        std::filesystem::remove(path);
    }
}

TEST(HeadlessDeviceTest, AdvancingTheClockPlaysAudio) {
    HeadlessDevice device;
    AudioSink& sink = device.Audio();
    ASSERT_TRUE(sink.Open(22050));
    // One second of samples at the opened rate; advancing 500 ms plays 22050 / 2 = 11025 of them
    // and leaves the other half pending.
    const std::vector<std::int16_t> second(22050, 100);
    sink.Queue(second.data(), second.size());
    device.AdvanceClock(500);
    EXPECT_EQ(sink.Played(), 11025u);
    EXPECT_EQ(sink.Pending(), 11025u);
}

}  // namespace
}  // namespace quillo::platform
