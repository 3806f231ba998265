/*
 * Measures text by adding up one stored width per byte. Both builders fill a table through
 * SetWidth, which turns negative widths into 0, so running sums never decrease; they are kept in
 * 64 bits so that huge widths do not overflow.
 */
#include "layout/CharWidthTable.h"

#include <algorithm>
#include <limits>

#include "text/CodePage.h"

namespace quillo {

CharWidthTable CharWidthTable::Uniform(std::int32_t width) {
    CharWidthTable table;
    for (int b = 1; b < kEntries; ++b) table.SetWidth(static_cast<std::uint8_t>(b), width);
    return table;
}

void CharWidthTable::SetWidth(std::uint8_t byte, std::int32_t width) {
    if (byte == 0) return;
    widths_[byte] = std::max<std::int32_t>(0, width);
}

std::int32_t CharWidthTable::StringWidth(std::string_view text) const {
    std::int64_t sum = 0;
    for (const char c : text) sum += widths_[static_cast<std::uint8_t>(c)];
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// Counts the leading bytes that fit. With widths of 5 and a line of 12 the sums run 5, 10, 15,
// giving 2. The result is 0 when even the first byte is too wide or the line width is negative.
int CharWidthTable::FitCount(std::string_view text, std::int32_t lineWidth) const {
    std::int64_t sum = 0;
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        sum += widths_[static_cast<std::uint8_t>(text[i])];
        if (sum > lineWidth) return i;
    }
    return n;
}

CharWidthTable BuildWidthTable(const MeasureCharacter& measure) {
    CharWidthTable table;
    if (!measure) return table;
    for (int b = 1; b < CharWidthTable::kEntries; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        table.SetWidth(byte, measure(DecodeByte(kWin, byte)));
    }
    return table;
}

}  // namespace quillo
