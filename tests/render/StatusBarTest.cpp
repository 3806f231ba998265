// Drawing the status bar on a memory bitmap with the real status font and bitmaps: where the strip
// lies, the text flush against the strip's far end, the icons, and the progress line, in the four
// orientations.
#include "render/StatusBar.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/render/RenderTestSupport.h"

namespace quillo {
namespace {

using platform::Bitmap;
using platform::Canvas;
using platform::Point;
using platform::Rect;
using platform::Rgb;

constexpr int kW = 240;
constexpr int kH = 320;
constexpr platform::Color kStripGrey = Rgb(197, 197, 197);
constexpr platform::Color kFirstGradient = Rgb(255, 230, 180);
constexpr platform::Color kProgressGrey = Rgb(162, 162, 162);
constexpr platform::Color kRibbonOrange = Rgb(255, 140, 0);
constexpr platform::Color kIris = Rgb(40, 120, 200);

class StatusBarDrawing : public testing::Test {
protected:
    StatusBarInput Input(int orientation) {
        fonts_[orientation] = test::StatusFontFor(orientation);
        StatusBarInput input{fonts_[orientation], statusHeight_, bitmaps_};
        input.orientation = orientation;
        input.showProgress = false;
        input.info.batteryPercent = 87;
        input.info.pageIndex = 11;
        input.info.pageCount = 40;
        input.info.pageStart = 11000;
        input.info.pageLength = 900;
        input.info.bookSize = 39500;
        input.info.hour = 9;
        input.info.minute = 5;
        return input;
    }
    static StatusInfo NoText() {
        StatusInfo info;
        info.showBattery = false;
        info.pagesMode = 0;
        info.showTime = false;
        return info;
    }
    std::optional<Rect> Draw(const StatusBarInput& input) {
        bitmap_ = Bitmap(kW, kH, platform::kWhite);
        Canvas canvas(bitmap_);
        return DrawStatusBar(canvas, Rect{0, 0, kW, kH}, input);
    }
    int TextWidth(int orientation) const { return fonts_[orientation].Measure(StatusText(DefaultInfo())); }
    static StatusInfo DefaultInfo() {
        StatusInfo info;
        info.batteryPercent = 87;
        info.pageIndex = 11;
        info.pageCount = 40;
        info.hour = 9;
        info.minute = 5;
        return info;
    }

    StatusBitmaps bitmaps_ = LoadStatusBitmaps();
    std::int32_t statusHeight_ = CreateStatusFont(test::kDpi).height;
    platform::Font fonts_[4];
    Bitmap bitmap_;
};

TEST_F(StatusBarDrawing, StatusFontIsNinePointsHigh) { EXPECT_EQ(statusHeight_, 12); }

TEST_F(StatusBarDrawing, StripIsTiledAlongTheBottomForOrientationZero) {
    const std::optional<Rect> strip = Draw(Input(0));
    ASSERT_TRUE(strip);
    EXPECT_EQ(*strip, (Rect{0, kH - 21, kW, kH}));
    // The edge rows and the rows next to them run the whole width, across the joins of the 77
    // pixel tiles; nothing lies above the strip.
    for (int x = 0; x < kW; ++x) {
        ASSERT_EQ(bitmap_.Pixel(x, kH - 21), kStripGrey) << x;
        ASSERT_EQ(bitmap_.Pixel(x, kH - 20), kFirstGradient) << x;
        ASSERT_EQ(bitmap_.Pixel(x, kH - 2), kFirstGradient) << x;
        ASSERT_EQ(bitmap_.Pixel(x, kH - 1), kStripGrey) << x;
    }
    EXPECT_EQ(test::CountPixels(bitmap_, {0, 0, kW, kH - 21}, platform::kWhite), kW * (kH - 21));
}

TEST_F(StatusBarDrawing, StripRectangleLiesAlongTheEdgeUnderTheLastLine) {
    const Rect expected[4] = {{0, kH - 21, kW, kH}, {kW - 21, 0, kW, kH}, {0, 0, kW, 21}, {0, 0, 21, kH}};
    for (int q = 0; q < 4; ++q) {
        const std::optional<Rect> strip = Draw(Input(q));
        ASSERT_TRUE(strip) << q;
        EXPECT_EQ(*strip, expected[q]) << q;
        // Everything drawn lies inside the strip.
        EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), platform::kWhite), kW * kH - strip->Width() * strip->Height())
            << q;
    }
}

