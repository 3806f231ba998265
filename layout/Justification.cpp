#include "layout/Justification.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// JustifyLine with a caller's buffer for the gap positions, so that one layout allocates it once.
void Justify(LayoutLine& line, const CharWidthTable& widths, std::int32_t lineWidth, std::vector<std::size_t>& gapAt) {
    const std::int64_t spaceWidth = widths.Width(' ');
    if (spaceWidth <= 0) return;

    const std::size_t n = line.text.size();
    const char* text = line.text.data();
    std::size_t firstNonBlank = 0;
    while (firstNonBlank < n && IsBlank(text[firstNonBlank])) ++firstNonBlank;
    // A gap is the last blank of a run that follows a non-blank character and precedes another.
    gapAt.clear();
    std::int64_t width = 0;
    for (std::size_t i = 0; i < n; ++i) {
        width += widths.Width(static_cast<std::uint8_t>(text[i]));
        if (i > firstNonBlank && i + 1 < n && IsBlank(text[i]) && !IsBlank(text[i + 1])) gapAt.push_back(i);
    }
    const std::int64_t room = lineWidth - width;
    const auto gaps = static_cast<std::int64_t>(gapAt.size());
    if (gaps == 0 || room < spaceWidth) return;

    // Inserting spaces one at a time from the left, sweep after sweep, until the next one would
    // not fit, places exactly room / spaceWidth spaces: every gap gets the same share and the
    // leftmost gaps one more each for the remainder.
    const std::int64_t spaces = room / spaceWidth;
    const std::int64_t share = spaces / gaps;
    const std::int64_t remainder = spaces % gaps;

    // Widened in place from the right end: each stretch between two gaps moves right by the
    // spaces that go into the gaps to its left, and the gap's spaces fill the hole it leaves.
    line.text.resize(n + static_cast<std::size_t>(spaces));
    line.offsets.resize(n + static_cast<std::size_t>(spaces));
    char* out = line.text.data();
    std::int16_t* offsets = line.offsets.data();
    auto shift = static_cast<std::size_t>(spaces);
    std::size_t end = n;
    for (std::int64_t g = gaps - 1; g >= 0; --g) {
        const std::size_t at = gapAt[static_cast<std::size_t>(g)];
        const std::int16_t offset = offsets[at];
        std::memmove(out + at + shift, out + at, end - at);
        std::memmove(offsets + at + shift, offsets + at, (end - at) * sizeof *offsets);
        const auto extra = static_cast<std::size_t>(share + (g < remainder ? 1 : 0));
        shift -= extra;
        std::fill(out + at + shift, out + at + shift + extra, ' ');
        std::fill(offsets + at + shift, offsets + at + shift + extra, offset);
        end = at;
    }
}

}  // namespace

void JustifyLine(LayoutLine& line, const CharWidthTable& widths, std::int32_t lineWidth) {
    std::vector<std::size_t> gapAt;
    Justify(line, widths, lineWidth, gapAt);
}

void FinishLines(LayoutResult& result, bool startsParagraph, const LineFormat& format) {
    bool lineStartsParagraph = startsParagraph;
    std::vector<std::size_t> gapAt;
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
        if (format.settings.justify) Justify(line, format.widths, format.lineWidth, gapAt);
        lineStartsParagraph = false;
    }
}

}  // namespace quillo
