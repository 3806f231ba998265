#include "layout/Justification.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

LayoutLine Line(const NarrowString& text) {
    LayoutLine line{text, {}};
    for (std::size_t i = 0; i < text.size(); ++i) line.offsets.push_back(static_cast<std::int16_t>(i));
    return line;
}

struct JustifyCase {
    const char* name;
    const char* text;
    std::int32_t lineWidth;
    std::int32_t spaceWidth;  // every other byte is 1 pixel wide
    const char* justified;
};

TEST(JustifyLine, SpreadsSpacesRoundRobinFromTheLeft) {
    const JustifyCase cases[] = {
        {"room for three more spaces", "a b c", 8, 1, "a   b  c"},
        {"no room", "a b c", 5, 1, "a b c"},
        {"a line that does not fit stays", "a b c", 4, 1, "a b c"},
        {"no gap", "abc", 10, 1, "abc"},
        {"the indent is no gap", "  a b", 7, 1, "  a   b"},
        {"a trailing blank is no gap", "a b ", 6, 1, "a   b "},
        {"a run of blanks is one gap, widened at its last blank", "a \tb", 6, 1, "a   \tb"},
        {"every gap the same share", "a b c d", 10, 1, "a  b  c  d"},
        {"the remainder to the leftmost gaps", "a b c d", 12, 1, "a   b   c  d"},
        {"never more than fits", "a b c", 9, 2, "a  b c"},
        {"less than one space short", "a b c", 12, 2, "a  b  c"},
        {"one pixel short of another space", "a b c", 10, 2, "a  b c"},
    };
    for (const JustifyCase& c : cases) {
        CharWidthTable widths = CharWidthTable::Uniform(1);
        widths.SetWidth(' ', c.spaceWidth);
        LayoutLine line = Line(c.text);
        JustifyLine(line, widths, c.lineWidth);
        EXPECT_EQ(line.text, c.justified) << c.name;
        EXPECT_EQ(line.offsets.size(), line.text.size()) << c.name;
    }
}

TEST(JustifyLine, InsertedSpacesTakeTheOffsetOfTheBlankTheyStandBefore) {
    const CharWidthTable widths = CharWidthTable::Uniform(1);
    LayoutLine line = Line("a \tb");
    JustifyLine(line, widths, 6);
    EXPECT_EQ(line.offsets, (std::vector<std::int16_t>{0, 1, 2, 2, 2, 3}));
}

TEST(JustifyLine, ASpaceWithoutWidthLeavesTheLineAlone) {
    // Any number of such spaces would fit, so widening could never stop.
    CharWidthTable widths = CharWidthTable::Uniform(1);
    widths.SetWidth(' ', 0);
    LayoutLine line = Line("a b c");
    JustifyLine(line, widths, 100);
    EXPECT_EQ(line.text, "a b c");
}

}  // namespace
}  // namespace quillo
