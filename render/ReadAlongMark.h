// The read-along mark: while the book is read aloud, the word being spoken sits on a soft band in a
// colour between the text and the background colours, so the eye can follow the voice. It is a
// different thing from the find highlight (inverse colours) and never touches layout: it is drawn
// under the glyphs of a page already laid out.
//
// The band of a word covers its characters on every shown line it reaches (the hyphenated half on
// the next line too), a line pitch across and a little wider than the word along the line. Moving
// the mark repaints only the band rectangles of the word before and the word now, one rectangle
// per line, the two words' pieces on the same line joined into one, and never more than two.
//
// Also here: which book character a tap on the page hits, in the page's own orientation.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "render/PageRenderer.h"

namespace quillo {

// A range of the page's characters, relative to pageStart, end exclusive; empty (start < 0 or
// end <= start) for no mark.
struct MarkRange {
    std::int32_t start = -1;
    std::int32_t end = -1;

    bool IsEmpty() const { return start < 0 || end <= start; }
    bool operator==(const MarkRange&) const = default;
};

// The band's colour: the background moved a fifth of the way to the text colour, channel by
// channel. Text on it keeps most of its contrast, and it reads as a tint of the page in any pair
// of colours (dark text on light pages and light text on dark ones alike).
platform::Color ReadAlongColor(platform::Color text, platform::Color back);

// How far the band reaches beyond the word's first and last character, along the line.
inline constexpr int kReadAlongPad = 2;

// The band rectangles of the range on the shown lines, in window pixels, one per line it touches
// (in line order), cut to the text rectangle. Empty for an empty range or one off the page.
std::vector<platform::Rect> ReadAlongRects(const PageLinesInput& page, MarkRange range);

// Draws the bands of the range (no glyphs): the full paint calls it under the page's lines.
void DrawReadAlongBands(platform::Canvas& canvas, const PageLinesInput& page, MarkRange range);

// Moves the mark from `before` to `now` on a window that shows the page as painted with the
// `before` mark: each changed rectangle gets the background, the new band and the page's lines
// again, drawn only inside it. Gives the rectangles repainted (none when nothing moved).
std::vector<platform::Rect> MoveReadAlongMark(platform::Canvas& window, const PageLinesInput& page,
                                              MarkRange before, MarkRange now);

// The page character (relative to pageStart) drawn at the point, in window pixels; nothing when
// the point is on no character of a shown line.
std::optional<std::int32_t> PageOffsetAt(const PageLinesInput& page, platform::Point point);

}  // namespace quillo
