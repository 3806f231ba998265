// Pixel tests of text drawing: where each rotation puts the run, what opaque text fills, that the
// advances add up to what is drawn, underline and the two rendering qualities.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"

namespace quillo::platform {
namespace {

constexpr char16_t kRun[] = u"Съешь же ещё этих мягких булок";

Font MakeFont(int escapement, std::uint8_t quality = 0, bool underline = false, int height = -13) {
    LogFont lf = StockSystemFont();
    lf.height = height;
    lf.escapement = lf.orientation = escapement;
    lf.quality = quality;
    lf.underline = underline;
    return Font(lf);
}

// The text cell a run of length `length` and thickness `cell` occupies for each quarter turn,
// written out from the rule: the reference point is the start of the cell on the side the glyph
// tops face.
Rect ExpectedCell(int quarter, Point ref, int length, int cell) {
    switch (quarter) {
    case 0:
        return {ref.x, ref.y, ref.x + length, ref.y + cell};  // rightwards, tops up
    case 1:
        return {ref.x, ref.y - length, ref.x + cell, ref.y};  // upwards, tops left
    case 2:
        return {ref.x - length, ref.y - cell, ref.x, ref.y};  // leftwards, tops down
    default:
        return {ref.x - cell, ref.y, ref.x, ref.y + length};  // downwards, tops right
    }
}

Rect InkBox(const Bitmap& bitmap, Color background) {
    Rect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.Pixel(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box.IsEmpty() ? Rect{} : box;
}

// The image turned by `quarter` quarter turns counter-clockwise.
Bitmap Turned(const Bitmap& image, int quarter) {
    const int w = image.Width();
    const int h = image.Height();
    Bitmap out(quarter % 2 ? h : w, quarter % 2 ? w : h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color c = image.Pixel(x, y);
            switch (quarter) {
            case 1: out.SetPixel(y, w - 1 - x, c); break;
            case 2: out.SetPixel(w - 1 - x, h - 1 - y, c); break;
            case 3: out.SetPixel(h - 1 - y, x, c); break;
            default: out.SetPixel(x, y, c); break;
            }
        }
    }
    return out;
}

class RotationTest : public testing::TestWithParam<int> {};

TEST_P(RotationTest, InksOnlyInsideTheCellTheDirectionGives) {
    const int quarter = GetParam();
    const Font font = MakeFont(quarter * 900);
    Bitmap bitmap(500, 500, kWhite);
    Canvas canvas(bitmap);
    const Point ref{250, 250};
    const int length = canvas.DrawText(font, ref, kRun);
    ASSERT_EQ(length, font.Measure(kRun));
    const Rect cell = ExpectedCell(quarter, ref, length, font.Height());
    const Rect ink = InkBox(bitmap, kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_EQ(ink.Intersect(cell), ink) << "ink outside the cell";
    // The run covers its cell from end to end along the text direction.
    const int inkLength = quarter % 2 ? ink.Height() : ink.Width();
    EXPECT_GE(inkLength, length - font.Advance(u'к'));
}

TEST_P(RotationTest, TheFirstCharacterIsAtTheReferencePoint) {
    const int quarter = GetParam();
    const Font font = MakeFont(quarter * 900);
    Bitmap bitmap(300, 300, kWhite);
    Canvas canvas(bitmap);
    const Point ref{150, 150};
    const std::u16string run = u"Ж" + std::u16string(12, u' ');
    const int length = canvas.DrawText(font, ref, run);
    const Rect first = ExpectedCell(quarter, ref, font.Advance(u'Ж'), font.Height());
    const Rect ink = InkBox(bitmap, kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_EQ(ink.Intersect(first), ink);
    EXPECT_GT(length, 4 * font.Advance(u'Ж'));
}

TEST_P(RotationTest, IsTheUnrotatedRunTurned) {
    // Drawing with an escapement gives the same pixels as turning the upright drawing, so the glyph
    // tops face the side the rule says and nothing is mirrored.
    const int quarter = GetParam();
    const Font upright = MakeFont(0);
    const Font turned = MakeFont(quarter * 900);
    const int length = upright.Measure(kRun);
    const int cell = upright.Height();
    const int m = 4;
    Bitmap flat(length + 2 * m, cell + 2 * m, kWhite);
    Canvas(flat).DrawText(upright, {m, m}, kRun);
    const Point refs[4] = {{m, m}, {m, length + m}, {length + m, cell + m}, {cell + m, m}};
    Bitmap expected = Turned(flat, quarter);
    Bitmap actual(expected.Width(), expected.Height(), kWhite);
    Canvas(actual).DrawText(turned, refs[quarter], kRun);
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const int d = std::abs(RedOf(actual.Pixel(x, y)) - RedOf(expected.Pixel(x, y)));
            differing += d > 0;
            worst = std::max(worst, d);
        }
    }
    // FreeType's rasteriser is not exactly symmetric under a quarter turn, so coverage may differ
    // by a few levels at edges; a mirrored or misplaced run differs by the full 255.
    EXPECT_LE(worst, 24) << differing << " pixels differ";
}

TEST_P(RotationTest, OpaqueTextFillsExactlyItsCell) {
    const int quarter = GetParam();
    const Font font = MakeFont(quarter * 900);
    Bitmap bitmap(500, 500, kWhite);
    Canvas canvas(bitmap);
    canvas.SetBackgroundMode(BackgroundMode::kOpaque);
    const Color fill = Rgb(10, 200, 30);
    canvas.SetBackColor(fill);
    canvas.SetTextColor(fill);  // glyphs vanish in the fill, which leaves the cell alone to see
    const Point ref{250, 250};
    const int length = canvas.DrawText(font, ref, kRun);
    const Rect cell = ExpectedCell(quarter, ref, length, font.Height());
    EXPECT_EQ(InkBox(bitmap, kWhite), cell);
    for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x) {
            ASSERT_EQ(bitmap.Pixel(x, y), fill) << x << "," << y;
        }
    }
}

