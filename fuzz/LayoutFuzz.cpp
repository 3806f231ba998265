// Line-break normalisation and the layout of one window, with odd width tables (zero, huge and
// uneven widths) and odd line widths (zero, negative, narrower than any character). Every line
// holds characters of the window with offsets inside it, and the lines cover the whole window.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "layout/CharWidthTable.h"
#include "layout/LineBreaker.h"
#include "layout/LineFormat.h"
#include "text/Book.h"

using namespace quillo;

namespace {

// The header picks the table: one width for every byte, widths that vary byte by byte (zeros
// among them), or widths near the 32-bit limit, whose sums must saturate.
CharWidthTable MakeWidths(fuzz::Input& input) {
    const std::uint8_t kind = input.Byte();
    const std::uint8_t seed = input.Byte();
    CharWidthTable widths;
    for (int b = 1; b < CharWidthTable::kEntries; ++b) {
        std::int32_t width = 0;
        switch (kind % 4) {
            case 0: width = seed % 40; break;
            case 1: width = (b * (seed | 1)) % 37; break;
            case 2: width = (b % 7 == 0) ? 0x7FFFFFF0 : b % 13; break;
            default: width = static_cast<std::int32_t>(((b * 2654435761u) ^ seed) - 0x40000000u); break;
        }
        widths.SetWidth(static_cast<std::uint8_t>(b), width);
    }
    return widths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const CharWidthTable widths = MakeWidths(input);
    const std::int32_t lineWidth = input.Int32() % 2000;
    const std::uint8_t flags = input.Byte();
    const LineFormat format{widths, lineWidth, {(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0}};

    NarrowString window = input.RestText();
    if (window.size() > 4000) window.resize(4000);
    const std::size_t before = window.size();
    NormalizeLineBreaks(window);
    fuzz::Check(window.size() <= before, "normalising made the window longer");

    const LayoutResult result = LayOutWindow(window, (flags & 8) != 0, (flags & 16) != 0, format);
    fuzz::Check(result.lines.size() == result.lineEnds.size(), "lines and line ends disagree");
    std::int32_t previousEnd = 0;
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        const LayoutLine& line = result.lines[i];
        fuzz::Check(line.text.size() == line.offsets.size(), "a line without one offset per byte");
        fuzz::Check(line.text.find('\n') == NarrowString::npos, "a line feed left in a line");
        for (const std::int16_t offset : line.offsets) {
            fuzz::Check(offset >= 0 && static_cast<std::size_t>(offset) < window.size(), "an offset outside the window");
        }
        fuzz::Check(result.lineEnds[i] >= previousEnd, "line ends going backwards");
        fuzz::Check(result.lineEnds[i] <= static_cast<std::int32_t>(window.size()), "a line end beyond the window");
        previousEnd = result.lineEnds[i];
    }
    if (!window.empty()) {
        fuzz::Check(!result.lines.empty(), "a window with text gave no lines");
        fuzz::Check(previousEnd == static_cast<std::int32_t>(window.size()), "the lines stop short of the window's end");
    }
    return 0;
}
