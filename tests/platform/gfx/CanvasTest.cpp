/*
 * Draws with a Canvas on small bitmaps and compares the outcome with pictures written as rows of
 * characters. Picture turns a bitmap into text, Rows joins the expected rows into the same form,
 * and FromPicture builds sources and masks from such rows. A canvas writes straight into the
 * bitmap it was made on, so the tests read the bitmap after drawing, and a second picture in one
 * test still holds what was drawn before. Rectangles are left, top, right and bottom, with the
 * last two exclusive.
 */
#include "platform/gfx/Canvas.h"

#include <gtest/gtest.h>

namespace quillo::platform {
namespace {

constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

// The pixels of a bitmap as rows of characters, one per pixel: '.' white, '#' black, 'r', 'g',
// 'b' for pure red, green, blue, '?' anything else. Failures then show the picture.
std::string Picture(const Bitmap& bitmap) {
    std::string out;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const Color c = bitmap.Pixel(x, y);
            out += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kGreen ? 'g' : c == kBlue ? 'b' : '?';
        }
        out += '\n';
    }
    return out;
}

// Reverse of Picture for the characters it knows; anything else, '#' included, becomes black. The
// first row sets the width, so there must be at least one row and none may be shorter than the
// first.
Bitmap FromPicture(const std::vector<std::string>& rows) {
    Bitmap bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const char c = rows[y][x];
            bitmap.SetPixel(x, y, c == '.' ? kWhite : c == 'r' ? kRed : c == 'g' ? kGreen : c == 'b' ? kBlue : kBlack);
        }
    }
    return bitmap;
}

std::string Rows(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) {
        out += r + "\n";
    }
    return out;
}

TEST(BitmapTest, ColoursAreStoredAsBbggrrAndOutsideReadsBlack) {
    Bitmap bitmap(3, 2, Rgb(1, 2, 3));
    // Red sits in the lowest byte: Rgb(1, 2, 3) reads back as 0x030201.
    EXPECT_EQ(bitmap.Pixel(2, 1), 0x030201u);
    bitmap.SetPixel(1, 1, 0xFF123456);  // the top byte is not part of a colour
    EXPECT_EQ(bitmap.Pixel(1, 1), 0x123456u);
    bitmap.SetPixel(5, 5, kRed);
    EXPECT_EQ(bitmap.Pixel(-1, 0), kBlack);
    EXPECT_EQ(bitmap.Pixel(3, 0), kBlack);
    EXPECT_TRUE(Bitmap(0, 5).IsEmpty());
    EXPECT_TRUE(Bitmap(-3, 5).IsEmpty());
    // One colour for four pixels: those the vector does not reach read black.
    EXPECT_EQ(Bitmap(2, 2, std::vector<Color>{kRed}).Pixel(1, 1), kBlack);
}

TEST(CanvasTest, FillRectIsCutToTheBitmapAndTheClip) {
    Bitmap bitmap(6, 4, kWhite);
    Canvas canvas(bitmap);
    canvas.FillRect({-2, -2, 2, 2}, kRed);
    canvas.SetClip({3, 1, 10, 3});
    canvas.FillRect({0, 0, 6, 4}, kBlue);
    EXPECT_EQ(Picture(bitmap), Rows({"rr....", "rr.bbb", "...bbb", "......"}));
    // Clip reports the limits after cutting to the bitmap, so the requested right edge of 10 comes
    // back as 6.
    EXPECT_EQ(canvas.Clip(), (Rect{3, 1, 6, 3}));
}

