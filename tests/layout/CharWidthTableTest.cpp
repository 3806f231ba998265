#include "layout/CharWidthTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillo {
namespace {

using namespace std::string_view_literals;

TEST(CharWidthTable, FitCountStopsAtTheFirstByteThatExceedsTheWidth) {
    CharWidthTable widths = CharWidthTable::Uniform(2);
    widths.SetWidth('W', 5);
    struct Case {
        std::string_view text;
        int lineWidth;
        int fit;
    };
    const Case cases[] = {
        {""sv, 0, 0},
        {"aaa"sv, 6, 3},     // the sum may reach the width exactly
        {"aaa"sv, 5, 2},
        {"aWa"sv, 7, 2},     // 2 + 5 = 7 fits, the last byte would exceed
        {"Waa"sv, 4, 0},     // nothing fits when the first byte is wider than the line
        {"aaa"sv, -1, 0},
        {"a\0a"sv, 4, 3},    // the NUL byte has no width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widths.FitCount(c.text, c.lineWidth), c.fit) << '"' << c.text << "\" in " << c.lineWidth;
    }
}

TEST(CharWidthTable, StringWidthIsThePlainSum) {
    CharWidthTable widths;
    widths.SetWidth('a', 3);
    widths.SetWidth('b', 4);
    EXPECT_EQ(widths.StringWidth("abba"), 14);
    EXPECT_EQ(widths.StringWidth(""), 0);
    EXPECT_EQ(widths.StringWidth("xyz"), 0);  // never measured
}

TEST(CharWidthTable, NulStaysZeroAndNegativeWidthsBecomeZero) {
    CharWidthTable widths = CharWidthTable::Uniform(7);
    EXPECT_EQ(widths.Width(0), 0);
    widths.SetWidth(0, 9);
    EXPECT_EQ(widths.Width(0), 0);
    widths.SetWidth('x', -4);
    EXPECT_EQ(widths.Width('x'), 0);
    EXPECT_EQ(widths.FitCount("xxxxxxxx", 0), 8);
}

TEST(CharWidthTable, StringWidthSaturatesInsteadOfOverflowing) {
    const CharWidthTable widths = CharWidthTable::Uniform(0x7FFFFFFF);
    EXPECT_EQ(widths.StringWidth("abc"), 0x7FFFFFFF);
    EXPECT_EQ(widths.FitCount("abc", 0x7FFFFFFF), 1);
}

TEST(BuildWidthTable, MeasuresEachByteAsTheCharacterItStandsForInCp1251) {
    std::vector<char16_t> asked;
    const CharWidthTable widths = BuildWidthTable([&](char16_t c) {
        asked.push_back(c);
        return static_cast<std::int32_t>(c % 97);
    });
    ASSERT_EQ(asked.size(), 255u);  // once per byte 1-255, never for NUL
    EXPECT_EQ(asked.front(), u'\x01');
    EXPECT_EQ(widths.Width(0), 0);
    EXPECT_EQ(widths.Width('A'), u'A' % 97);
    EXPECT_EQ(widths.Width(0xC0), u'\u0410' % 97);  // А
    EXPECT_EQ(widths.Width(0xB8), u'\u0451' % 97);  // ё
    EXPECT_EQ(widths.Width(0x98), 0x98 % 97);       // undefined in cp1251, measured as U+0098
    EXPECT_EQ(widths.Width(0x99), u'\u2122' % 97);  // ™
}

TEST(BuildWidthTable, WithoutAMeasuringFunctionEveryWidthIsZero) {
    const CharWidthTable widths = BuildWidthTable(nullptr);
    EXPECT_EQ(widths.StringWidth("abc"), 0);
}

}  // namespace
}  // namespace quillo
