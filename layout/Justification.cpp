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

bool IsGapAt(const NarrowString& text, std::size_t i, bool seenNonBlank) {
    return seenNonBlank && IsBlank(text[i]) && i + 1 < text.size() && !IsBlank(text[i + 1]);
}

}  // namespace

void JustifyLine(LayoutLine& line, const CharWidthTable& widths, std::int32_t lineWidth) {
    const std::int64_t spaceWidth = widths.Width(' ');
    if (spaceWidth <= 0) return;

    const NarrowString& text = line.text;
    int gaps = 0;
    std::int64_t width = 0;
    bool seenNonBlank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += widths.Width(static_cast<std::uint8_t>(text[i]));
        if (IsGapAt(text, i, seenNonBlank)) ++gaps;
        if (!IsBlank(text[i])) seenNonBlank = true;
    }
    const std::int64_t room = lineWidth - width;
    if (gaps == 0 || room < spaceWidth) return;

    // Inserting spaces one at a time from the left, sweep after sweep, until the next one would
    // not fit, places exactly room / spaceWidth spaces: every gap gets the same share and the
    // leftmost gaps one more each for the remainder.
    const std::int64_t spaces = room / spaceWidth;
    const std::int64_t share = spaces / gaps;
    const std::int64_t remainder = spaces % gaps;

    LayoutLine justified;
    justified.text.reserve(text.size() + static_cast<std::size_t>(spaces));
    justified.offsets.reserve(text.size() + static_cast<std::size_t>(spaces));
    int gap = 0;
    seenNonBlank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsGapAt(text, i, seenNonBlank)) {
            const std::int64_t extra = share + (gap < remainder ? 1 : 0);
            justified.text.append(static_cast<std::size_t>(extra), ' ');
            justified.offsets.insert(justified.offsets.end(), static_cast<std::size_t>(extra), line.offsets[i]);
            ++gap;
        }
        if (!IsBlank(text[i])) seenNonBlank = true;
        justified.text.push_back(text[i]);
        justified.offsets.push_back(line.offsets[i]);
    }
    line = std::move(justified);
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
