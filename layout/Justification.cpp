#include "layout/Justification.h"

#include <algorithm>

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

}  // namespace

void JustifyLine(LayoutLine& line, const CharWidthTable& widths, std::int32_t lineWidth) {
    const std::int64_t spaceWidth = widths.Width(' ');
    if (spaceWidth <= 0) return;

    const std::size_t n = line.text.size();
    const char* text = line.text.data();
    std::size_t firstNonBlank = 0;
    while (firstNonBlank < n && IsBlank(text[firstNonBlank])) ++firstNonBlank;
    // A gap is the last blank of a run that follows a non-blank character and precedes another.
    auto isGap = [&](std::size_t i, char c, char after) {
        return i > firstNonBlank && i + 1 < n && IsBlank(c) && !IsBlank(after);
    };
    int gaps = 0;
    std::int64_t width = 0;
    for (std::size_t i = 0; i < n; ++i) {
        width += widths.Width(static_cast<std::uint8_t>(text[i]));
        if (i + 1 < n && isGap(i, text[i], text[i + 1])) ++gaps;
    }
    const std::int64_t room = lineWidth - width;
    if (gaps == 0 || room < spaceWidth) return;

    // Inserting spaces one at a time from the left, sweep after sweep, until the next one would
    // not fit, places exactly room / spaceWidth spaces: every gap gets the same share and the
    // leftmost gaps one more each for the remainder.
    const std::int64_t spaces = room / spaceWidth;
    const std::int64_t share = spaces / gaps;
    const std::int64_t remainder = spaces % gaps;

    // Widened in place from the right end: every byte moves right by the spaces inserted to its
    // left, so no byte is overwritten before it has been moved.
    const std::size_t newSize = n + static_cast<std::size_t>(spaces);
    line.text.resize(newSize);
    line.offsets.resize(newSize);
    char* out = line.text.data();
    std::int16_t* offsets = line.offsets.data();
    std::size_t w = newSize;
    int gap = gaps - 1;
    char after = 0;
    for (std::size_t i = n; i-- > 0;) {
        const char c = out[i];
        const std::int16_t offset = offsets[i];
        out[--w] = c;
        offsets[w] = offset;
        if (isGap(i, c, after)) {
            const auto extra = static_cast<std::size_t>(share + (gap < remainder ? 1 : 0));
            for (std::size_t k = 0; k < extra; ++k) {
                out[--w] = ' ';
                offsets[w] = offset;
            }
            --gap;
        }
        after = c;
    }
}

void FinishLines(LayoutResult& result, bool startsParagraph, const LineFormat& format) {
    bool lineStartsParagraph = startsParagraph;
    for (LayoutLine& line : result.lines) {
        if (!line.text.empty() && line.text.back() == '\n') {
            if (!lineStartsParagraph) TrimLeadingBlanks(line);
            line.text.pop_back();
            line.offsets.pop_back();
            lineStartsParagraph = true;
            continue;
        }
        TrimTrailingBlanks(line);
        if (!lineStartsParagraph) TrimLeadingBlanks(line);
        if (format.settings.justify) JustifyLine(line, format.widths, format.lineWidth);
        lineStartsParagraph = false;
    }
}

}  // namespace quillo