TEST_P(RotationTest, SumOfAdvancesIsTheDrawnWidth) {
    // The run drawn in one piece and character by character at the summed advances are the same
    // picture: widths measured one character at a time lay text out exactly as it is drawn.
    const int quarter = GetParam();
    const Font font = MakeFont(quarter * 900);
    const Point start{250, 250};
    Bitmap whole(500, 500, kWhite);
    Canvas(whole).DrawText(font, start, kRun);
    Bitmap pieces(500, 500, kWhite);
    Canvas canvas(pieces);
    int u = 0;
    for (char16_t ch : std::u16string_view(kRun)) {
        const Point steps[4] = {{start.x + u, start.y}, {start.x, start.y - u}, {start.x - u, start.y}, {start.x, start.y + u}};
        u += canvas.DrawText(font, steps[quarter], std::u16string_view(&ch, 1));
    }
    EXPECT_EQ(u, font.Measure(kRun));
    EXPECT_TRUE(whole == pieces);
}

TEST_P(RotationTest, UnderlineRunsTheWholeLengthBelowTheBaseline) {
    const int quarter = GetParam();
    const Font font = MakeFont(quarter * 900, 0, true);
    Bitmap bitmap(500, 500, kWhite);
    Canvas canvas(bitmap);
    canvas.SetTextColor(Rgb(0, 0, 255));
    const Point ref{250, 250};
    const std::u16string_view run = u"ооо ооо";  // no glyph reaches the underline
    const int length = canvas.DrawText(font, ref, run);
    const int v = font.Ascent() + font.UnderlinePosition();
    ASSERT_LT(v, font.Height());
    for (int u = 0; u < length; ++u) {
        const Point p[4] = {{ref.x + u, ref.y + v}, {ref.x + v, ref.y - 1 - u}, {ref.x - 1 - u, ref.y - 1 - v}, {ref.x - 1 - v, ref.y + u}};
        ASSERT_EQ(bitmap.Pixel(p[quarter].x, p[quarter].y), Rgb(0, 0, 255)) << u;
    }
    // Without underline the same row is blank between the words.
    Bitmap plain(500, 500, kWhite);
    Canvas(plain).DrawText(MakeFont(quarter * 900), ref, run);
    const int gap = font.Measure(u"ооо ") - 1;
    const Point p[4] = {{ref.x + gap, ref.y + v}, {ref.x + v, ref.y - 1 - gap}, {ref.x - 1 - gap, ref.y - 1 - v}, {ref.x - 1 - v, ref.y + gap}};
    EXPECT_EQ(plain.Pixel(p[quarter].x, p[quarter].y), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Quarters, RotationTest, testing::Values(0, 1, 2, 3));

bool HasColourFringes(const Bitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const Color c = bitmap.Pixel(x, y);
            if (RedOf(c) != GreenOf(c) || GreenOf(c) != BlueOf(c)) {
                return true;
            }
        }
    }
    return false;
}

