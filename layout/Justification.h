// The second pass of line breaking: trimming the blanks at the line ends that the reader does not
// show, and justifying the lines inside a paragraph.
#pragma once

#include <cstdint>

#include "layout/LayoutResult.h"
#include "layout/LineFormat.h"

namespace quillo {

// Visits the lines of a first pass in order. The last line of a paragraph (it ends with a line
// feed) loses the line feed and, unless it begins a paragraph, its leading blanks; it is never
// justified. Every other line loses its trailing blanks and, unless it begins a paragraph, its
// leading blanks, and is justified when the settings ask for it. The first line of a paragraph
// thus keeps its indent.
void FinishLines(LayoutResult& result, bool startsParagraph, const LineFormat& format);

// Widens the gaps of one line round-robin from the left, one space at a time, for as long as the
// whole line still fits. A gap is a run of blanks between two non-blank characters; the extra
// spaces go just before its last blank and take that blank's offset. A font whose space has no
// width leaves the line as it is, since no number of spaces would ever fill it.
void JustifyLine(LayoutLine& line, const CharWidthTable& widths, std::int32_t lineWidth);

}  // namespace quillo
