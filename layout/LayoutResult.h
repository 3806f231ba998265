// The display lines of one laid-out text window. Every character of a line carries the window
// index of the book byte it shows, so pagination can turn lines back into byte offsets and the
// find highlight can map offsets onto screen columns. Characters that layout adds (the smart
// indent, a hyphen) repeat a neighbour's index. A justified line keeps its own characters and
// carries the pixels its gaps are widened by (Justification.h says how they are shared out).
#pragma once

#include <cstdint>
#include <vector>

#include "support/Strings.h"

namespace quillo {

struct LayoutLine {
    NarrowString text;                   // cp1251, never a line feed once layout is finished
    std::vector<std::int16_t> offsets;   // one per byte of text
    std::int32_t spread = 0;             // pixels added over the gaps by justification; 0 ragged

    bool operator==(const LayoutLine&) const = default;
};

struct LayoutResult {
    std::vector<LayoutLine> lines;       // in display order
    // For each line, the window index at which the next line's source text begins (just after the
    // line feed for the last line of a paragraph).
    std::vector<std::int32_t> lineEnds;

    void Clear() {
        lines.clear();
        lineEnds.clear();
    }
    bool operator==(const LayoutResult&) const = default;
};

}  // namespace quillo