TEST(TextQualityTest, ClearTypeRendersSubpixelsAndDefaultRendersGray) {
    for (int quarter = 0; quarter < 4; ++quarter) {
        Bitmap gray(400, 400, kWhite);
        Canvas(gray).DrawText(MakeFont(quarter * 900, LogFont::kDefaultQuality), {200, 200}, kRun);
        Bitmap lcd(400, 400, kWhite);
        Canvas(lcd).DrawText(MakeFont(quarter * 900, LogFont::kClearTypeQuality), {200, 200}, kRun);
        EXPECT_FALSE(HasColourFringes(gray)) << quarter;
        EXPECT_TRUE(HasColourFringes(lcd)) << quarter;
        // Both inside the same cell.
        const Rect cell = ExpectedCell(quarter, {200, 200}, MakeFont(0).Measure(kRun), MakeFont(0).Height());
        EXPECT_EQ(InkBox(lcd, kWhite).Intersect(cell), InkBox(lcd, kWhite)) << quarter;
    }
}

TEST(TextQualityTest, GrayEdgesBlendBetweenTextAndBackground) {
    Bitmap bitmap(200, 40, kWhite);
    Canvas canvas(bitmap);
    canvas.DrawText(MakeFont(0), {2, 2}, u"Съешь");
    int full = 0;
    int partial = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const Color c = bitmap.Pixel(x, y);
            full += c == kBlack;
            partial += c != kBlack && c != kWhite;
        }
    }
    EXPECT_GT(full, 10);
    EXPECT_GT(partial, 10);
}

TEST(TextClipTest, NothingIsDrawnOutsideTheClip) {
    Bitmap bitmap(200, 40, kWhite);
    Canvas canvas(bitmap);
    canvas.SetClip({20, 0, 60, 40});
    canvas.SetBackgroundMode(BackgroundMode::kOpaque);
    canvas.SetBackColor(Rgb(255, 0, 0));
    canvas.DrawText(MakeFont(0), {0, 5}, kRun);
    EXPECT_EQ(InkBox(bitmap, kWhite), (Rect{20, 5, 60, 5 + MakeFont(0).Height()}));
}

TEST(TextClipTest, RunsOffTheBitmapEdgesAreCut) {
    for (int quarter = 0; quarter < 4; ++quarter) {
        Bitmap bitmap(30, 30, kWhite);
        Canvas canvas(bitmap);
        canvas.SetBackgroundMode(BackgroundMode::kOpaque);
        canvas.SetBackColor(kBlack);
        for (Point ref : {Point{-100, -100}, Point{15, 15}, Point{130, 130}, Point{-5, 40}}) {
            canvas.DrawText(MakeFont(quarter * 900), ref, kRun);
        }
        // The run through the middle reaches the bitmap; the ones beyond it are cut without
        // touching memory outside it (the sanitizer build watches that).
        EXPECT_FALSE(InkBox(bitmap, kWhite).IsEmpty()) << quarter;
    }
}

}  // namespace
}  // namespace quillo::platform
