/*
 * Finishes the lines of a first pass: FinishLines trims each line, then lets JustifyLine store the
 * missing pixels as the line's spread. No share is stored per gap; GapExtras and CharacterX derive
 * the shares from the spread and the text whenever asked, through the same VisitGaps and GapShare,
 * so drawing and position lookups agree. Text and offsets are cut together, so they stay the same
 * length. Changing a line's text after justification would leave its spread stale.
 */
#include "layout/Justification.h"

#include <algorithm>
#include <limits>

namespace quillo {
namespace {

void EraseFront(LayoutLine& line, std::size_t count) {
    line.text.erase(0, count);
    line.offsets.erase(line.offsets.begin(), line.offsets.begin() + static_cast<std::ptrdiff_t>(count));
}

void TrimLeadingBlanks(LayoutLine& line) {
    std::size_t count = 0;
    while (count < line.text.size() && IsBlank(line.text[count])) ++count;
    if (count > 0) EraseFront(line, count);
}

void TrimTrailingBlanks(LayoutLine& line) {
    std::size_t size = line.text.size();
    while (size > 0 && IsBlank(line.text[size - 1])) --size;
    line.text.resize(size);
    line.offsets.resize(size);
}

// Calls visit(i) for the index of every gap blank of the text, from the left.
template <typename Visit>
void VisitGaps(const NarrowString& text, Visit&& visit) {
    const std::size_t n = text.size();
    std::size_t firstNonBlank = 0;
    while (firstNonBlank < n && IsBlank(text[firstNonBlank])) ++firstNonBlank;
    // Starting after the first non-blank skips an indent, and a run counts once, at its last
    // blank: "a  b" has one gap, at index 2. Writing i + 1 < n keeps an empty text from wrapping.
    for (std::size_t i = firstNonBlank + 1; i + 1 < n; ++i) {
        if (IsBlank(text[i]) && !IsBlank(text[i + 1])) visit(i);
    }
}

// The pixels gap j of gaps gets of the spread: the whole pixels between j/gaps and (j+1)/gaps of
// it, so the shares differ by at most one and add up to the spread.
std::int32_t GapShare(std::int64_t spread, std::int64_t j, std::int64_t gaps) {
    // A spread of 7 over 3 gaps gives 2, 2 and 3. The 64-bit product cannot overflow.
    return static_cast<std::int32_t>((j + 1) * spread / gaps - j * spread / gaps);
}

}  // namespace

std::size_t GapCount(const LayoutLine& line) {
    std::size_t gaps = 0;
    VisitGaps(line.text, [&](std::size_t) { ++gaps; });
    return gaps;
}

void JustifyLine(LayoutLine& line, const CharWidthTable& widths, std::int32_t lineWidth) {
    line.spread = 0;
    // Measured on the text as it stands, so blanks must be trimmed first or they would use up
    // room.
    const std::int64_t room = static_cast<std::int64_t>(lineWidth) - widths.StringWidth(line.text);
    if (room <= 0 || GapCount(line) == 0) return;
    line.spread = static_cast<std::int32_t>(room);
}

void GapExtras(const LayoutLine& line, std::vector<std::int32_t>& extras) {
    extras.resize(line.text.size());
    GapExtras(line, std::span<std::int32_t>(extras));
}

void GapExtras(const LayoutLine& line, std::span<std::int32_t> extras) {
    // A buffer of the wrong length is left untouched.
    if (extras.size() != line.text.size()) return;
    std::fill(extras.begin(), extras.end(), 0);
    if (line.spread <= 0) return;
    const auto gaps = static_cast<std::int64_t>(GapCount(line));
    if (gaps == 0) return;
    std::int64_t j = 0;
    VisitGaps(line.text, [&](std::size_t i) { extras[i] = GapShare(line.spread, j++, gaps); });
}

std::int32_t CharacterX(const LayoutLine& line, const CharWidthTable& widths, std::size_t index) {
    index = std::min(index, line.text.size());
    std::int64_t x = widths.StringWidth(std::string_view(line.text).substr(0, index));
    if (line.spread > 0) {
        const auto gaps = static_cast<std::int64_t>(GapCount(line));
        std::int64_t j = 0;
        VisitGaps(line.text, [&](std::size_t i) {
            // A gap's extra lies after its blank, so the blank at index itself is not yet shifted
            // by it.
            if (i < index) x += GapShare(line.spread, j, gaps);
            ++j;
        });
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(x, std::numeric_limits<std::int32_t>::max()));
}

void FinishLines(LayoutResult& result, bool startsParagraph, const LineFormat& format, bool reachedEnd) {
    bool lineStartsParagraph = startsParagraph;
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        LayoutLine& line = result.lines[i];
        if (!line.text.empty() && line.text.back() == '\n') {
            // Trimming comes before the line feed is removed: the feed is no blank, so it stops
            // the trim and pop_back still finds a byte in a line of blanks.
            if (!lineStartsParagraph) TrimLeadingBlanks(line);
            line.text.pop_back();
            line.offsets.pop_back();
            lineStartsParagraph = true;
            continue;
        }
        TrimTrailingBlanks(line);
        if (!lineStartsParagraph) TrimLeadingBlanks(line);
        // When the first pass stopped at its line limit instead, reachedEnd is false and the last
        // line is justified too.
        const bool cutByTheWindowEnd = reachedEnd && i + 1 == result.lines.size();
        if (format.settings.justify && !cutByTheWindowEnd) JustifyLine(line, format.widths, format.lineWidth);
        lineStartsParagraph = false;
    }
}

}  // namespace quillo
