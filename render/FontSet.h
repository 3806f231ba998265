// The reader's two fonts, the text font and the status font, and how they follow the page's
// orientation. The page is turned entirely by its fonts: both are made with the text angle of the
// orientation, and the width table that line breaking measures with is built from the turned text
// font, so layout and drawing agree in every orientation.
//
// Everything here works on logical-font descriptions and gives fonts by value; the reader window
// keeps what it gets and replaces it after the font dialog or an orientation change.
#pragma once

#include <cstdint>

#include "layout/CharWidthTable.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/LogFont.h"

namespace quillo {

// The text angle in tenths of a degree for an orientation: 0, 900, 1800 or 2700 for 0, 1, 2, 3.
// Any other value counts as 0, as it does for the page geometry.
std::int32_t EscapementFor(int orientation);

// Makes a font from a description whose height is given in tenths of a point: the height becomes
// dpi × height / 720 pixels (integer division), negated so that it is a character height.
platform::Font CreatePointFont(const platform::LogFont& description, int dpi);

// The status bar's font and its character height in pixels (fh of the status bar's placement).
struct StatusFont {
    platform::Font font;
    std::int32_t height = 13;
};

// The status font of start-up: "Tahoma" at 9 points with the default character set and every
// other field zero. When it cannot be made: "Tahoma", 13 pixels, normal weight, Swiss family, and a
// height of 13.
StatusFont CreateStatusFont(int dpi);

// What RotateFonts gives: both fonts at the orientation's angle and the text font's width table.
struct RotatedFonts {
    platform::Font textFont;
    platform::Font statusFont;
    CharWidthTable widths;
};

// Makes both fonts again from their descriptions with escapement and orientation set for the
// page orientation, and measures the 255 characters of the working encoding in the new text font.
// Run after the settings are read, after the font dialog closes with OK and whenever the
// orientation changes; the page is laid out again afterwards.
RotatedFonts RotateFonts(const platform::LogFont& textDescription, const platform::LogFont& statusDescription,
                         int orientation);

}  // namespace quillo