TEST(CanvasTest, ChildHasItsOwnOriginAndCannotDrawOutsideItsArea) {
    Bitmap bitmap(8, 4, kWhite);
    Canvas canvas(bitmap);
    Canvas child = canvas.Child({2, 1, 6, 3});
    EXPECT_EQ(child.Origin(), (Point{2, 1}));
    child.FillRect({0, 0, 1, 1}, kRed);
    child.SetClip({-5, -5, 50, 50});  // cannot widen beyond the area
    // Child coordinates start at bitmap (2, 1), so this begins at (3, 2) and the area's edges at 6
    // and 3 leave three pixels of one row.
    child.FillRect({1, 1, 40, 40}, kBlue);
    EXPECT_EQ(Picture(bitmap), Rows({"........", "..r.....", "...bbb..", "........"}));
    // The parent is not changed by its child.
    EXPECT_EQ(canvas.Clip(), bitmap.Bounds());
    EXPECT_EQ(canvas.Origin(), (Point{0, 0}));
    // A grandchild is limited by both.
    Canvas grandchild = child.Child({3, 0, 10, 10});
    // Its origin is 3 right of the child's, at bitmap (5, 1). The child's area ends at column 6,
    // so only column 5 in rows 1 and 2 turns green.
    grandchild.FillRect({0, 0, 10, 10}, kGreen);
    EXPECT_EQ(Picture(bitmap), Rows({"........", "..r..g..", "...bbg..", "........"}));
}

TEST(CanvasTest, FrameAndInvert) {
    Bitmap bitmap(5, 4, kWhite);
    Canvas canvas(bitmap);
    canvas.FrameRect({0, 0, 5, 4}, kBlack);
    // Covers just two white pixels, (1, 1) and (2, 1), which turn black beside the frame's left
    // edge.
    canvas.InvertRect({1, 1, 3, 2});
    EXPECT_EQ(Picture(bitmap), Rows({"#####", "###.#", "#...#", "#####"}));
}

TEST(CanvasTest, CopyBitmapWholeAndPartAndCut) {
    const Bitmap source = FromPicture({"rg", "b#"});
    Bitmap bitmap(5, 3, kWhite);
    Canvas canvas(bitmap);
    canvas.CopyBitmap(source, {0, 0});
    canvas.CopyBitmap(source, {1, 0, 2, 2}, {3, 0});  // the right column only
    canvas.CopyBitmap(source, {4, 2});                // cut at the bitmap's corner
    EXPECT_EQ(Picture(bitmap), Rows({"rg.g.", "b#.#.", "....r"}));
}

TEST(CanvasTest, CopyBitmapWithAPartBeyondTheSourceKeepsItsPlace) {
    const Bitmap source = FromPicture({"rg", "b#"});
    Bitmap bitmap(4, 4, kWhite);
    // The part starts one pixel above and left of the source, so source pixel (0, 0) lands on (1,
    // 1). Cutting the part without moving the target would put it at (0, 0); the uncovered pixels
    // stay white.
    Canvas(bitmap).CopyBitmap(source, {-1, -1, 2, 2}, {0, 0});
    EXPECT_EQ(Picture(bitmap), Rows({"....", ".rg.", ".b#.", "...."}));
}

TEST(CanvasTest, CopyWithinOneBitmapScrolls) {
    Bitmap bitmap = FromPicture({"rgb.", "....", "....", "...."});
    Canvas canvas(bitmap);
    // Source and target overlap in the same bitmap. Going top-down, row 1 would already hold
    // ".rgb" when row 2 is copied from it, and row 2 would wrongly become "..rg".
    canvas.CopyBitmap(bitmap, {0, 0, 3, 3}, {1, 1});
    // Read bottom-up: a top-down copy would smear the first row down the picture.
    EXPECT_EQ(Picture(bitmap), Rows({"rgb.", ".rgb", "....", "...."}));
}

TEST(CanvasTest, MaskedCopyKeepsTheDestinationWhereTheMaskIsWhite) {
    const Bitmap icon = FromPicture({"rrr", "ggg", "bbb"});
    const Bitmap mask = FromPicture({"#.#", ".#.", "#.."});
    Bitmap bitmap(4, 4, kBlack);
    // Black mask pixels let the icon through. The mask's first row "#.#" puts red at columns 1 and
    // 3 of row 1 and leaves the black between them.
    Canvas(bitmap).CopyMasked(icon, mask, {1, 1});
    EXPECT_EQ(Picture(bitmap), Rows({"####", "#r#r", "##g#", "#b##"}));
}

