// The per-byte advance widths of the text font. Line breaking measures text only through this
// table, so a layout never calls the platform: the table is filled once from a measuring function
// the caller gives (the reader window hands in the platform font's advance) and rebuilt whenever
// the text font changes. The width of a byte string is the plain sum of its bytes' entries, with
// no kerning or pair adjustment.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace quillo {

// Gives the advance, in pixels, of one UTF-16 character drawn alone in the current text font.
using MeasureCharacter = std::function<std::int32_t(char16_t)>;

class CharWidthTable {
public:
    static constexpr int kEntries = 256;

    // Every entry 0: nothing has been measured yet.
    CharWidthTable() = default;

    // Every byte but 0 gets the same width; tests and previews use it.
    static CharWidthTable Uniform(std::int32_t width);

    std::int32_t Width(std::uint8_t byte) const { return widths_[byte]; }

    // Entry 0 stays 0 (the NUL byte has no glyph). A negative width is stored as 0: an advance
    // never moves the pen backwards, and fitting relies on running sums that only grow.
    void SetWidth(std::uint8_t byte, std::int32_t width);

    // The sum of the widths of the bytes; saturates instead of overflowing.
    std::int32_t StringWidth(std::string_view text) const;

    // The number of leading bytes whose running width sum stays at or below lineWidth. The first
    // byte that makes the sum exceed it, and all bytes after it, do not fit.
    int FitCount(std::string_view text, std::int32_t lineWidth) const;

private:
    std::array<std::int32_t, kEntries> widths_{};
};

// Measures the 255 bytes 1-255 as the cp1251 characters they stand for, one character per call.
CharWidthTable BuildWidthTable(const MeasureCharacter& measure);

}  // namespace quillo