TEST_F(StatusBarDrawing, TextEndsFlushAgainstTheStripsFarEndInEveryOrientation) {
    for (int q = 0; q < 4; ++q) {
        const StatusBarInput input = Input(q);
        const std::optional<Rect> strip = Draw(input);
        ASSERT_TRUE(strip);
        const int tw = TextWidth(q);
        const platform::Font& font = fonts_[q];
        // Ink ends within the trailing space and the last digit's side bearing of the far end.
        const int slack = font.Advance(u' ') + font.Advance(u'5');
        const Rect ink = test::InkBox(bitmap_, bitmap_.Bounds(), test::IsDark);
        ASSERT_FALSE(ink.IsEmpty()) << q;
        const int length = q % 2 == 0 ? ink.Width() : ink.Height();
        EXPECT_LE(length, tw) << q;
        EXPECT_GE(length, tw - 2 * slack) << q;
        switch (q) {
            case 0:
                EXPECT_GE(ink.left, kW - tw);
                EXPECT_GT(ink.right, kW - slack);
                break;
            case 1:
                EXPECT_LE(ink.bottom, tw);
                EXPECT_LT(ink.top, slack);
                break;
            case 2:
                EXPECT_LE(ink.right, tw);
                EXPECT_LT(ink.left, slack);
                break;
            default:
                EXPECT_GE(ink.top, kH - tw);
                EXPECT_GT(ink.bottom, kH - slack);
                break;
        }
        EXPECT_TRUE(strip->Intersect(ink) == ink) << q;
    }
    // Orientation 0: the cell's top at bottom − (21 − fh) / 2 − fh − 2.
    Draw(Input(0));
    const Rect ink = test::InkBox(bitmap_, bitmap_.Bounds(), test::IsDark);
    const int top = kH - (21 - statusHeight_) / 2 - statusHeight_ - 2;
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + fonts_[0].Height());
}

TEST_F(StatusBarDrawing, BookmarkIconShowsForTheLastByteOfThePageButNotTheNextPagesFirst) {
    StatusBarInput input = Input(0);
    const std::int32_t pageStart = input.info.pageStart;
    const std::int32_t pageLength = input.info.pageLength;
    const int f = kW - TextWidth(0);
    const Rect iconBox{f - 3 - 10, kH - 2 - 17, f - 3, kH - 2};
    for (const auto& [offset, shown] : {std::pair{pageStart + pageLength - 1, true}, {pageStart + pageLength, false}}) {
        const std::map<std::int32_t, NarrowString> bookmarks{{offset, "x"}};
        input.pageHasBookmark = PageHasBookmark(bookmarks, pageStart, pageLength);
        Draw(input);
        const int orange = test::CountPixels(bitmap_, iconBox, kRibbonOrange);
        EXPECT_EQ(orange > 30, shown) << offset;
        EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), kRibbonOrange), orange) << offset;
        // The three columns between the text and the icon keep the strip (row 6 of the gradient).
        EXPECT_EQ(test::CountPixels(bitmap_, {f - 3, kH - 15, f, kH - 14}, Rgb(255, 220, 151)), 3) << offset;
    }
}

TEST_F(StatusBarDrawing, ReadMarkFollowsTheBookmarkThreePixelsOn) {
    StatusBarInput input = Input(0);
    input.info = NoText();
    input.pageHasBookmark = true;
    input.readMark = true;
    Draw(input);
    // Without text the icons start at the strip's far end.
    const Rect ribbon{kW - 3 - 10, kH - 19, kW - 3, kH - 2};
    const Rect eye{kW - 3 - 10 - 3 - 16, kH - 2 - 16, kW - 3 - 10 - 3, kH - 2};
    EXPECT_GT(test::CountPixels(bitmap_, ribbon, kRibbonOrange), 30);
    EXPECT_GT(test::CountPixels(bitmap_, eye, kIris), 4);
    EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), kIris), test::CountPixels(bitmap_, eye, kIris));
    const Rect inkOfBoth = test::InkBox(bitmap_, {0, kH - 21, kW, kH}, [](platform::Color c) {
        return c != kStripGrey && (platform::RedOf(c) != 255 || platform::GreenOf(c) < 218);
    });
    // The ribbon's outer columns are not part of it: its picture spans columns 1 … 8.
    EXPECT_EQ(inkOfBoth.right, kW - 4);
    EXPECT_EQ(inkOfBoth.left, kW - 32);

    // Only the read mark: it takes the bookmark's place.
    input.pageHasBookmark = false;
    Draw(input);
    EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), kRibbonOrange), 0);
    EXPECT_GT(test::CountPixels(bitmap_, {kW - 3 - 16, kH - 19, kW - 3, kH - 2}, kIris), 4);
}

