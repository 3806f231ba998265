// The text and status fonts: point sizes, the status font of start-up, and turning both fonts
// with the page together with the width table.
#include "render/FontSet.h"

#include <gtest/gtest.h>

#include "text/CodePage.h"
#include "tests/render/RenderTestSupport.h"

namespace quillo {
namespace {

TEST(CreatePointFont, HeightInTenthsOfAPointBecomesACharacterHeightInPixels) {
    const struct {
        int tenths;
        int dpi;
        int pixels;
    } cases[] = {{90, 96, -12}, {90, 192, -24}, {90, 100, -12}, {100, 96, -13}, {120, 72, -12}, {75, 96, -10}};
    for (const auto& c : cases) {
        platform::LogFont lf = platform::StockSystemFont();
        lf.height = c.tenths;
        const platform::Font font = CreatePointFont(lf, c.dpi);
        ASSERT_TRUE(font.IsValid());
        EXPECT_EQ(font.Description().height, c.pixels) << c.tenths << " at " << c.dpi;
        EXPECT_EQ(font.CharHeight(), -c.pixels) << c.tenths << " at " << c.dpi;
    }
}

TEST(CreateStatusFont, IsNinePointTahomaWithTheDefaultCharacterSet) {
    const StatusFont status = CreateStatusFont(96);
    ASSERT_TRUE(status.font.IsValid());
    EXPECT_EQ(status.height, 12);
    const platform::LogFont& lf = status.font.Description();
    EXPECT_EQ(lf.faceName, u"Tahoma");
    EXPECT_EQ(lf.height, -12);
    EXPECT_EQ(lf.charSet, 1);
    EXPECT_EQ(lf.weight, 0);
    EXPECT_EQ(lf.escapement, 0);
    EXPECT_FALSE(lf.italic || lf.underline || lf.strikeOut);
    // Tahoma is not installed here: the face used is a substitute that has Cyrillic.
    EXPECT_GT(status.font.Advance(u'Ж'), 0);
    EXPECT_EQ(CreateStatusFont(192).height, 24);
}

TEST(RotateFonts, TurnsBothFontsToTheOrientationsAngle) {
    const platform::LogFont status = CreateStatusFont(96).font.Description();
    platform::LogFont text = platform::StockSystemFont();
    text.escapement = text.orientation = 1800;  // a description still turned from before
    const struct {
        int orientation;
        int escapement;
    } cases[] = {{0, 0}, {1, 900}, {2, 1800}, {3, 2700}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) {
        const RotatedFonts fonts = RotateFonts(text, status, c.orientation);
        EXPECT_EQ(EscapementFor(c.orientation), c.escapement);
        for (const platform::Font* font : {&fonts.textFont, &fonts.statusFont}) {
            ASSERT_TRUE(font->IsValid());
            EXPECT_EQ(font->Escapement(), c.escapement) << c.orientation;
            EXPECT_EQ(font->Description().escapement, c.escapement) << c.orientation;
            EXPECT_EQ(font->Description().orientation, c.escapement) << c.orientation;
        }
        // Everything else of the descriptions stays.
        EXPECT_EQ(fonts.textFont.Description().height, text.height);
        EXPECT_EQ(fonts.textFont.Description().faceName, text.faceName);
        EXPECT_EQ(fonts.statusFont.Description().height, -12);
        EXPECT_EQ(fonts.statusFont.Description().faceName, u"Tahoma");
    }
}

TEST(RotateFonts, WidthTableMeasuresTheWorkingEncodingInTheTextFont) {
    const platform::LogFont status = CreateStatusFont(96).font.Description();
    platform::LogFont text = platform::StockSystemFont();
    text.height = -20;
    const RotatedFonts upright = RotateFonts(text, status, 0);
    for (int b = 1; b < 256; ++b) {
        const char16_t ch = WorkingToWide(NarrowString(1, static_cast<char>(b)))[0];
        ASSERT_EQ(upright.widths.Width(static_cast<std::uint8_t>(b)), upright.textFont.Advance(ch)) << b;
    }
    EXPECT_EQ(upright.widths.Width(0), 0);
    EXPECT_GT(upright.widths.Width(0xC6), upright.widths.Width('i'));  // "Ж" is wider than "i"
    // The page measures alike in every orientation, so a turn lays out the same lines.
    for (int q = 1; q < 4; ++q) {
        const RotatedFonts turned = RotateFonts(text, status, q);
        for (int b = 0; b < 256; ++b) {
            ASSERT_EQ(turned.widths.Width(static_cast<std::uint8_t>(b)), upright.widths.Width(static_cast<std::uint8_t>(b)))
                << q << " byte " << b;
        }
    }
    // A larger font gives a wider table.
    text.height = -13;
    EXPECT_LT(RotateFonts(text, status, 0).widths.Width(0xC6), upright.widths.Width(0xC6));
}

}  // namespace
}  // namespace quillo
