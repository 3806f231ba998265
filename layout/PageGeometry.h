// Page geometry: where the text of a page goes and how many lines fit, computed on demand from
// plain inputs (the window's client rectangle, the orientation, whether the status bar is shown and
// how thick it is, the text font's character height). Nothing here is stored or asks the platform.
#pragma once

#include <cstdint>

namespace quillo {

// The four orientations; the fonts are rotated, so lines run along the rectangle's width for 0 and
// 180 degrees and along its height for 90 and 270.
enum Orientation : int {
    kOrientation0 = 0,
    kOrientation90 = 1,
    kOrientation180 = 2,
    kOrientation270 = 3,
};

// The orientation a stored value stands for. The settings keep whatever number the configuration
// file held; every value other than 1, 2 and 3 is drawn and laid out as 0 degrees.
constexpr Orientation QuarterTurns(int orientation) {
    return orientation >= kOrientation90 && orientation <= kOrientation270 ? static_cast<Orientation>(orientation)
                                                                            : kOrientation0;
}

// A rectangle in window pixels, right and bottom exclusive.
struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

struct PageGeometryInput {
    PixelRect clientRect;
    int orientation = kOrientation0;  // values other than 1, 2 and 3 count as 0
    bool showPane = true;             // the status bar is shown
    std::int32_t statusThickness = 0; // the height of the status bar's bitmap
    std::int32_t fontHeight = 13;     // the text font's character height in pixels (see CharacterHeight)
    // Pixels of margin around the text beyond the fixed inset, on every side; at most a quarter of
    // the client rectangle's shorter side is taken, so a page always keeps room for its text.
    std::int32_t margins = 0;
};

struct PageGeometry {
    PixelRect textRect;
    std::int32_t lineWidth = 0;
    std::int32_t pageHeight = 0;
    std::int32_t fontHeight = 0;
    std::int32_t linePitch = 0;
    // At least 1: a page too short for one line still shows one, so paging always moves on.
    std::int32_t linesPerPage = 1;
};

constexpr std::int32_t kTextInset = 3;

PageGeometry ComputePageGeometry(const PageGeometryInput& input);

// How a font's cell relates to its characters: the em square (the character height) and the
// ascent plus descent (the cell height), in the font's own design units. The platform reads them
// from the realised font; the defaults are those of DejaVu Sans, the stock system font.
struct FontCellRatio {
    std::int32_t emUnits = 2048;
    std::int32_t cellUnits = 2384;
};

// The character height in pixels of a logical-font height. A negative height already is one (its
// magnitude). A positive height is a cell height, the character height plus the internal leading,
// and is scaled by emUnits / cellUnits, rounded to the nearest pixel. Zero asks for the default
// size, the stock system font's 13 pixels. The result is at least 1, so the line pitch is never 0.
std::int32_t CharacterHeight(std::int32_t logicalHeight, const FontCellRatio& ratio = {});

}  // namespace quillo