TEST_F(StatusBarDrawing, TheSpeechMarkShowsAfterTheReadMarkInEveryOrientation) {
    constexpr platform::Color kInk = Rgb(1, 2, 3);  // a colour nothing else in the strip has
    SpeechMarkIcons icons;
    icons.Make(kInk);
    struct Case {
        int orientation;
        SpeechMark mark;
        int ink;  // pixels of the mark's picture
    };
    // The speaker has 61 pixels of ink, the pause mark 60.
    const Case cases[] = {
        {0, SpeechMark::kSpeaking, 61}, {0, SpeechMark::kPaused, 60}, {0, SpeechMark::kNone, 0},
        {1, SpeechMark::kSpeaking, 61}, {2, SpeechMark::kPaused, 60}, {3, SpeechMark::kSpeaking, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        StatusBarInput input = Input(c.orientation);
        input.info = NoText();
        input.readMark = true;
        input.speech = c.mark;
        input.speechIcons = &icons;
        Draw(input);
        EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), kInk), c.ink);
        if (c.ink == 0 || c.orientation != 0) continue;
        // Upright, it lies after the eye (16 pixels and a gap of 3 from the far end).
        const Rect mark{kW - 3 - 16 - 3 - 12, kH - 21, kW - 3 - 16 - 3, kH};
        EXPECT_EQ(test::CountPixels(bitmap_, mark, kInk), c.ink);
    }
}

TEST_F(StatusBarDrawing, OnADarkPageTheStripFollowsThePagesColours) {
    struct Case {
        const char* name;
        platform::Color text, back;
        bool dark;
    };
    const Case cases[] = {
        {"black on white", platform::kBlack, platform::kWhite, false},
        {"brown on cream", Rgb(91, 70, 54), Rgb(244, 236, 216), false},
        {"grey on near-black", Rgb(205, 205, 205), Rgb(18, 18, 18), true},
        {"white on black", platform::kWhite, platform::kBlack, true},
        {"yellow on dark blue", Rgb(255, 255, 0), Rgb(0, 0, 96), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<StatusColors> colors = SchemeStatusColors(c.text, c.back);
        ASSERT_EQ(colors.has_value(), c.dark);
        StatusBarInput input = Input(0);
        input.colors = colors;
        Draw(input);
        const platform::Color strip = bitmap_.Pixel(1, kH - 20);
        if (!c.dark) {
            EXPECT_EQ(strip, kFirstGradient);
            continue;
        }
        // The strip lies between the page and its text, nearer the page, and the status text is
        // drawn in the page's text colour.
        EXPECT_EQ(strip, colors->strip);
        EXPECT_NE(strip, c.back);
        EXPECT_TRUE(IsDarkColor(strip));
        EXPECT_GT(test::CountPixels(bitmap_, {kW - TextWidth(0), kH - 21, kW, kH}, c.text), 20);
        EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), kFirstGradient), 0);
    }
}

// The progress line in each orientation, with no text and no icons: where its black part starts,
// the direction it grows in, the pixel across from the start that the 2-pixel pen also covers,
// and how many pixels the grey line spans.
struct ProgressCase {
    int orientation;
    Point start;
    Point direction;
    Point across;
    int span;
};
const ProgressCase kProgress[] = {
    {0, {3, kH - 10}, {1, 0}, {3, kH - 11}, kW - 6},
    {1, {kW - 10, kH - 3}, {0, -1}, {kW - 11, kH - 3}, kH - 6},
    {2, {kW - 3, 10}, {-1, 0}, {kW - 3, 9}, kW - 6},
    {3, {10, 3}, {0, 1}, {9, 3}, kH - 6},
};

