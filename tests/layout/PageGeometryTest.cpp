/*
 * Checks page geometry arithmetic against tables of expected numbers. A client area, orientation,
 * status strip and character height go into ComputePageGeometry, and the text rectangle, line
 * width, page height, line pitch and line count come out. CharacterHeight, which turns a requested
 * font height into a character height, is checked on its own. The tests share no state, and a
 * failed check prints the name or input of its case.
 */
#include "layout/PageGeometry.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

struct GeometryCase {
    const char* name;
    int orientation;
    bool showPane;
    PixelRect textRect;
    std::int32_t lineWidth;
    std::int32_t pageHeight;
    std::int32_t linesPerPage;
};

// The text keeps 3 pixels clear on every side after the strip is taken. At 90 and 270 lines run
// along the rectangle's height: for 90 the line gets 637 - 3 = 634 pixels, the page 457 - 3 = 454,
// and 454 / 16 gives 28 whole lines.
TEST(ComputePageGeometry, TakesTheStatusStripFromTheSideUnderTheLastLine) {
    // A 480 x 640 client area, a 20-pixel status strip, 13-pixel characters (pitch 16).
    const GeometryCase cases[] = {
        {"0 with pane: strip at the bottom", 0, true, {3, 3, 477, 617}, 474, 614, 38},
        {"90 with pane: strip at the right", 1, true, {3, 3, 457, 637}, 634, 454, 28},
        {"180 with pane: strip at the top", 2, true, {3, 23, 477, 637}, 474, 614, 38},
        {"270 with pane: strip at the left", 3, true, {23, 3, 477, 637}, 634, 454, 28},
        {"0 without pane", 0, false, {3, 3, 477, 637}, 474, 634, 39},
        {"90 without pane", 1, false, {3, 3, 477, 637}, 634, 474, 29},
        {"an unknown orientation counts as 0", 7, true, {3, 3, 477, 617}, 474, 614, 38},
    };
    for (const GeometryCase& c : cases) {
        const PageGeometry g = ComputePageGeometry({{0, 0, 480, 640}, c.orientation, c.showPane, 20, 13});
        EXPECT_EQ(g.textRect, c.textRect) << c.name;
        EXPECT_EQ(g.lineWidth, c.lineWidth) << c.name;
        EXPECT_EQ(g.pageHeight, c.pageHeight) << c.name;
        EXPECT_EQ(g.linePitch, 16) << c.name;
        EXPECT_EQ(g.linesPerPage, c.linesPerPage) << c.name;
    }
}

TEST(ComputePageGeometry, LinePitchAddsAQuarterOfTheHeightRoundedDown) {
    const struct {
        std::int32_t height;
        std::int32_t pitch;
    } cases[] = {{13, 16}, {12, 15}, {3, 3}, {4, 5}, {1, 1}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        const PageGeometry g = ComputePageGeometry({{0, 0, 100, 100}, 0, false, 0, c.height});
        EXPECT_EQ(g.linePitch, c.pitch) << c.height;
        // The 94 is the height of 100 less both 3-pixel margins. A pitch of at least 1 keeps this
        // division defined for heights 0 and -5.
        EXPECT_EQ(g.linesPerPage, 94 / c.pitch) << c.height;
    }
}

TEST(ComputePageGeometry, APageTooShortForOneLineStillShowsOne) {
    // Strip and margins use up each of these: 20 - 20 - 6 leaves -6 pixels, yet the count must
    // stay at 1.
    const PixelRect clients[] = {{0, 0, 480, 20}, {0, 0, 480, 6}, {0, 0, 2, 2}};
    for (const PixelRect& client : clients) {
        const PageGeometry g = ComputePageGeometry({client, 0, true, 20, 13});
        EXPECT_EQ(g.linesPerPage, 1) << client.bottom;
    }
}

// An empty ratio stands for 2048 / 2384, so 16 gives 13.7 and rounds to 14. The smallest 32-bit
// value has no positive counterpart, hence the largest one as its result.
TEST(CharacterHeight, TurnsLogicalHeightsIntoCharacterHeights) {
    const struct {
        const char* name;
        std::int32_t logical;
        FontCellRatio ratio;
        std::int32_t height;
    } cases[] = {
        {"negative is a character height", -13, {}, 13},
        {"positive is a cell height: DejaVu Sans 16 -> 14", 16, {}, 14},
        {"rounded to the nearest pixel: 15 * 2048 / 2384 = 12.9", 15, {}, 13},
        {"the font's own ratio", 20, {1000, 1250}, 16},
        {"never below one pixel", 1, {1, 10}, 1},
        {"zero asks for the default size", 0, {}, 13},
        {"a ratio without meaning keeps the height", 20, {0, 0}, 20},
        {"no overflow", -2147483647 - 1, {}, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(CharacterHeight(c.logical, c.ratio), c.height) << c.name;
}

}  // namespace
}  // namespace quillo
