// The status bitmaps: names, numbers and sizes of the resource table, the strip's gradient row by
// row, and icons whose masks mark exactly their pictures, turned with the page.
#include "render/StatusBitmaps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/gfx/Canvas.h"
#include "tests/render/RenderTestSupport.h"

namespace quillo {
namespace {

using platform::Bitmap;
using platform::Rgb;

// One expected bitmap. The same row is checked through both lookups, so name and number must
// belong to one resource.
struct Expected {
    const char* name;
    // Must differ from row to row; the first test counts the distinct numbers to make sure of it.
    int number;
    // Width and height are those of the picture as stored, so a quarter turn of an oblong icon has
    // them swapped.
    int width;
    int height;
};
// The 10 by 17 bookmark becomes 17 by 10 at 90 and 270 and keeps its shape at 180, while the 16 by
// 16 readmark keeps its size in every turn. Numbers can't be derived from the order of the names:
// the turned bookmark icons are 170 to 172 and their masks 173 to 175, the turned readmark icons
// 164 to 166 and their masks 167 to 169.
constexpr Expected kResources[] = {
    {"StatusBitmap", 158, 77, 21},       {"StatusBitmap90", 159, 21, 21},
    {"StatusBookmark", 160, 10, 17},     {"StatusBookmarki", 161, 10, 17},
    {"StatusBookmark90", 170, 17, 10},   {"StatusBookmarki90", 173, 17, 10},
    {"StatusBookmark180", 171, 10, 17},  {"StatusBookmarki180", 174, 10, 17},
    {"StatusBookmark270", 172, 17, 10},  {"StatusBookmarki270", 175, 17, 10},
    {"StatusReadmark", 162, 16, 16},     {"StatusReadmarki", 163, 16, 16},
    {"StatusReadmark90", 164, 16, 16},   {"StatusReadmarki90", 167, 16, 16},
    {"StatusReadmark180", 165, 16, 16},  {"StatusReadmarki180", 168, 16, 16},
    {"StatusReadmark270", 166, 16, 16},  {"StatusReadmarki270", 169, 16, 16},
};

// The strip from one edge to the other, as the resource table gives it.
const platform::Color kGradientRows[21] = {
    Rgb(197, 197, 197), Rgb(255, 230, 180), Rgb(255, 228, 173), Rgb(255, 225, 166), Rgb(255, 223, 160),
    Rgb(255, 222, 155), Rgb(255, 220, 151), Rgb(255, 219, 148), Rgb(255, 219, 146), Rgb(255, 218, 144),
    Rgb(255, 218, 144), Rgb(255, 218, 144), Rgb(255, 219, 146), Rgb(255, 219, 148), Rgb(255, 220, 151),
    Rgb(255, 222, 155), Rgb(255, 223, 160), Rgb(255, 225, 166), Rgb(255, 228, 173), Rgb(255, 230, 180),
    Rgb(197, 197, 197),
};

// Checks the table against the expected rows in both directions: each expected row is looked up in
// the loaded bitmaps, then each number of the table is looked up among the expected ones.
TEST(StatusBitmaps, TableHoldsTheEighteenBitmapsWithTheirNumbersAndSizes) {
    const auto table = StatusBitmapTable();
    ASSERT_EQ(table.size(), std::size(kResources));
    const StatusBitmaps bitmaps = LoadStatusBitmaps();
    EXPECT_TRUE(bitmaps.IsLoaded());
    std::set<int> numbers;
    for (const Expected& e : kResources) {
        const Bitmap& byNumber = bitmaps.ByNumber(e.number);
        const Bitmap& byName = bitmaps.ByName(e.name);
        // Addresses are compared, not pixels, so both lookups have to lead to the one stored
        // bitmap; a second copy with the same picture would fail here.
        EXPECT_EQ(&byNumber, &byName) << e.name;
        EXPECT_EQ(byNumber.Width(), e.width) << e.name;
        EXPECT_EQ(byNumber.Height(), e.height) << e.name;
        numbers.insert(e.number);
    }
    // A set drops repeats, so reaching the full count proves that no number occurs twice in
    // kResources.
    EXPECT_EQ(numbers.size(), std::size(kResources));
    for (const StatusBitmapResource& r : table) EXPECT_EQ(numbers.count(r.number), 1u) << r.name;
    // 157 lies just below the first number, 158. An unknown number gives an empty bitmap to test
    // with IsEmpty, not a failure.
    EXPECT_TRUE(bitmaps.ByNumber(157).IsEmpty());
    // Differs from StatusBookmarki only in its last letter, so the lookup by name has to tell
    // upper from lower case.
    EXPECT_TRUE(bitmaps.ByName("StatusBookmarkI").IsEmpty());
    // The thickness is the height of the upright strip, 21, and not its length, 77.
    EXPECT_EQ(bitmaps.StripThickness(), 21);
}

// After the release the lookups must still be callable: each number that held a picture now gives
// an empty bitmap, and the thickness drops from 21 to 0.
TEST(StatusBitmaps, FreeingReleasesEveryBitmap) {
    StatusBitmaps bitmaps = LoadStatusBitmaps();
    FreeStatusBitmaps(bitmaps);
    EXPECT_FALSE(bitmaps.IsLoaded());
    for (const Expected& e : kResources) EXPECT_TRUE(bitmaps.ByNumber(e.number).IsEmpty()) << e.name;
    EXPECT_EQ(bitmaps.StripThickness(), 0);
}

// In the upright strip the colour depends on y alone, in the turned one on x alone. Entry i of
// kGradientRows is therefore expected along the whole of row i in the first and the whole of
// column i in the second.
TEST(StatusBitmaps, StripGradientRunsDownTheRowsAndAcrossTheColumns) {
    const StatusBitmaps bitmaps = LoadStatusBitmaps();
    const Bitmap& strip = bitmaps.ByNumber(kStatusBitmap);
    const Bitmap& across = bitmaps.ByNumber(kStatusBitmap90);
    for (int i = 0; i < 21; ++i) {
        // ASSERT ends the test at the first wrong pixel; with EXPECT one wrong row would report 77
        // failures.
        for (int j = 0; j < strip.Width(); ++j) ASSERT_EQ(strip.Pixel(j, i), kGradientRows[i]) << "row " << i;
        for (int j = 0; j < across.Height(); ++j) ASSERT_EQ(across.Pixel(i, j), kGradientRows[i]) << "column " << i;
    }
}

// Each icon with its mask, in the four turns.
struct IconCase {
    // Both fields are resource numbers for ByNumber, not positions in a table.
    int icon;
    int mask;
};
constexpr IconCase kIcons[] = {
    {kStatusBookmark, kStatusBookmarki},       {kStatusBookmark90, kStatusBookmarki90},
    {kStatusBookmark180, kStatusBookmarki180}, {kStatusBookmark270, kStatusBookmarki270},
    {kStatusReadmark, kStatusReadmarki},       {kStatusReadmark90, kStatusReadmarki90},
    {kStatusReadmark180, kStatusReadmarki180}, {kStatusReadmark270, kStatusReadmarki270},
};

// Ties three things together for each icon: the mask has no colour but black and white, black lies
// exactly where the icon differs from kStatusGrey, and a masked copy writes as many pixels as the
// mask has black ones.
TEST(StatusBitmaps, MasksAreOneBitAndBlackMarksTheIconPixels) {
    const StatusBitmaps bitmaps = LoadStatusBitmaps();
    for (const IconCase& c : kIcons) {
        const Bitmap& icon = bitmaps.ByNumber(c.icon);
        const Bitmap& mask = bitmaps.ByNumber(c.mask);
        // The loops below read both bitmaps at the same coordinates, so equal sizes have to be
        // established first.
        ASSERT_EQ(icon.Width(), mask.Width());
        ASSERT_EQ(icon.Height(), mask.Height());
        int black = 0;
        for (int y = 0; y < icon.Height(); ++y) {
            for (int x = 0; x < icon.Width(); ++x) {
                const platform::Color m = mask.Pixel(x, y);
                ASSERT_TRUE(m == platform::kBlack || m == platform::kWhite) << c.mask << " at " << x << "," << y;
                if (m == platform::kBlack) {
                    ++black;
                    // Grey is the ground around the picture. A picture pixel of exactly
                    // kStatusGrey would fail here, so that colour can't be used inside an icon.
                    EXPECT_NE(icon.Pixel(x, y), kStatusGrey) << c.icon << " at " << x << "," << y;
                } else {
                    EXPECT_EQ(icon.Pixel(x, y), kStatusGrey) << c.icon << " at " << x << "," << y;
                }
            }
        }
        // Bounds against a mask that is nearly empty or entirely black. For a 10 by 17 bookmark
        // 170 / 3 gives 56, so black has to be between 57 and 169; for a 16 by 16 readmark it has
        // to be between 86 and 255.
        EXPECT_GT(black, icon.Width() * icon.Height() / 3) << c.icon;
        EXPECT_LT(black, icon.Width() * icon.Height()) << c.icon;

        // Through the mask the icon covers only its own pixels; the rest keeps what lies below.
        const platform::Color probe = Rgb(1, 2, 3);
        // The target starts out filled with the probe colour, so whatever still has it after the
        // copy was not written. With 120 black pixels in a 10 by 17 mask, 50 probe pixels would
        // have to remain. The count holds only as long as no icon contains the probe colour
        // itself.
        Bitmap target(icon.Width(), icon.Height(), probe);
        platform::Canvas(target).CopyMasked(icon, mask, platform::Point{0, 0});
        EXPECT_EQ(test::CountPixels(target, target.Bounds(), probe), icon.Width() * icon.Height() - black) << c.icon;
    }
}

// Whether the mask marks the pixel as part of the icon.
bool Covers(const Bitmap& mask, int x, int y) { return mask.Pixel(x, y) == platform::kBlack; }

// Samples a few telling pixels in each turn. With x and y taken from the upright mask, the quarter
// turn moves a pixel to (y, 9 - x), the half turn to (9 - x, 16 - y) and three quarters to (16 -
// y, x). The top pixel (4, 0) thus lands on (0, 5), (5, 16) and (16, 4).
TEST(StatusBitmaps, RibbonHangsFromItsTopAndIsNotchedBelowInEveryTurn) {
    const StatusBitmaps bitmaps = LoadStatusBitmaps();
    // Upright: the top row is whole across the ribbon, the middle of the bottom row is cut out
    // while its two tails remain.
    const Bitmap& up = bitmaps.ByNumber(kStatusBookmarki);
    // The ribbon is 10 wide, an even number, so its middle is the pair of columns 4 and 5.
    EXPECT_TRUE(Covers(up, 4, 0) && Covers(up, 5, 0));
    EXPECT_FALSE(Covers(up, 4, 16) || Covers(up, 5, 16));
    EXPECT_TRUE(Covers(up, 1, 16) && Covers(up, 8, 16));
    // Row 10 is still whole in the middle, so the notch has to start below it.
    EXPECT_TRUE(Covers(up, 4, 10));
    // Turned a quarter counter-clockwise the top lies on the left and the notch on the right.
    const Bitmap& q1 = bitmaps.ByNumber(kStatusBookmarki90);
    EXPECT_TRUE(Covers(q1, 0, 4) && Covers(q1, 0, 5));
    EXPECT_FALSE(Covers(q1, 16, 4) || Covers(q1, 16, 5));
    // The tails at (1, 16) and (8, 16) of the upright mask, which the turn brings to (16, 8) and
    // (16, 1).
    EXPECT_TRUE(Covers(q1, 16, 1) && Covers(q1, 16, 8));
    // Upside down the notch is at the top.
    const Bitmap& q2 = bitmaps.ByNumber(kStatusBookmarki180);
    EXPECT_FALSE(Covers(q2, 4, 0) || Covers(q2, 5, 0));
    EXPECT_TRUE(Covers(q2, 4, 16) && Covers(q2, 5, 16));
    // Three quarters: the top lies on the right, the notch on the left.
    const Bitmap& q3 = bitmaps.ByNumber(kStatusBookmarki270);
    EXPECT_TRUE(Covers(q3, 16, 4) && Covers(q3, 16, 5));
    EXPECT_FALSE(Covers(q3, 0, 4) || Covers(q3, 0, 5));
    // The ribbon is orange: its inside is strongly red, little blue.
    const platform::Color inside = bitmaps.ByNumber(kStatusBookmark).Pixel(5, 8);
    EXPECT_EQ(platform::RedOf(inside), 255);
    EXPECT_LT(platform::BlueOf(inside), 60);
    EXPECT_GT(platform::GreenOf(inside), 100);
}

// Checks the shape by its extent, its centre, its corners and its mirror images, without fixing
// the outline pixel by pixel.
TEST(StatusBitmaps, EyeMaskIsAnEllipseLyingAcrossTheTurnedPage) {
    const StatusBitmaps bitmaps = LoadStatusBitmaps();
    const int masks[4] = {kStatusReadmarki, kStatusReadmarki90, kStatusReadmarki180, kStatusReadmarki270};
    for (int q = 0; q < 4; ++q) {
        const Bitmap& mask = bitmaps.ByNumber(masks[q]);
        const platform::Rect box = test::InkBox(mask, mask.Bounds(), platform::kWhite);
        // Turns 0 and 2 leave the long axis horizontal, 1 and 3 make it vertical. Along that axis
        // the ellipse fills all 16 pixels, across it fewer than 14.
        const bool lying = q % 2 == 0;
        EXPECT_EQ(lying ? box.Width() : box.Height(), 16) << q;
        EXPECT_LT(lying ? box.Height() : box.Width(), 14) << q;
        // With an even side the centre lies between pixels 7 and 8, so two of the four pixels
        // around it are sampled.
        EXPECT_TRUE(Covers(mask, 7, 7) && Covers(mask, 8, 8)) << q;
        for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_FALSE(Covers(mask, x, y)) << q;
        // Symmetric about both middle lines, as an ellipse is.
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // 15 - x is the mirror column: 0 goes with 15 and 7 with 8.
                EXPECT_EQ(Covers(mask, x, y), Covers(mask, 15 - x, y)) << q << " at " << x << "," << y;
                EXPECT_EQ(Covers(mask, x, y), Covers(mask, x, 15 - y)) << q << " at " << x << "," << y;
            }
        }
    }
}

