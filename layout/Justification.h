// The second pass of line breaking: trimming the blanks at the line ends that the reader does not
// show, and justifying the lines inside a paragraph.
//
// Justification never changes a line's characters: a justified line carries the pixels it lacks
// of the line width (its spread), and those are shared out over its gaps in pixels, as evenly as
// whole pixels allow, so that no two gaps of a line differ by more than one pixel. Drawing, the
// find highlight and anything else that needs a character's place on the screen asks GapExtras or
// CharacterX here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "layout/LayoutResult.h"
#include "layout/LineFormat.h"

namespace quillo {

// Visits the lines of a first pass in order. The last line of a paragraph (it ends with a line
// feed) loses the line feed and, unless it begins a paragraph, its leading blanks; it is never
// justified. Every other line loses its trailing blanks and, unless it begins a paragraph, its
// leading blanks, and is justified when the settings ask for it, except the window's last line
// when the first pass came to the window's end (reachedEnd) inside a paragraph: that line ends only
// because the window does, and the text that would have filled it is not there, so it stays ragged.
void FinishLines(LayoutResult& result, bool startsParagraph, const LineFormat& format, bool reachedEnd);

// Justifies one line: its spread becomes what it lacks of lineWidth, when it has a gap and is
// narrower than that; otherwise 0. A gap is the last blank of a run of blanks that follows a
// non-blank character of the line and precedes another, so an indent is no gap.
void JustifyLine(LayoutLine& line, const CharWidthTable& widths, std::int32_t lineWidth);

// The number of gaps of the line.
std::size_t GapCount(const LayoutLine& line);

// For every character of the line, the pixels added after its own advance: the share of the
// spread at each gap blank, 0 elsewhere. Gap j of g gets floor((j+1)·spread/g) − floor(j·spread/g)
// pixels. extras is resized to the line's length; all 0 for a line without spread.
void GapExtras(const LayoutLine& line, std::vector<std::int32_t>& extras);
// The same into extras, which must be as long as the line (a caller's buffer, so that drawing a
// page needs no heap).
void GapExtras(const LayoutLine& line, std::span<std::int32_t> extras);

// Where character index begins along the line, in pixels from the line's start: the widths of the
// characters before it and the gap extras among them. index may be the line's length (its end).
std::int32_t CharacterX(const LayoutLine& line, const CharWidthTable& widths, std::size_t index);

}  // namespace quillo
