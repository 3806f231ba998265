// Drawing the page lines: where each orientation starts and which way lines go, how many lines
// are drawn, and the find highlight in inverse colours.
#include "render/PageRenderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/render/RenderTestSupport.h"

namespace quillo {
namespace {

using platform::Bitmap;
using platform::Canvas;
using platform::Color;
using platform::Rect;
using platform::Rgb;
using test::Cp;
using test::Line;

class PageLines : public testing::Test {
protected:
    void SetUpFonts(int orientation) {
        font_ = test::TextFont(orientation);
        widths_ = RotateFonts(font_.Description(), test::StatusFontFor(orientation).Description(), orientation).widths;
    }
    PageGeometry Geometry(int width, int height, int orientation) const {
        return ComputePageGeometry({{0, 0, width, height}, orientation, false, 21, 13});
    }
    // Draws the page's lines on a white bitmap of the given size.
    Bitmap Draw(int width, int height, int orientation, Color text = platform::kBlack, Color back = platform::kWhite,
                std::optional<std::int32_t> linesPerPage = std::nullopt) {
        SetUpFonts(orientation);
        PageGeometry geometry = Geometry(width, height, orientation);
        if (linesPerPage) geometry.linesPerPage = *linesPerPage;
        Bitmap bitmap(width, height, back);
        Canvas canvas(bitmap);
        canvas.SetTextColor(text);
        canvas.SetBackColor(back);
        DrawPageLines(canvas, {page_, geometry, orientation, font_, widths_, text, back});
        return bitmap;
    }
    int Width(const NarrowString& text) const { return widths_.StringWidth(text); }

