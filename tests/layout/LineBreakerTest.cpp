/*
 * Checks how LayOutWindow cuts a window of cp1251 bytes into lines for a given width. Tables of
 * cases give a window, its settings and the expected lines, line ends, spreads or offsets; Cp
 * turns the readable UTF-8 into single bytes, so a Russian letter counts as one in all offsets
 * and, mostly, as one pixel in width. Later tests run real prose through many widths and check
 * rules that hold for any layout, and the last one checks the limit set by 16-bit offsets.
 */
#include "layout/LineBreaker.h"

#include <gtest/gtest.h>

#include "tests/layout/LayoutTestSupport.h"

namespace quillo {
namespace {

using test::Cp;

constexpr LayoutSettings kPlain{};
// Each of these three turns on one setting over the defaults, so a case shows the effect of that
// setting alone.
constexpr LayoutSettings kHyphenate{.hyphenate = true};
constexpr LayoutSettings kJustify{.justify = true};
constexpr LayoutSettings kSmart{.smartText = true};

struct BreakCase {
    // Also the name of the generated test, so googletest needs it to be unique within its suite
    // and made of letters, digits and underscores.
    const char* name;
    const char* window;  // UTF-8, laid out as cp1251
    // Whether the window's first byte begins a paragraph. If not, leading blanks are dropped and
    // no smart indent is added until after a line feed.
    bool startsParagraph;
    // Asks for a hyphen after the window's last byte, for a window that ends inside a word.
    bool hyphenAtWindowEnd;
    std::int32_t lineWidth;
    LayoutSettings settings;
    std::vector<std::string_view> lines;  // UTF-8
    // The window offset where each line ends and the next begins. Blanks that still fit count to
    // the line though they are not shown, and the next line skips the rest: "ab   cd" at width 4
    // ends at 4, with one blank left over. A line feed counts to the line it ends.
    std::vector<std::int32_t> lineEnds;
    std::int32_t hyphenWidth = 1;  // every other byte is 1 pixel wide
};

// Lets googletest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const BreakCase& c) { return out << c.name; }

class LayOutWindowTest : public testing::TestWithParam<BreakCase> {};

TEST_P(LayOutWindowTest, CutsTheWindowIntoTheExpectedLines) {
    const BreakCase& c = GetParam();
    CharWidthTable widths = CharWidthTable::Uniform(1);
    // Set after the uniform width, so that a case can make the hyphen too wide for a split that
    // would otherwise fit.
    widths.SetWidth('-', c.hyphenWidth);
    const LineFormat format{widths, c.lineWidth, c.settings};
    const LayoutResult result = LayOutWindow(Cp(c.window), c.startsParagraph, c.hyphenAtWindowEnd, format);
    std::vector<NarrowString> expected;
    for (std::string_view line : c.lines) expected.push_back(Cp(line));
    EXPECT_EQ(test::Texts(result), expected);
    EXPECT_EQ(result.lineEnds, c.lineEnds);
    // Whatever layout adds or drops, each shown character has exactly one offset.
    for (const LayoutLine& line : result.lines) EXPECT_EQ(line.text.size(), line.offsets.size());
}

// A split needs room for the prefix and its hyphen together. In "мы молоко" at width 8, "мы моло"
// takes 7 and a 1-pixel hyphen just fits. With a 3-pixel hyphen that makes 10, so the smaller
// point is taken: 5 + 3 = 8. With 5 pixels even that makes 10, and the word moves whole.
INSTANTIATE_TEST_SUITE_P(
    Hyphenation, LayOutWindowTest,
    testing::Values(
        BreakCase{"WordMovesWholeWithoutHyphenation", "мы молоко", true, false, 8, kPlain, {"мы", "молоко"}, {3, 9}},
        BreakCase{"LatinWordMovesWhole", "aaa bbbbb", true, false, 6, kPlain, {"aaa", "bbbbb"}, {4, 9}},
        BreakCase{"LargestPointThatFits", "мы молоко", true, false, 8, kHyphenate, {"мы моло-", "ко"}, {7, 9}},
        BreakCase{"OnlyPointsBeforeTheLineEnd", "мы молоко", true, false, 7, kHyphenate, {"мы мо-", "локо"}, {5, 9}},
        BreakCase{"SmallerPointWhenTheHyphenDoesNotFit", "мы молоко", true, false, 8, kHyphenate, {"мы мо-", "локо"},
                  {5, 9}, 3},
        BreakCase{"WholeWordWhenNoPointFits", "мы молоко", true, false, 8, kHyphenate, {"мы", "молоко"}, {3, 9}, 5},
        BreakCase{"WholeWordWhenThereIsNoPointBeforeTheLineEnd", "мы сестра", true, false, 6, kHyphenate,
                  {"мы", "сестра"}, {3, 9}},
        BreakCase{"Sestra", "мы сестра", true, false, 7, kHyphenate, {"мы сес-", "тра"}, {6, 9}},
        BreakCase{"Programma", "а программа", true, false, 8, kHyphenate, {"а прог-", "рамма"}, {6, 11}},
        BreakCase{"PunctuationStaysWithTheWord", "я слово, да", true, false, 7, kHyphenate, {"я сло-", "во, да"},
                  {5, 11}},
        BreakCase{"LatinIsNeverHyphenated", "ab banana", true, false, 7, kHyphenate, {"ab", "banana"}, {3, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// A word wider than the line is cut at once only if it starts the line. After an indent it first
// moves down, leaving an empty line: that line ends at 2 after a book indent of two blanks, but at
// 0 after a smart indent, whose three spaces use up no window bytes. The smart indent takes the
// place of the book's own blanks or tab, so five spaces become three and the line end still counts
// all five.
INSTANTIATE_TEST_SUITE_P(
    LongWordsAndIndents, LayOutWindowTest,
    testing::Values(
        BreakCase{"LongWordAtParagraphStartIsCut", "abcdefgh", true, false, 3, kHyphenate, {"abc", "def", "gh"},
                  {3, 6, 8}},
        BreakCase{"LongWordAfterBookIndentMovesThenIsCut", "  abcdefgh", true, false, 4, kPlain,
                  {"", "abcd", "efgh"}, {2, 6, 10}},
        BreakCase{"LongWordAfterSmartIndentMovesThenIsCut", "abcdefgh", true, false, 5, kSmart,
                  {"", "abcde", "fgh"}, {0, 5, 8}},
        BreakCase{"SmartIndentReplacesFiveSpaces", "     ab cd", true, false, 20, kSmart, {"   ab cd"}, {10}},
        BreakCase{"SmartIndentReplacesATab", "\tab cd", true, false, 20, kSmart, {"   ab cd"}, {6}},
        BreakCase{"SmartIndentIsAddedWithoutIndent", "ab cd", true, false, 20, kSmart, {"   ab cd"}, {5}},
        BreakCase{"SmartIndentOnlyOnTheFirstLine", "  ab cd ef gh", true, false, 8, kSmart, {"   ab cd", "ef gh"},
                  {7, 13}},
        BreakCase{"SmartIndentAfterALineFeedOnly", "ab\ncd", false, false, 10, kSmart, {"ab", "   cd"}, {3, 5}},
        BreakCase{"BookIndentKeptOnTheFirstLineOnly", "  ab  cd", true, false, 5, kPlain, {"  ab", "cd"}, {5, 8}},
        BreakCase{"NoIndentInsideAParagraph", "  ab  cd", false, false, 5, kPlain, {"ab", "cd"}, {5, 8}},
        BreakCase{"EmptyParagraphIsAnEmptyLine", "ab\n\ncd", true, false, 10, kPlain, {"ab", "", "cd"}, {3, 4, 6}},
        BreakCase{"LineFeedAtTheWindowStart", "\nab", true, false, 10, kPlain, {"", "ab"}, {1, 3}},
        BreakCase{"BreakOnARunOfBlanks", "ab   cd", true, false, 4, kPlain, {"ab", "cd"}, {4, 7}},
        BreakCase{"WordEndsExactlyAtTheLineEnd", "abc de", true, false, 3, kPlain, {"abc", "de"}, {3, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hyphen at the window's end needs a letter before it, so a comma or a line feed suppresses
// it, but it does not need the hyphenation setting: the last case uses kPlain. There "мы моло"
// would fill the 7 pixels exactly, the hyphen makes it 8, and so the word moves down with its
// hyphen.
INSTANTIATE_TEST_SUITE_P(
    JustificationAndWindowEnd, LayOutWindowTest,
    testing::Values(
        BreakCase{"JustifyingAddsNoCharacters", "a b c dddd", true, false, 8, kJustify, {"a b c", "dddd"}, {6, 10}},
        BreakCase{"LastLineOfAParagraphIsNot", "ab cd ef gh i\nx", true, false, 9, kJustify,
                  {"ab cd ef", "gh i", "x"}, {9, 14, 15}},
        BreakCase{"LineCutByTheWindowEnd", "ab cd", true, false, 10, kJustify, {"ab cd"}, {5}},
        BreakCase{"HyphenAtTheWindowEnd", "мы моло", false, true, 10, kHyphenate, {"мы моло-"}, {7}},
        BreakCase{"HyphenAtTheWindowEndOnlyAfterALetter", "мы моло,", false, true, 10, kHyphenate, {"мы моло,"}, {8}},
        BreakCase{"NoHyphenAfterAFinalLineFeed", "мы моло\n", false, true, 10, kHyphenate, {"мы моло"}, {8}},
        BreakCase{"HyphenAtTheWindowEndMovesWithItsWord", "мы моло", false, true, 7, kPlain, {"мы", "моло-"},
                  {3, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line width narrower than one character must still come to the end of the window.
INSTANTIATE_TEST_SUITE_P(
    NarrowerThanACharacter, LayOutWindowTest,
    testing::Values(
        BreakCase{"OneCharacterPerLine", "ab cd", true, false, 0, kHyphenate, {"a", "b", "", "c", "d"},
                  {1, 2, 3, 4, 5}},
        BreakCase{"SmartIndentNeverMovesBackwards", "ab", true, false, 0, kSmart, {"", "a", "b"}, {0, 1, 2}},
        BreakCase{"NegativeWidth", "ab\ncd", true, false, -5, kJustify, {"a", "b", "c", "d"}, {1, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Which lines are justified: those inside a paragraph. The last line of a paragraph and a line
// that ends only because the window does stay ragged, whatever room they leave.
TEST(LayOutWindow, OnlyLinesInsideAParagraphAreJustified) {
    const CharWidthTable widths = CharWidthTable::Uniform(1);
    // A spread is what the line lacks in pixels: "a b c" is 5 wide, so at width 8 it gets 3. In
    // the fourth case both lines are 8 wide at width 9, yet only the first is widened, because the
    // second ends with the window. "abcdefgh" also lacks a pixel but has no gap to put it in.
    const struct {
        const char* name;
        const char* window;
        bool hyphenAtWindowEnd;
        std::int32_t lineWidth;
        std::vector<std::int32_t> spreads;
    } cases[] = {
        {"a line inside a paragraph gets what it lacks", "a b c dddd", false, 8, {3, 0}},
        {"the last line of a paragraph stays ragged", "ab cd ef gh i\nx", false, 9, {1, 0, 0}},
        {"a line cut by the window end stays ragged", "ab cd", false, 10, {0}},
        {"a long paragraph cut by the window end", "ab cd ef gh ij kl", false, 9, {1, 0}},
        {"the window ends inside a word", "мы моло", true, 10, {0}},
        {"a line without a gap stays as it is", "abcdefgh ij", false, 9, {0, 0}},
    };
    for (const auto& c : cases) {
        const LayoutResult result = LayOutWindow(Cp(c.window), true, c.hyphenAtWindowEnd, {widths, c.lineWidth, kJustify});
        std::vector<std::int32_t> spreads;
        for (const LayoutLine& line : result.lines) spreads.push_back(line.spread);
        EXPECT_EQ(spreads, c.spreads) << c.name;
    }
}

TEST(LayOutWindow, HyphenationMeasuresThePrefixWithTheWidthsOfItsOwnCharacters) {
    // м 5 px, л 4 px, everything else 1 px: "мы моло" is 18 px, "мы мо" 13 px, and in a 19-pixel
    // line "мы моло" is followed by the last character that fits.
    CharWidthTable widths = CharWidthTable::Uniform(1);
    // Cyrillic bytes lie above 0x7F and are negative where plain char is signed, hence the cast to
    // an unsigned byte.
    widths.SetWidth(static_cast<std::uint8_t>(Cp("м")[0]), 5);
    widths.SetWidth(static_cast<std::uint8_t>(Cp("л")[0]), 4);
    const struct {
        std::int32_t hyphenWidth;
        std::vector<NarrowString> lines;
    } cases[] = {
        {1, test::Cps({"мы моло-", "ко"})},  // 18 + 1
        {2, test::Cps({"мы мо-", "локо"})},  // 18 + 2 is too wide, 13 + 2 fits
        {6, test::Cps({"мы мо-", "локо"})},  // 13 + 6 just fits
        {7, test::Cps({"мы", "молоко"})},    // no prefix leaves room for the hyphen
    };
    for (const auto& c : cases) {
        // Overwrites the width from the case before; the letters keep theirs, so only the room for
        // the hyphen changes.
        widths.SetWidth('-', c.hyphenWidth);
        const LayoutResult result = LayOutWindow(Cp("мы молоко"), true, false, {widths, 19, kHyphenate});
        EXPECT_EQ(test::Texts(result), c.lines) << c.hyphenWidth;
    }
}

TEST(LayOutWindow, AnEmptyWindowHasNoLines) {
    const CharWidthTable widths = CharWidthTable::Uniform(1);
    // Neither the smart indent nor the requested hyphen makes a line out of nothing. lineEnds is
    // empty too, so a caller may not take its last element unchecked.
    const LayoutResult result = LayOutWindow("", true, true, {widths, 10, kSmart});
    EXPECT_TRUE(result.lines.empty());
    EXPECT_TRUE(result.lineEnds.empty());
}

TEST(LayOutWindow, AddedCharactersRepeatANeighboursOffset) {
    const CharWidthTable widths = CharWidthTable::Uniform(1);
    struct Case {
        const char* name;
        const char* window;
        std::int32_t lineWidth;
        LayoutSettings settings;
        bool hyphenAtWindowEnd;
        // Index of the line whose offsets are compared.
        std::size_t line;
        std::vector<std::int16_t> offsets;
    };
    // In the smart indent case the second paragraph starts at byte 3 with two blanks of its own.
    // The three added spaces all take offset 3, and then "cd" follows with its real offsets 5 and
    // 6.
    const Case cases[] = {
        {"hyphen takes the offset of the character before it", "мы молоко", 7, kHyphenate, false, 0,
         {0, 1, 2, 3, 4, 4}},
        {"justification adds no character, and so no offset", "a b c dddd", 8, kJustify, false, 0,
         {0, 1, 2, 3, 4}},
        {"smart indent belongs to the paragraph's first byte", "ab\n  cd", 20, kSmart, false, 1, {3, 3, 3, 5, 6}},
        {"hyphen at the window end repeats the last byte", "мы моло", 10, kHyphenate, true, 0,
         {0, 1, 2, 3, 4, 5, 6, 6}},
    };
    for (const Case& c : cases) {
        const LayoutResult result = LayOutWindow(Cp(c.window), true, c.hyphenAtWindowEnd, {widths, c.lineWidth, c.settings});
        // Keeps a layout with too few lines from being indexed past its end.
        ASSERT_GT(result.lines.size(), c.line) << c.name;
        EXPECT_EQ(result.lines[c.line].offsets, c.offsets) << c.name;
    }
}

// Over real prose and many widths: every line ends where the next begins, every shown byte is the
// window byte its offset names, and the window is used up.
TEST(LayOutWindow, EveryCharacterShowsTheByteItsOffsetNames) {
    // Mixes what layout treats differently: book indents, an empty paragraph, punctuation, Latin
    // words, and hyphens that belong to the text itself.
    const NarrowString window = Cp(
        "     Было раннее утро, и над рекой ещё стоял туман. Старый паромщик неторопливо\n"
        "готовил лодку, проверяя вёсла и верёвки.\n\n  Здравствуйте! - сказал путник, подходя "
        "к самому берегу. - Можно ли переправиться на тот берег до полудня?\n"
        "Паромщик посмотрел на небо, потом на воду, и только тогда ответил: \"Можно, если "
        "погода не переменится\". Programming languages are not hyphenated at all.");
    CharWidthTable widths = CharWidthTable::Uniform(7);
    // Gives the letters from А to я uneven widths of 8 to 12 pixels, so that counting characters
    // instead of pixels would show up.
    for (int b = 0xC0; b <= 0xFF; ++b) widths.SetWidth(static_cast<std::uint8_t>(b), 8 + b % 5);
    widths.SetWidth(' ', 4);
    // At 0 and 5 no letter fits, which tests that layout still moves forward; 5000 is wide enough
    // to hold each paragraph on one line.
    for (const std::int32_t lineWidth : {0, 5, 40, 97, 150, 233, 470, 5000}) {
        for (const LayoutSettings settings : {kPlain, LayoutSettings{true, true, true}, LayoutSettings{true, false, true}}) {
            for (const bool hyphenAtEnd : {false, true}) {
                const LayoutResult result = LayOutWindow(window, true, hyphenAtEnd, {widths, lineWidth, settings});
                ASSERT_EQ(result.lines.size(), result.lineEnds.size());
                ASSERT_FALSE(result.lineEnds.empty());
                // The last end equals the window's size, so no byte is left over even where
                // trailing blanks or line feeds are not shown.
                EXPECT_EQ(result.lineEnds.back(), static_cast<std::int32_t>(window.size())) << lineWidth;
                std::int32_t previousEnd = 0;
                for (std::size_t i = 0; i < result.lines.size(); ++i) {
                    const LayoutLine& line = result.lines[i];
                    // Equal ends are allowed: a smart indent alone on a narrow line uses up no
                    // bytes, so that line ends where it began.
                    EXPECT_GE(result.lineEnds[i], previousEnd);
                    ASSERT_EQ(line.text.size(), line.offsets.size());
                    for (std::size_t j = 0; j < line.text.size(); ++j) {
                        const std::int16_t offset = line.offsets[j];
                        // No line may show a byte an earlier line has used. The first offset can
                        // lie beyond the previous end, because blanks skipped at the break are not
                        // shown.
                        ASSERT_GE(offset, previousEnd) << "line " << i << " width " << lineWidth;
                        ASSERT_LT(offset, static_cast<std::int32_t>(window.size()));
                        if (j > 0) {
                            // Offsets may repeat but not go back, since added hyphens and indent
                            // spaces take the offset of a neighbour.
                            ASSERT_GE(offset, line.offsets[j - 1]);
                        }
                        const char c = line.text[j];
                        // Layout adds only spaces and hyphens; everything else is the book's.
                        if (c != ' ' && c != '-') {
                            ASSERT_EQ(c, window[offset]) << "line " << i << " width " << lineWidth;
                        }
                    }
                    // A line feed only ends its line and counts in lineEnds; it must not show up
                    // as a character.
                    EXPECT_EQ(line.text.find('\n'), NarrowString::npos);
                    // Only a character wider than the whole line may overflow it.
                    if (lineWidth >= 13) {
                        // The widest character here is 12 pixels, so from 13 on each fits on a
                        // line by itself. Of the widths tried, this leaves out 0 and 5. The sum
                        // covers the characters alone, without the pixels that justification adds.
                        EXPECT_LE(widths.StringWidth(line.text), lineWidth) << "line " << i;
                    }
                    // Moved on only after the checks above, which compare this line with the end
                    // of the one before.
                    previousEnd = result.lineEnds[i];
                }
            }
        }
    }
}

TEST(LayOutWindow, AWindowLongerThanTheOffsetsCanHoldIsLaidOutUpToTheirLimit) {
    const CharWidthTable widths = CharWidthTable::Uniform(1);
    NarrowString window;
    while (window.size() < 40000) window += "word ";
    // The window is 40000 bytes, more than the 32767 a signed 16-bit offset can reach.
    const LayoutResult result = LayOutWindow(window, true, false, {widths, 60, kJustify});
    // The layout ends at the limit and not at window.size(), so the last line end tells a caller
    // how much was really laid out.
    EXPECT_EQ(result.lineEnds.back(), kMaxLayoutWindow);
    // This is the highest offset in use, and it has to fit the 16-bit type without wrapping round.
    EXPECT_EQ(result.lines.back().offsets.back(), kMaxLayoutWindow - 1);
}

}  // namespace
}  // namespace quillo
