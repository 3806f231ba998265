/*
 * Checks how the pixels a line lacks are shared among its gaps, and that this changes neither its
 * characters nor its breaks. Most tests build a line by hand, let JustifyLine set its spread for a
 * given width, and read the result back through GapExtras, as pixels after each character, or
 * through CharacterX, as positions. The last test runs whole layouts with and without
 * justification and compares them.
 */
#include "layout/Justification.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "layout/LineBreaker.h"
#include "tests/layout/LayoutTestSupport.h"

namespace quillo {
namespace {

// Gives each character its own index as offset, as if the line were the start of a window with
// nothing added or dropped. Offsets are 16-bit, so the text has to stay short.
LayoutLine Line(const NarrowString& text) {
    LayoutLine line{text, {}};
    for (std::size_t i = 0; i < text.size(); ++i) line.offsets.push_back(static_cast<std::int16_t>(i));
    return line;
}

std::vector<std::int32_t> Extras(const LayoutLine& line) {
    std::vector<std::int32_t> extras;
    GapExtras(line, extras);
    return extras;
}

struct JustifyCase {
    const char* name;
    const char* text;
    std::int32_t lineWidth;
    std::int32_t spaceWidth;  // every other byte is 1 pixel wide
    std::vector<std::int32_t> extras;  // the pixels added after each character
};

TEST(JustifyLine, SpreadsTheMissingPixelsEvenlyOverTheGaps) {
    // The shares come out as running totals rounded down. "a b c d e" is 9 pixels wide, so at
    // width 15 it lacks 6 over 4 gaps: the totals 1, 3, 4, 6 give 1, 2, 1, 2. A trailing blank is
    // no gap but still takes up width: "a b " is 4 wide and lacks 2 at width 6.
    const JustifyCase cases[] = {
        {"room for three more pixels", "a b c", 8, 1, {0, 1, 0, 2, 0}},
        {"no room", "a b c", 5, 1, {0, 0, 0, 0, 0}},
        {"a line that does not fit stays", "a b c", 4, 1, {0, 0, 0, 0, 0}},
        {"no gap", "abc", 10, 1, {0, 0, 0}},
        {"the indent is no gap", "  a b", 7, 1, {0, 0, 0, 2, 0}},
        {"a trailing blank is no gap", "a b ", 6, 1, {0, 2, 0, 0}},
        {"a run of blanks is one gap, widened at its last blank", "a \tb", 6, 1, {0, 0, 2, 0}},
        {"every gap the same share", "a b c d", 10, 1, {0, 1, 0, 1, 0, 1, 0}},
        {"the remainder spread out, never two pixels apart", "a b c d e", 15, 1, {0, 1, 0, 2, 0, 1, 0, 2, 0}},
        {"wide spaces: pixels, not spaces", "a b c", 10, 2, {0, 1, 0, 2, 0}},
        {"one pixel over one gap", "a b", 5, 2, {0, 1, 0}},
    };
    for (const JustifyCase& c : cases) {
        CharWidthTable widths = CharWidthTable::Uniform(1);
        widths.SetWidth(' ', c.spaceWidth);
        LayoutLine line = Line(c.text);
        JustifyLine(line, widths, c.lineWidth);
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_EQ(Extras(line), c.extras) << c.name;
    }
}

TEST(JustifyLine, AJustifiedLineEndsExactlyAtTheLineWidth) {
    // Over many widths: the gaps differ by at most a pixel and the line ends at the line width.
    CharWidthTable widths = CharWidthTable::Uniform(7);
    widths.SetWidth(' ', 4);
    const NarrowString text = "aa bbb c dddd ee f ggggg hh";
    const std::int32_t natural = widths.StringWidth(text);
    // Starts where nothing is missing, since a narrower line would be left as it is and could not
    // end at lineWidth. A hundred widths take the seven gaps through every remainder many times.
    for (std::int32_t lineWidth = natural; lineWidth < natural + 100; ++lineWidth) {
        LayoutLine line = Line(text);
        JustifyLine(line, widths, lineWidth);
        std::vector<std::int32_t> gaps;
        const std::vector<std::int32_t> extras = Extras(line);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The text has only single blanks, so each blank is a whole gap.
            if (text[i] == ' ') gaps.push_back(extras[i]);
        }
        ASSERT_EQ(gaps.size(), 7u);
        const auto [low, high] = std::minmax_element(gaps.begin(), gaps.end());
        EXPECT_LE(*high - *low, 1) << lineWidth;
        // The index just past the last character gives the line's right end.
        EXPECT_EQ(CharacterX(line, widths, line.text.size()), lineWidth);
    }
}

TEST(JustifyLine, ASpaceWithoutWidthStillSpreads) {
    CharWidthTable widths = CharWidthTable::Uniform(1);
    widths.SetWidth(' ', 0);
    LayoutLine line = Line("a b c");
    // The letters take 3 pixels, so 10 are left for two gaps. The share does not depend on the
    // blank's own width, which is zero here.
    JustifyLine(line, widths, 13);
    EXPECT_EQ(Extras(line), (std::vector<std::int32_t>{0, 5, 0, 5, 0}));
}

TEST(CharacterX, CountsTheGapPixelsBeforeTheCharacter) {
    const CharWidthTable widths = CharWidthTable::Uniform(2);
    LayoutLine line = Line("ab cd ef");
    JustifyLine(line, widths, 21);  // 16 wide: 5 pixels over two gaps, 2 then 3
    EXPECT_EQ(CharacterX(line, widths, 0), 0);
    EXPECT_EQ(CharacterX(line, widths, 2), 4);   // the gap blank itself starts unwidened
    EXPECT_EQ(CharacterX(line, widths, 3), 8);   // after the blank and its 2 pixels
    EXPECT_EQ(CharacterX(line, widths, 6), 17);  // after both gaps
    EXPECT_EQ(CharacterX(line, widths, 8), 21);
    // An index beyond the text counts as its end.
    EXPECT_EQ(CharacterX(line, widths, 99), 21);
}

// The breaks of a justified layout are those of a ragged one: justification comes after them.
TEST(FinishLines, JustifyingKeepsTheLineBreaks) {
    const NarrowString window = test::Cp(
        "     Было раннее утро, и над рекой ещё стоял туман. Старый паромщик неторопливо готовил лодку, "
        "проверяя вёсла и верёвки.\n  Здравствуйте! - сказал путник, подходя к самому берегу");
    CharWidthTable widths = CharWidthTable::Uniform(7);
    widths.SetWidth(' ', 4);
    for (const std::int32_t lineWidth : {60, 97, 150, 233}) {
        // The two layouts differ only in the second flag, the one for justification.
        const LayoutResult ragged = LayOutWindow(window, true, false, {widths, lineWidth, {true, false, true}});
        const LayoutResult justified = LayOutWindow(window, true, false, {widths, lineWidth, {true, true, true}});
        EXPECT_EQ(test::Texts(ragged), test::Texts(justified)) << lineWidth;
        EXPECT_EQ(ragged.lineEnds, justified.lineEnds) << lineWidth;
        // Equal breaks would prove nothing if no line had been widened, so each width must give at
        // least one line with a spread.
        bool someSpread = false;
        for (const LayoutLine& line : justified.lines) someSpread = someSpread || line.spread > 0;
        EXPECT_TRUE(someSpread) << lineWidth;
    }
}

}  // namespace
}  // namespace quillo