    Page page_;
    platform::Font font_;
    CharWidthTable widths_;
};

// Dark pixels per row of a box, top to bottom.
std::vector<int> DarkRows(const Bitmap& bitmap, const Rect& box) {
    std::vector<int> rows;
    for (int y = box.top; y < box.bottom; ++y) {
        int n = 0;
        for (int x = box.left; x < box.right; ++x) n += test::IsDark(bitmap.Pixel(x, y));
        rows.push_back(n);
    }
    return rows;
}

TEST_F(PageLines, Orientation180StartsUpsideDownAtTheBottomRight) {
    // "Т" has its bar at the top when upright, so the row with the most ink tells which way up a
    // line is drawn.
    page_.layout.lines = {Line(Cp("ТТТТТТ")), Line(Cp("ТТТ"), 6), Line(Cp("Т"), 9)};
    const Bitmap upright = Draw(200, 160, 0);
    const Bitmap turned = Draw(200, 160, 2);
    const int cell = font_.Height();
    const int pitch = 16;
    const int right = 197;
    const int bottom = 157;
    int previousBottom = bottom + 1;
    for (int i = 0; i < 3; ++i) {
        const int w = Width(page_.layout.lines[i].text);
        const Rect band{0, bottom - i * pitch - cell, 200, bottom - i * pitch};
        const Rect ink = test::InkBox(turned, band, test::IsDark);
        ASSERT_FALSE(ink.IsEmpty()) << i;
        EXPECT_GE(ink.left, right - w) << i;
        EXPECT_LE(ink.right, right) << i;
        EXPECT_GE(ink.right, right - 3) << i;  // the first letter starts at the right edge
        EXPECT_LT(ink.bottom, previousBottom) << i;  // each next line lies higher
        previousBottom = ink.bottom;
        const std::vector<int> rows = DarkRows(turned, ink);
        const auto bar = std::max_element(rows.begin(), rows.end()) - rows.begin();
        EXPECT_GE(bar, static_cast<long>(rows.size()) - 2) << "line " << i << " is not upside down";
    }
    // Upright, the first line begins at the top-left corner with its bar on top.
    const Rect ink = test::InkBox(upright, {0, 3, 200, 3 + cell}, test::IsDark);
    EXPECT_LE(ink.left, 3 + 3);
    const std::vector<int> rows = DarkRows(upright, ink);
    EXPECT_LE(std::max_element(rows.begin(), rows.end()) - rows.begin(), 1);
    // Nothing lies above the last line's band in the turned drawing.
    EXPECT_TRUE(test::InkBox(turned, {0, 0, 200, bottom - 2 * pitch - cell}, test::IsDark).IsEmpty());
}

TEST_F(PageLines, LinesAdvanceOnePitchInTheDirectionOfTheOrientation) {
    // The same letter as the first line and as the third (after two empty lines): its ink moves
    // two pitches along the direction in which lines advance.
    const struct {
        int orientation;
        int dx, dy;  // the step from one line to the next
    } cases[] = {{0, 0, 16}, {1, 16, 0}, {2, 0, -16}, {3, -16, 0}};
    for (const auto& c : cases) {
        page_.layout.lines = {Line(Cp("Ж"))};
        const Bitmap first = Draw(160, 160, c.orientation);
        page_.layout.lines = {LayoutLine{}, LayoutLine{}, Line(Cp("Ж"))};
        const Bitmap third = Draw(160, 160, c.orientation);
        const Rect one = test::InkBox(first, first.Bounds(), test::IsDark);
        ASSERT_FALSE(one.IsEmpty()) << c.orientation;
        EXPECT_EQ(test::InkBox(third, third.Bounds(), test::IsDark), one.Offset(2 * c.dx, 2 * c.dy)) << c.orientation;
    }
}

TEST_F(PageLines, DrawsNoMoreThanLinesPerPageLines) {
    for (int i = 0; i < 6; ++i) page_.layout.lines.push_back(Line(Cp("Жук"), static_cast<std::int16_t>(4 * i)));
    const struct {
        std::int32_t linesPerPage;
        int drawn;
    } cases[] = {{3, 3}, {6, 6}, {9, 6}, {1, 1}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        const Bitmap bitmap = Draw(120, 200, 0, platform::kBlack, platform::kWhite, c.linesPerPage);
        for (int i = 0; i < 6; ++i) {
            const Rect band{0, 3 + 16 * i, 120, 3 + 16 * (i + 1)};
            EXPECT_EQ(!test::InkBox(bitmap, band, test::IsDark).IsEmpty(), i < c.drawn)
                << c.linesPerPage << " lines per page, line " << i;
        }
    }
}

// Whether a colour lies nearer to a than to b.
bool Closer(Color p, Color a, Color b) {
    auto distance = [p](Color q) {
        const int dr = platform::RedOf(p) - platform::RedOf(q);
        const int dg = platform::GreenOf(p) - platform::GreenOf(q);
        const int db = platform::BlueOf(p) - platform::BlueOf(q);
        return dr * dr + dg * dg + db * db;
    };
    return distance(a) < distance(b);
}

struct Colours {
    Color text;
    Color back;
    Color inverseText;
    Color inverseBack;
};
const Colours kColours[] = {
    {platform::kBlack, platform::kWhite, platform::kWhite, platform::kBlack},
    {Rgb(0, 0, 128), Rgb(255, 255, 200), Rgb(255, 255, 127), Rgb(0, 0, 55)},
};

TEST_F(PageLines, MatchRunningOverTwoLinesIsInverseOnBoth) {
    // "один два" / "три четыре" with the line feed at 8; the match is "два\nтри".
    page_.layout.lines = {Line(Cp("один два")), Line(Cp("три четыре"), 9)};
    page_.highlightStart = 5;
    page_.highlightEnd = 12;
    for (const Colours& c : kColours) {
        const Bitmap bitmap = Draw(240, 80, 0, c.text, c.back);
        const int cell = font_.Height();
        struct Run {
            int left, right, top;
        };
        const Run runs[2] = {{3 + Width(Cp("один ")), 3 + Width(Cp("один два")), 3},
                             {3, 3 + Width(Cp("три")), 3 + 16}};
        for (const Run& run : runs) {
            // The cell's top row lies above every lower-case glyph: it shows the fill alone.
            for (int x = run.left; x < run.right; ++x) ASSERT_EQ(bitmap.Pixel(x, run.top), c.inverseBack) << x;
            EXPECT_EQ(bitmap.Pixel(run.left - 1, run.top), c.back);
            EXPECT_EQ(bitmap.Pixel(run.right, run.top), c.back);
            // The letters inside are drawn in the complement of the text colour.
            const Rect box{run.left, run.top, run.right, run.top + cell};
            EXPECT_GT(test::InkBox(bitmap, box, [&](Color p) { return Closer(p, c.inverseText, c.inverseBack); }).Height(),
                      cell / 3);
        }
        // Beyond the runs the cells' top rows show the page background.
        for (int x = 0; x < 240; ++x) {
            const bool inFirst = x >= runs[0].left && x < runs[0].right;
            const bool inSecond = x >= runs[1].left && x < runs[1].right;
            if (!inFirst) {
                ASSERT_EQ(bitmap.Pixel(x, runs[0].top), c.back) << x;
            }
            if (!inSecond) {
                ASSERT_EQ(bitmap.Pixel(x, runs[1].top), c.back) << x;
            }
        }
        EXPECT_EQ(test::CountPixels(bitmap, {0, 3 + 32, 240, 80}, c.inverseBack), 0);
    }
}

TEST_F(PageLines, MatchOverAJustifiedGapIsOneRun) {
    // "ab cd" widened by 7 pixels at its one gap: "b c" is drawn as one inverse run over the gap.
    page_.layout.lines = {LayoutLine{"ab cd", {0, 1, 2, 3, 4}, 7}};
    page_.highlightStart = 1;
    page_.highlightEnd = 4;
    const Bitmap bitmap = Draw(200, 40, 0);
    const int left = 3 + Width("a");
    const int right = 3 + Width("ab c") + 7;
    for (int x = left; x < right; ++x) ASSERT_EQ(bitmap.Pixel(x, 3), platform::kBlack) << x;
    EXPECT_EQ(bitmap.Pixel(left - 1, 3), platform::kWhite);
    EXPECT_EQ(bitmap.Pixel(right, 3), platform::kWhite);
}

// A justified line's words move along the text direction by their gaps' pixels, in every
// orientation: the ink of "cd" starts where the ragged line has it plus the spread.
TEST_F(PageLines, AJustifiedLineDrawsItsWordsApartByTheSpread) {
    for (const int orientation : {0, 1, 2, 3}) {
        SCOPED_TRACE(orientation);
        page_.layout.lines = {LayoutLine{"ab cd", {0, 1, 2, 3, 4}, 0}};
        const Bitmap ragged = Draw(200, 200, orientation);
        page_.layout.lines[0].spread = 40;
        const Bitmap justified = Draw(200, 200, orientation);
        const Rect whole{0, 0, 200, 200};
        const Rect r = test::InkBox(ragged, whole, test::IsDark);
        const Rect j = test::InkBox(justified, whole, test::IsDark);
        ASSERT_FALSE(r.IsEmpty());
        // "ab" stays where it was; the far end of the line moves by 40 pixels.
        switch (orientation) {
            case 0: EXPECT_EQ(j.left, r.left); EXPECT_EQ(j.right, r.right + 40); break;
            case 1: EXPECT_EQ(j.bottom, r.bottom); EXPECT_EQ(j.top, r.top - 40); break;
            case 2: EXPECT_EQ(j.right, r.right); EXPECT_EQ(j.left, r.left - 40); break;
            default: EXPECT_EQ(j.top, r.top); EXPECT_EQ(j.bottom, r.bottom + 40); break;
        }
    }
}

TEST_F(PageLines, MatchOffThePageOrClearedDrawsThePlainPage) {
    page_.layout.lines = {Line(Cp("один два")), Line(Cp("три четыре"), 9)};
    const Bitmap plain = Draw(240, 80, 0);
    page_.highlightStart = 100;
    page_.highlightEnd = 110;
    EXPECT_EQ(Draw(240, 80, 0), plain);
    page_.highlightStart = 2;
    page_.highlightEnd = -1;  // half set counts as none
    EXPECT_EQ(Draw(240, 80, 0), plain);
}

TEST_F(PageLines, CanvasStateIsKeptAcrossTheHighlight) {
    page_.layout.lines = {Line(Cp("один два"))};
    page_.highlightStart = 0;
    page_.highlightEnd = 4;
    SetUpFonts(0);
    Bitmap bitmap(200, 40, platform::kWhite);
    Canvas canvas(bitmap);
    canvas.SetTextColor(Rgb(1, 2, 3));
    canvas.SetBackColor(Rgb(4, 5, 6));
    DrawPageLines(canvas, {page_, Geometry(200, 40, 0), 0, font_, widths_, platform::kBlack, platform::kWhite});
    EXPECT_EQ(canvas.TextColor(), Rgb(1, 2, 3));
    EXPECT_EQ(canvas.BackColor(), Rgb(4, 5, 6));
    EXPECT_EQ(canvas.GetBackgroundMode(), platform::BackgroundMode::kTransparent);
}

}  // namespace
}  // namespace quillo