// Compares addresses, so each accessor has to hand out the stored bitmap itself. The numbers are
// written out here, which also pins the icon and mask constants used by the accessors to the
// resource table.
TEST(StatusBitmaps, OrientationsPickTheTurnedPictures) {
    const StatusBitmaps bitmaps = LoadStatusBitmaps();
    // Two strips serve four turns. That works because the gradient is the same from both edges:
    // row i has the colour of row 20 - i, for example rows 1 and 19 are both (255, 230, 180).
    const int strips[4] = {kStatusBitmap, kStatusBitmap90, kStatusBitmap, kStatusBitmap90};
    // Each pair is icon, then mask, indexed by the number of quarter turns.
    const int ribbons[4][2] = {{160, 161}, {170, 173}, {171, 174}, {172, 175}};
    const int eyes[4][2] = {{162, 163}, {164, 167}, {165, 168}, {166, 169}};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(&bitmaps.Strip(q), &bitmaps.ByNumber(strips[q])) << q;
        EXPECT_EQ(&bitmaps.Bookmark(q).icon, &bitmaps.ByNumber(ribbons[q][0])) << q;
        EXPECT_EQ(&bitmaps.Bookmark(q).mask, &bitmaps.ByNumber(ribbons[q][1])) << q;
        EXPECT_EQ(&bitmaps.Readmark(q).icon, &bitmaps.ByNumber(eyes[q][0])) << q;
        EXPECT_EQ(&bitmaps.Readmark(q).mask, &bitmaps.ByNumber(eyes[q][1])) << q;
    }
    // An orientation outside 0 … 3 is drawn as 0.
    EXPECT_EQ(&bitmaps.Strip(7), &bitmaps.ByNumber(kStatusBitmap));
    EXPECT_EQ(&bitmaps.Bookmark(-1).icon, &bitmaps.ByNumber(kStatusBookmark));
}

}  // namespace
}  // namespace quillo
