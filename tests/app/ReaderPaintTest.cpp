// What the reader window puts on the screen: the status text from the device's battery and clock
// and the page position, the bookmark and read-mark icons, and the page in the four orientations.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/ColorPreset.h"
#include "platform/ui/Theme.h"
#include "render/StatusBitmaps.h"
#include "platform/gfx/Bitmap.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rect;
using platform::Rgb;

constexpr Color kRibbonOrange = Rgb(255, 140, 0);
constexpr Color kStripEdgeGrey = Rgb(197, 197, 197);

bool IsInk(Color c) { return platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c) < 300; }

int Count(const Bitmap& screen, const Rect& area, const std::function<bool(Color)>& test) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) n += test(screen.Pixel(x, y)) ? 1 : 0;
    }
    return n;
}

class ReaderPaint : public ReaderTest {
protected:
    Rect StripOnScreen() const {
        const Rect w = window_;
        switch (orientation_) {
            case 1: return {w.right - 21, w.top, w.right, w.bottom};
            case 2: return {w.left, w.top, w.right, w.top + 21};
            case 3: return {w.left, w.top, w.left + 21, w.bottom};
            default: return {w.left, w.bottom - 21, w.right, w.bottom};
        }
    }
    // Runs with the configuration and takes a copy of the screen once the page is shown.
    Bitmap Shown(const std::vector<std::string>& config) {
        WriteConfig(config);
        Bitmap screen;
        Run({[&] {
            screen = device_.Screen();
            window_ = Window().ScreenRect();
            orientation_ = Window().View().settings.orientation;
            status_ = Window().CurrentStatusText();
        }});
        return screen;
    }
    Rect window_;
    int orientation_ = 0;
    std::u16string status_;
};

TEST_F(ReaderPaint, TheStatusTextTakesTheBatteryAndClockFromTheDevice) {
    // 40 page numbers: 39001 bytes; the 12th begins at 11000.
    std::string text;
    while (text.size() < 39001) text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit.\n";
    text.resize(39001);
    const std::string book = WriteBook("long.txt", text);
    WriteBytes(book + ".trc", "Page=11500\r\n");
    device_.SetBatteryPercent(87);
    platform::LocalTime time;
    time.hour = 9;
    time.minute = 5;
    device_.SetLocalTime(time);
    struct Case {
        const char* statusParams;
        std::u16string text;
    };
    const Case cases[] = {
        {"11111", u" 87% 12/40 09:05 "},
        {"00100", u" 09:05 "},
        {"00000", u""},
        {"00001", u" 87% "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusParams);
        Shown({"File=" + book, std::string("StatusParams=") + c.statusParams});
        EXPECT_EQ(status_, c.text);
    }
}

TEST_F(ReaderPaint, InPercentModeTheFirstQuarterOfAThousandBytesReads25Percent) {
    // 35 one-line paragraphs of 250 bytes fill the first page exactly (35 lines of 16 pixels fit
    // the 561 pixels of page height, in the 13-pixel font the configuration names); the rest of
    // the book follows.
    std::string page;
    for (int i = 0; i < 34; ++i) page += "abcd.\n";
    page += std::string(44, 'x') + ".\n";
    ASSERT_EQ(page.size(), 250u);
    std::string text = page;
    while (text.size() < 1000) text += "more text.\n";
    text.resize(1000);
    const std::string book = WriteBook("quarter.txt", text);
    WriteConfig({"File=" + book, "StatusParams=10020", "Font=-13,0,0,0,0,DejaVu Sans", "Margins=0"});
    Run({[&] {
        ASSERT_EQ(Window().View().page.pageLength, 250);
        EXPECT_EQ(Window().CurrentStatusText(), u" P:25% ");
    }});
}

TEST_F(ReaderPaint, TheBookmarkIconShowsForTheLastByteOfThePageButNotForTheNextPagesFirst) {
    const std::string book = CopySample("russian-cp1251.txt");
    std::int32_t length = 0;
    WriteConfig({"File=" + book});
    Run({[&] { length = Window().View().page.pageLength; }});
    ASSERT_GT(length, 0);
    struct Case {
        std::int32_t bookmark;
        bool shown;
    };
    for (const Case c : {Case{length - 1, true}, Case{length, false}, Case{0, true}}) {
        SCOPED_TRACE(c.bookmark);
        WriteBytes(book + ".trc", "Bookmarks=" + std::to_string(c.bookmark) + ";\r\nPage=0\r\n");
        const Bitmap screen = Shown({"File=" + book});
        const int orange = Count(screen, StripOnScreen(), [](Color p) { return p == kRibbonOrange; });
        EXPECT_EQ(orange > 0, c.shown);
    }
}

