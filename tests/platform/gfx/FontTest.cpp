/*
 * Turns logical font descriptions into fonts and checks what was realised: family, cell metrics,
 * advances and rotation. The usual path starts from a stock LogFont, changes a field or two,
 * builds a Font from it and queries the result, with a second Font as the yardstick where only a
 * comparison makes sense. The last tests cover the list of installed families, whose names are
 * what a requested face is matched against. Expectations rest on the fonts of the test machine:
 * the DejaVu and PT families must be present and Tahoma absent.
 */
#include "platform/gfx/Font.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/system/NativePath.h"

namespace quillo::platform {
namespace {

constexpr char16_t kCyrillic[] = u"Съешь же ещё этих мягких французских булок";

// A negative height asks for that character height, a positive one for that height of the whole
// cell. Escapement is in tenths of a degree, so 900 is a quarter turn, and orientation follows it
// so that glyphs turn together with their line.
LogFont Described(int height, int escapement = 0, std::uint8_t quality = 0) {
    LogFont lf = StockSystemFont();
    lf.height = height;
    lf.escapement = lf.orientation = escapement;
    lf.quality = quality;
    return lf;
}

// The text font of a program that chose none is DejaVu Sans at 21 pixels; the shell's windows and
// dialogs keep DejaVu Sans at 13.
TEST(FontTest, StockFontsAreDejaVuSansAtTwentyOneAndThirteenPixels) {
    struct Case {
        LogFont description;
        int charHeight;
    };
    for (const Case& c : {Case{StockSystemFont(), 21}, Case{StockDialogFont(), 13}}) {
        const Font font(c.description);
        ASSERT_TRUE(font.IsValid());
        EXPECT_FALSE(font.Substituted());
        EXPECT_EQ(font.FamilyName(), u"DejaVu Sans");
        EXPECT_EQ(font.CharHeight(), c.charHeight);
        EXPECT_EQ(font.Height(), font.Ascent() + font.Descent());
        EXPECT_GE(font.Height(), c.charHeight);
        // The cell exceeds the character height by the internal leading, so a 21-pixel face in a
        // 25-pixel cell would report 4.
        EXPECT_EQ(font.InternalLeading(), font.Height() - c.charHeight);
        EXPECT_EQ(font.Escapement(), 0);
        EXPECT_EQ(font.Description().weight, LogFont::kNormalWeight);
    }
}

// The realised name is the installed family's own spelling, not an echo of the request: "dejavu
// sans" comes back as "DejaVu Sans" and does not count as a substitution.
struct FamilyCase {
    const char16_t* requested;
    bool substituted;
    const char16_t* realised;
};

class FontFamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(FontFamilyTest, RealisesOrSubstitutesAndSaysSo) {
    LogFont lf = StockSystemFont();
    lf.faceName = GetParam().requested;
    const Font font(lf);
    // A missing family must still yield a usable font; the substitution flag is the sole sign that
    // another face was taken.
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.Substituted(), GetParam().substituted);
    EXPECT_EQ(font.FamilyName(), GetParam().realised);
}

INSTANTIATE_TEST_SUITE_P(Families, FontFamilyTest,
                         testing::Values(FamilyCase{u"DejaVu Sans", false, u"DejaVu Sans"},
                                         FamilyCase{u"dejavu sans", false, u"DejaVu Sans"},
                                         FamilyCase{u"PT Serif", false, u"PT Serif"},
                                         FamilyCase{u"DejaVu Sans Mono", false, u"DejaVu Sans Mono"},
                                         // Not installed: an ordinary sans face stands in for it.
                                         FamilyCase{u"Tahoma", true, u"DejaVu Sans"},
                                         FamilyCase{u"No Such Family 123", true, u"DejaVu Sans"}));

// The limit matches the Windows LOGFONT face name, 32 units with the terminator. Here the cut
// falls inside "long", leaving "DejaVu Sans Mono and a very lon", and the description keeps that
// cut text whatever family is realised.
TEST(FontTest, FaceNameIsCutToThirtyOneUnits) {
    LogFont lf = StockSystemFont();
    lf.faceName = u"DejaVu Sans Mono and a very long tail that goes on";
    const Font font(lf);
    EXPECT_EQ(font.Description().faceName.size(), 31u);
    EXPECT_EQ(font.Description().faceName, lf.faceName.substr(0, 31));
}

TEST(FontTest, PointSizeUsesTheScreenDpi) {
    struct Case {
        int tenths;
        int dpi;
        int height;
    };
    // Pixels are tenths * dpi / 720, negated to ask for a character height: 90 at 96 dpi gives
    // -12, and 100 gives 13.33, hence -13. Zero stays zero.
    for (const Case c : {Case{90, 96, -12}, Case{90, 192, -24}, Case{100, 96, -13}, Case{75, 96, -10}, Case{0, 96, 0}}) {
        EXPECT_EQ(PointHeightToPixels(c.tenths, c.dpi), c.height) << c.tenths << "/" << c.dpi;
    }
    LogFont lf = StockSystemFont();
    // FromPointSize reads this field as tenths of a point, so 90 means 9 points, and the resulting
    // description holds pixels.
    lf.height = 90;
    const Font font = Font::FromPointSize(lf, 96);
    EXPECT_EQ(font.Description().height, -12);
    EXPECT_EQ(font.CharHeight(), 12);
}

TEST(FontTest, PositiveHeightIsTheCellHeight) {
    for (int cell : {12, 16, 20, 31}) {
        const Font font(Described(cell));
        EXPECT_EQ(font.Height(), cell);
        // A cell height includes the internal leading, so the characters themselves come out
        // smaller than the number asked for.
        EXPECT_LT(font.CharHeight(), cell);
    }
}

// Text measured with an upright font can be laid out in any quarter turn or quality without
// measuring again, which holds only if every advance agrees exactly.
TEST(FontTest, AdvancesAreTheSameInEveryRotationAndQuality) {
    const Font reference(Described(-13));
    for (int escapement : {0, 900, 1800, 2700}) {
        for (std::uint8_t quality : {std::uint8_t{0}, std::uint8_t{5}}) {
            const Font font(Described(-13, escapement, quality));
            EXPECT_EQ(font.Escapement(), escapement);
            // The view ends before the array's terminating zero, so that unit is not measured.
            for (char16_t ch : std::u16string_view(kCyrillic)) {
                ASSERT_EQ(font.Advance(ch), reference.Advance(ch)) << escapement << " " << int(quality);
            }
        }
    }
}

TEST(FontTest, EscapementBetweenQuartersRoundsToTheNearest) {
    // The angle is first brought into one full turn, then rounded: 400 is nearer 0 and 500 nearer
    // 900, -900 becomes 2700, 3600 wraps to 0 and 4500 to 900.
    for (auto [given, used] : {std::pair{0, 0}, {400, 0}, {500, 900}, {1700, 1800}, {-900, 2700}, {3600, 0}, {4500, 900}}) {
        EXPECT_EQ(Font(Described(-13, given)).Escapement(), used) << given;
    }
}

TEST(FontTest, CharacterWithoutGlyphMeasuresAsTheMissingGlyphBox) {
    const Font font(StockSystemFont());
    // U+0098 is where cp1251's undefined byte lands; it has no glyph.
    EXPECT_GT(font.Advance(u'\u0098'), 0);
    // U+FFFF is a noncharacter, so equal advances show that both fall back to the same box.
    EXPECT_EQ(font.Advance(u'\u0098'), font.Advance(u'\uFFFF'));
}

TEST(FontTest, BoldIsWiderAndSynthesisedWhereTheFamilyHasNoBold) {
    for (const char16_t* family : {u"DejaVu Sans", u"PT Serif Caption"}) {
        LogFont lf = StockSystemFont();
        lf.faceName = family;
        lf.height = -20;
        const Font regular(lf);
        lf.weight = LogFont::kBoldWeight;
        const Font bold(lf);
        // Emboldening the regular face of the requested family is not a substitution.
        EXPECT_FALSE(bold.Substituted()) << ToNativePath(family);
        // The strict comparison means synthesised bold has to widen the advances too, not just
        // thicken the strokes.
        EXPECT_GT(bold.Measure(kCyrillic), regular.Measure(kCyrillic)) << ToNativePath(family);
    }
}

TEST(FontTest, AnEmptyHandleMeasuresNothing) {
    const Font font;
    EXPECT_FALSE(font.IsValid());
    EXPECT_EQ(font.Measure(u"abc"), 0);
    EXPECT_EQ(font.Height(), 0);
    EXPECT_EQ(font.GlyphOf(u'a').width, 0);
}

TEST(FontCatalogTest, ListsTheCyrillicFamiliesFirstEachGroupSortedAndEveryNameOnce) {
    const std::vector<FontFamily> families = InstalledFontFamilies();
    ASSERT_FALSE(families.empty());
    // partition_point is a binary search that presumes the list is already split in two, so the
    // none_of below scans the tail for a Cyrillic family that strayed there.
    const auto firstLatinOnly = std::partition_point(families.begin(), families.end(),
                                                     [](const FontFamily& f) { return f.coversCyrillic; });
    EXPECT_TRUE(std::none_of(firstLatinOnly, families.end(), [](const FontFamily& f) { return f.coversCyrillic; }));
    const auto byName = [](const FontFamily& a, const FontFamily& b) { return a.name < b.name; };
    EXPECT_TRUE(std::is_sorted(families.begin(), firstLatinOnly, byName));
    EXPECT_TRUE(std::is_sorted(firstLatinOnly, families.end(), byName));
    // Duplicates are sought in one sorted copy of all names, because a name present in both groups
    // would not be adjacent in the original list.
    std::vector<std::u16string> names;
    for (const FontFamily& f : families) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

    const auto find = [&](std::u16string_view name) {
        return std::find_if(families.begin(), families.end(), [&](const FontFamily& f) { return f.name == name; });
    };
    for (const char16_t* expected : {u"DejaVu Sans", u"DejaVu Serif", u"DejaVu Sans Mono", u"PT Sans", u"PT Serif"}) {
        const auto it = find(expected);
        ASSERT_NE(it, families.end()) << ToNativePath(expected);
        EXPECT_TRUE(it->coversCyrillic) << ToNativePath(expected);
        EXPECT_TRUE(it->coversLatin) << ToNativePath(expected);
    }
    // The mathematical face has no Russian letters: it is listed, after every family that has.
    const auto math = find(u"DejaVu Math TeX Gyre");
    ASSERT_NE(math, families.end());
    EXPECT_FALSE(math->coversCyrillic);
    EXPECT_TRUE(math->coversLatin);
    // This also requires the face to sort first among the families without Cyrillic; installing
    // another such family with an earlier name makes the check fail.
    EXPECT_EQ(math, firstLatinOnly);
    EXPECT_EQ(find(u"Tahoma"), families.end());
    EXPECT_EQ(InstalledFontFamilies(), families);
}

TEST(FontCatalogTest, TellsWhetherAFamilyIsInstalled) {
    EXPECT_TRUE(IsFontFamilyInstalled(u"DejaVu Sans"));
    // Lookup ignores letter case, as font creation does.
    EXPECT_TRUE(IsFontFamilyInstalled(u"pt serif"));
    EXPECT_FALSE(IsFontFamilyInstalled(u"Tahoma"));
}

}  // namespace
}  // namespace quillo::platform