TEST(CanvasTest, MaskedCopyOfAPartIsClipped) {
    const Bitmap icon = FromPicture({"rrr", "ggg", "bbb"});
    const Bitmap mask = FromPicture({"###", "###", "###"});
    Bitmap bitmap(3, 3, kWhite);
    Canvas canvas(bitmap);
    canvas.SetClip({0, 0, 2, 3});
    canvas.CopyMasked(icon, mask, {1, 1, 3, 3}, {0, 1});
    EXPECT_EQ(Picture(bitmap), Rows({"...", "gg.", "bb."}));
}

TEST(CanvasTest, MaskPixelsCountAsBlackBelowHalfBrightness) {
    const Bitmap icon(3, 1, kRed);
    // The middle grey lies just below 128 and still lets the icon through, which pins the
    // threshold closely; 200 counts as white.
    const Bitmap mask(3, 1, std::vector<Color>{Rgb(100, 100, 100), Rgb(127, 128, 128), Rgb(200, 200, 200)});
    Bitmap bitmap(3, 1, kWhite);
    Canvas(bitmap).CopyMasked(icon, mask, {0, 0});
    EXPECT_EQ(Picture(bitmap), Rows({"rr."}));
}

struct LineCase {
    const char* name;
    std::vector<Point> points;
    int width;
    std::vector<std::string> picture;
};

// GoogleTest finds this overload through the namespace of LineCase, so it has to stay beside the
// type. Parameters are then printed by name instead of as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class PolylineTest : public testing::TestWithParam<LineCase> {};

// Each picture must have six rows of eight characters to match this bitmap.
TEST_P(PolylineTest, Draws) {
    Bitmap bitmap(8, 6, kWhite);
    Canvas(bitmap).Polyline(GetParam().points, GetParam().width, kBlack);
    EXPECT_EQ(Picture(bitmap), Rows(GetParam().picture)) << GetParam().name;
}

// A segment from x = 1 to 6 fills columns 1 to 5, and the reverse fills 6 down to 2, so direction
// decides which end is missing. In the corner case (5, 1) is drawn because the second segment
// starts there, while (5, 4) ends the whole line and stays white. A line whose two points coincide
// therefore draws nothing. With a width of 2 the extra pixels lie above a horizontal line and to
// the left of a vertical one.
INSTANTIATE_TEST_SUITE_P(
    Lines, PolylineTest,
    testing::Values(
        // The last point is not drawn.
        LineCase{"horizontal", {{1, 2}, {6, 2}}, 1, {"........", "........", ".#####..", "........", "........", "........"}},
        LineCase{"backwards", {{6, 2}, {1, 2}}, 1, {"........", "........", "..#####.", "........", "........", "........"}},
        // A 2-pixel pen covers the row above the line and the line's own row.
        LineCase{"two pixels wide", {{1, 3}, {6, 3}}, 2, {"........", "........", ".#####..", ".#####..", "........", "........"}},
        LineCase{"vertical two wide", {{3, 0}, {3, 4}}, 2, {"..##....", "..##....", "..##....", "..##....", "........", "........"}},
        LineCase{"diagonal", {{0, 0}, {4, 4}}, 1, {"#.......", ".#......", "..#.....", "...#....", "........", "........"}},
        LineCase{"corner", {{1, 1}, {5, 1}, {5, 4}}, 1, {"........", ".#####..", ".....#..", ".....#..", "........", "........"}},
        LineCase{"single point", {{2, 2}, {2, 2}}, 1, {"........", "........", "........", "........", "........", "........"}},
        LineCase{"zero width is one", {{0, 5}, {3, 5}}, 0, {"........", "........", "........", "........", "........", "###....."}}));

TEST(CanvasTest, LinesFollowTheOriginAndClip) {
    Bitmap bitmap(6, 3, kWhite);
    Canvas canvas = Canvas(bitmap).Child({1, 0, 4, 3});
    // The canvas that made this child was a temporary and is already gone, so a child must not
    // rely on its parent object. The line runs past both sides of the area and is cut to bitmap
    // columns 1 to 3.
    canvas.Line({-1, 1}, {10, 1}, 1, kBlack);
    EXPECT_EQ(Picture(bitmap), Rows({"......", ".###..", "......"}));
}

}  // namespace
}  // namespace quillo::platform