TEST_F(ReaderPaint, AReadBookShowsTheEye) {
    const std::string book = CopySample("russian-cp1251.txt");
    const auto blue = [](Color p) { return p == Rgb(40, 120, 200); };
    WriteBytes(book + ".trc", "ReadMark=0\r\n");
    EXPECT_EQ(Count(Shown({"File=" + book}), StripOnScreen(), blue), 0);
    WriteBytes(book + ".trc", "ReadMark=1\r\n");
    EXPECT_GT(Count(Shown({"File=" + book}), StripOnScreen(), blue), 0);
}

TEST_F(ReaderPaint, EachOrientationPutsTheStripOnItsSideAndStartsThePageAtItsCorner) {
    const std::string book = CopySample("russian-cp1251.txt");
    for (int orientation = 0; orientation < 4; ++orientation) {
        SCOPED_TRACE(orientation);
        // The geometry of a page without margins: the text 3 pixels from the window's edges.
        const Bitmap screen = Shown({"File=" + book, "TextOrientation=" + std::to_string(orientation), "Margins=0"});
        const Rect strip = StripOnScreen();
        // The strip's two edge lines are grey along its whole length.
        EXPECT_GT(Count(screen, strip, [](Color p) { return p == kStripEdgeGrey; }), 2 * 300);
        // The first line, "   Северный маяк", is short: it starts at the corner the text
        // begins from, 3 pixels in, and leaves the far end of its line empty.
        const Rect w = window_;
        Rect firstLine, farEnd;
        switch (orientation) {
            case 0:
                firstLine = {w.left + 3, w.top + 3, w.left + 200, w.top + 19};
                farEnd = {w.right - 200, w.top + 3, w.right - 3, w.top + 19};
                break;
            case 1:
                firstLine = {w.left + 3, w.bottom - 200, w.left + 19, w.bottom - 3};
                farEnd = {w.left + 3, w.top + 3, w.left + 19, w.top + 200};
                break;
            case 2:
                // Upside down from the bottom right corner of the text; the strip is at the top.
                firstLine = {w.right - 200, w.bottom - 19, w.right - 3, w.bottom - 3};
                farEnd = {w.left + 3, w.bottom - 19, w.left + 200, w.bottom - 3};
                break;
            default:
                firstLine = {w.right - 19, w.top + 3, w.right - 3, w.top + 200};
                farEnd = {w.right - 19, w.bottom - 200, w.right - 3, w.bottom - 3};
                break;
        }
        EXPECT_GT(Count(screen, firstLine, IsInk), 50);
        EXPECT_EQ(Count(screen, farEnd, IsInk), 0);
    }
}

TEST_F(ReaderPaint, TheBarsAndTheStripFollowEachStandardPresetOnADarkPage) {
    const std::vector<ColorPreset> presets = ParseColorPresets(kStandardColorPresets);
    ASSERT_EQ(presets.size(), 4u);
    const std::string book = CopySample("english.txt");
    for (const ColorPreset& preset : presets) {
        SCOPED_TRACE(preset.name);
        WriteConfig({"File=" + book, "TextColor=" + std::to_string(preset.textColor),
                     "BackColor=" + std::to_string(preset.backColor), "ColorPreset=" + preset.name});
        Color taskBar = 0, softKeys = 0, strip = 0, stripEdge = 0;
        Run({[&] {
            const Bitmap& screen = device_.Screen();
            taskBar = screen.Pixel(2, 2);
            softKeys = screen.Pixel(2, screen.Height() - 2);
            const Rect w = Window().ScreenRect();
            stripEdge = screen.Pixel(w.left + 1, w.bottom - 21);
            strip = screen.Pixel(w.left + 1, w.bottom - 18);
        }});
        const bool dark = preset.name == "Night" || preset.name == "High contrast";
        if (!dark) {
            // A light page keeps the theme's bars and the strip's own grey edge and gradient.
            EXPECT_EQ(taskBar, platform::theme::kBar);
            EXPECT_EQ(softKeys, platform::theme::kBar);
            EXPECT_EQ(stripEdge, kStripEdgeGrey);
            continue;
        }
        // A dark page: the bars and the strip are dark too, none of them the theme's or the
        // bitmap's, and the strip lies between the page and its text.
        EXPECT_EQ(softKeys, taskBar);
        EXPECT_NE(taskBar, platform::theme::kBar);
        EXPECT_LT(platform::RedOf(taskBar) + platform::GreenOf(taskBar) + platform::BlueOf(taskBar), 3 * 128);
        EXPECT_EQ(strip, stripEdge);
        EXPECT_NE(strip, preset.backColor);
        EXPECT_LT(platform::RedOf(strip) + platform::GreenOf(strip) + platform::BlueOf(strip), 3 * 128);
    }
}

TEST_F(ReaderPaint, AnExistingPresetListIsKeptAsItIs) {
    const std::string stored = "Mine\x02" "255\x02" "0";
    WriteConfig({"ColorPresets=" + stored});
    Run({[&] { EXPECT_EQ(Window().View().settings.colorPresets, stored); }});
    EXPECT_NE(ConfigText().find("ColorPresets=" + stored + "\r\n"), std::string::npos) << ConfigText();
}

}  // namespace
}  // namespace quillo::testing