Point Step(Point p, Point d, int n) { return {p.x + d.x * n, p.y + d.y * n}; }

TEST_F(StatusBarDrawing, ProgressLineGrowsFromTheStripsNearEnd) {
    for (const ProgressCase& c : kProgress) {
        StatusBarInput input = Input(c.orientation);
        input.info = NoText();
        input.showProgress = true;
        input.info.pageStart = 500;
        input.info.bookSize = 1000;
        Draw(input);
        const int black = c.span / 2;  // pageStart / book size × span, rounded down
        const Point last = Step(c.start, c.direction, black - 1);
        EXPECT_EQ(bitmap_.Pixel(c.start.x, c.start.y), platform::kBlack) << c.orientation;
        EXPECT_EQ(bitmap_.Pixel(c.across.x, c.across.y), platform::kBlack) << c.orientation;
        EXPECT_EQ(bitmap_.Pixel(last.x, last.y), platform::kBlack) << c.orientation;
        const Point firstGrey = Step(c.start, c.direction, black);
        EXPECT_EQ(bitmap_.Pixel(firstGrey.x, firstGrey.y), kProgressGrey) << c.orientation;
        const Point lastGrey = Step(c.start, c.direction, c.span - 1);
        EXPECT_EQ(bitmap_.Pixel(lastGrey.x, lastGrey.y), kProgressGrey) << c.orientation;
        const Point beyond = Step(c.start, c.direction, c.span);
        EXPECT_NE(bitmap_.Pixel(beyond.x, beyond.y), kProgressGrey) << c.orientation;
        const Point before = Step(c.start, c.direction, -1);
        EXPECT_NE(bitmap_.Pixel(before.x, before.y), platform::kBlack) << c.orientation;
        EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), platform::kBlack), 2 * black) << c.orientation;
        EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), kProgressGrey), 2 * (c.span - black)) << c.orientation;
    }
}

TEST_F(StatusBarDrawing, ProgressLineIsGreyOnlyWithoutABookAndStopsBeforeTheText) {
    StatusBarInput input = Input(0);
    input.showProgress = true;
    input.info.pagesMode = 1;
    input.info.pageIndex = -1;
    input.info.pageCount = 0;
    input.info.pageStart = 0;
    input.info.pageLength = 0;
    input.info.bookSize = 0;
    Draw(input);
    const int tw = fonts_[0].Measure(StatusText(input.info));
    const int f = kW - tw;
    EXPECT_EQ(test::CountPixels(bitmap_, {0, 0, f, kH}, platform::kBlack), 0);
    EXPECT_EQ(test::CountPixels(bitmap_, {0, 0, kW, kH}, kProgressGrey), 2 * (f - 6));
    EXPECT_EQ(bitmap_.Pixel(f - 4, kH - 10), kProgressGrey);
    EXPECT_NE(bitmap_.Pixel(f - 3, kH - 10), kProgressGrey);
}

TEST_F(StatusBarDrawing, HiddenPaneDrawsNothingAndCoversNothing) {
    StatusBarInput input = Input(0);
    input.showPane = false;
    input.showProgress = true;
    input.pageHasBookmark = true;
    EXPECT_FALSE(Draw(input));
    EXPECT_EQ(test::CountPixels(bitmap_, bitmap_.Bounds(), platform::kWhite), kW * kH);
}

TEST_F(StatusBarDrawing, TextColourIsKeptAcrossTheBlackStatusText) {
    bitmap_ = Bitmap(kW, kH, platform::kWhite);
    Canvas canvas(bitmap_);
    canvas.SetTextColor(Rgb(10, 20, 30));
    DrawStatusBar(canvas, Rect{0, 0, kW, kH}, Input(0));
    EXPECT_EQ(canvas.TextColor(), Rgb(10, 20, 30));
    // The text itself was black.
    EXPECT_GT(test::CountPixels(bitmap_, bitmap_.Bounds(), platform::kBlack), 0);
}

}  // namespace
}  // namespace quillo
