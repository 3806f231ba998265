// What shapes the lines of a layout: the width table, the line width in pixels and the three text
// settings ("Hyphenate", "Justify", "Smart").
#pragma once

#include <cstdint>

#include "layout/CharWidthTable.h"

namespace quillo {

struct LayoutSettings {
    bool hyphenate = false;  // split Russian words at syllable boundaries with a "-"
    bool justify = false;    // widen the gaps between words until the line is full
    bool smartText = false;  // give every paragraph exactly three spaces of indent
};

struct LineFormat {
    const CharWidthTable& widths;
    std::int32_t lineWidth = 0;
    LayoutSettings settings;
};

// Blanks of line breaking: space, tab and carriage return. The line feed is not a blank; it ends
// a paragraph.
inline bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r'; }
inline bool IsBlank(char c) { return IsBlank(static_cast<std::uint8_t>(c)); }

}  // namespace quillo
