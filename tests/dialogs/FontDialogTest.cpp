// The font dialog on the headless device: the families and sizes it offers, the point sizes it
// shows and sets at the screen's resolution, the style boxes, the preview, and what OK and Cancel
// give back.
#include "dialogs/FontDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/FontCatalog.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Preview.h"
#include "resources/ResourceIds.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::ListBox;
using platform::LogFont;
using Where = DialogDriver::Where;

// ScaleRounded gives a * b / c, cut toward zero and then raised by one when the remainder is at
// least c / 2. The dialog's two conversions are among the cases: -72 * -13 / 96 shows a height of
// -13 at 96 dpi as 10 points, and 12 * 96 / 72 turns 12 points into 16 pixels.
TEST(ScaleRoundedTest, RoundsUpFromHalfTheDivisorAndTruncatesTowardZero) {
    struct Case {
        std::int32_t a, b, c, result;
    };
    // The half is itself an integer division, so for a divisor of 3 it is 1 and 7 / 3 rounds up to
    // 3. A negative product keeps its cut value: -936 / 96 is -9 remainder -72, and -72 is below
    // 48. The last case multiplies by the smallest 32-bit number; the product needs more than 32
    // bits although the quotient fits in them.
    const Case cases[] = {
        {-72, -13, 96, 10},   // 936 / 96 = 9 remainder 72, 72 >= 48
        {12, 96, 72, 16},     // 1152 / 72 = 16
        {9, 192, 72, 24},     // 1728 / 72 = 24
        {-72, -11, 96, 8},    // 792 / 96 = 8 remainder 24
        {-72, -12, 96, 9},    // 864 / 96 = 9 exactly
        {7, 1, 2, 4},         // remainder 1 >= 2 / 2
        {7, 1, 3, 3},         // remainder 1 >= 3 / 2 = 1
        {5, 1, 4, 1},         // remainder 1 < 2
        {-72, 13, 96, -9},    // a negative remainder never rounds
        {-72, -2147483647 - 1, 96, 1610612736},  // the product does not overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleRounded(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
    }
}

// Heights follow the LogFont convention: a negative one is the character height in pixels, a
// positive one the cell height. The remaining fields keep their defaults.
LogFont FontOf(int height, const std::u16string& face = u"DejaVu Sans") {
    LogFont font;
    font.height = height;
    font.faceName = face;
    return font;
}

// The size list's selection as its text, "" for none.
std::u16string SelectedSize(const FontDialog& dialog) {
    return dialog.ControlAs<ListBox>(r::kFontSizeList)->SelectedText();
}

// One of the two flags is enough to stay in the list, so a family with either Latin or Cyrillic
// letters is offered, and only those with neither are dropped. The order of the installed fonts is
// kept.
TEST(FontDialogTest, TheListLeavesOutFamiliesWithoutLatinOrCyrillicLetters) {
    const std::vector<platform::FontFamily> installed = {
        {u"DejaVu Sans", true, true},        {u"Cyrillic Only", true, false}, {u"DejaVu Math TeX Gyre", false, true},
        {u"Standard Symbols PS", false, false}, {u"Noto Color Emoji", false, false},
    };
    std::vector<std::u16string> names;
    for (const platform::FontFamily& family : BookFontFamilies(installed)) names.push_back(family.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"DejaVu Sans", u"Cyrillic Only", u"DejaVu Math TeX Gyre"}));
}

TEST(FontDialogTest, OpensWithTheFamiliesTheSizesTheShownSizeAndTheFocusOnTheFontList) {
    DialogDriver driver;
    FontDialog dialog(FontOf(-13, u"dejavu serif"));
    driver.Run(dialog, {[&] {
                   const auto* families = dialog.ControlAs<ListBox>(r::kFontList);
                   // The expected rows come from the same catalogue and filter, so the test does
                   // not depend on which fonts the machine has, apart from the serif family looked
                   // up below.
                   const std::vector<platform::FontFamily> installed = BookFontFamilies(platform::InstalledFontFamilies());
                   // The counts must agree before the loop, which uses the list's row number as an
                   // index into the installed families.
                   ASSERT_EQ(families->Count(), static_cast<int>(installed.size()));
                   for (int i = 0; i < families->Count(); ++i) EXPECT_EQ(families->ControlText(i), installed[i].name);
                   // The exact search ignores case.
                   EXPECT_EQ(families->SelectedText(), u"DejaVu Serif");
                   const auto* sizes = dialog.ControlAs<ListBox>(r::kFontSizeList);
                   ASSERT_EQ(sizes->Count(), 11);
                   EXPECT_EQ(sizes->ControlText(0), u"6");
                   EXPECT_EQ(sizes->ControlText(10), u"24");
                   // A height of -13 at 96 dpi is 936 / 96, or 9 remainder 72, which rounds up to
                   // 10 points.
                   EXPECT_EQ(SelectedSize(dialog), u"10");
                   EXPECT_EQ(driver.System().Input().Focus(), families);
                   const std::string dump = driver.Dump();
                   EXPECT_NE(dump.find("window kind=dialog id=213 title=\"Select font\""), std::string::npos) << dump;
                   EXPECT_NE(dump.find("softkeys=\"Ok\"|\"Menu\""), std::string::npos) << dump;
               }});
}

// The height is turned into points and the size list is searched for the first entry beginning
// with that number. The row shown can therefore differ from the real size, or be missing
// altogether.
TEST(FontDialogTest, TheShownSizeIsTheFirstEntryThatBeginsWithThePointsOfTheHeight) {
    struct Case {
        int height;
        std::u16string shown;
    };
    // At 96 dpi, -17 gives 1224 / 96, or 12 remainder 72, hence 13 points. For -3 it is 216 / 96,
    // or 2 remainder 24, hence 2, and for -1 it is 0 remainder 72, which rounds up to 1.
    const Case cases[] = {
        {-13, u"10"}, {-16, u"12"}, {-8, u"6"}, {-32, u"24"},
        {-17, u""},    // 13 points: no entry begins with "13"
        {-3, u"20"},   // 2 points: the prefix search finds "20"
        {-1, u"10"},   // 1 point: "10" is the first entry that begins with "1"
        {13, u""},     // a cell height shows as -9 points: nothing
    };
    for (const Case& c : cases) {
        DialogDriver driver;
        FontDialog dialog(FontOf(c.height));
        driver.Run(dialog, {[&] { EXPECT_EQ(SelectedSize(dialog), c.shown) << c.height; }});
    }
}

// A chosen size is stored as a negative pixel height, points * dpi / 72: 9 points are -12 at 96
// dpi and -24 at 192 dpi. With no taps the height stays as given.
TEST(FontDialogTest, ChoosingASizeSetsTheHeightAtTheScreensResolution) {
    struct Case {
        int dpi;
        int startHeight;
        // Negative for taps on the left half, 0 for none.
        int steps;  // taps on the size spinner's right half
        std::u16string chosen;
        int height;
    };
    const Case cases[] = {
        {96, -13, 2, u"12", -16},   // from "10"
        {96, -13, -1, u"9", -12},
        {192, -27, -1, u"9", -24},  // -27 pixels show as 10 points at 192 dpi
        {96, -32, 0, u"24", -32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // The resolution belongs to the device, so each case needs a driver of its own, built
        // before the dialog runs.
        DialogDriver driver(platform::DeviceProfile{480, 640, c.dpi});
        FontDialog dialog(FontOf(c.startHeight));
        std::vector<DialogDriver::Step> steps;
        driver.TapTimes(steps, r::kFontSizeSpin, c.steps > 0 ? Where::kRight : Where::kLeft, std::abs(c.steps));
        steps.push_back([&] { EXPECT_EQ(SelectedSize(dialog), c.chosen); });
        steps.push_back(driver.Ok());
        ASSERT_EQ(driver.Run(dialog, steps), platform::kIdOk);
        EXPECT_EQ(dialog.Resolution(), c.dpi);
        EXPECT_EQ(dialog.Description().height, c.height);
    }
}

// An absent face gives selection -1 and not the first row. OK must then return the description
// unchanged, so that merely opening and confirming the dialog does not swap the user's font for
// another.
TEST(FontDialogTest, AFaceTheDeviceLacksSelectsNothingAndOkKeepsIt) {
    DialogDriver driver;
    FontDialog dialog(FontOf(-13, u"Tahoma"));
    ASSERT_EQ(driver.Run(dialog, {[&] { EXPECT_EQ(dialog.ControlAs<ListBox>(r::kFontList)->Selection(), -1); },
                                  driver.Ok()}),
              platform::kIdOk);
    EXPECT_EQ(dialog.Description(), FontOf(-13, u"Tahoma"));
}

TEST(FontDialogTest, ChoosingAFamilyNamesItAndThePreviewIsDrawnInIt) {
    DialogDriver driver;
    FontDialog dialog(FontOf(-13, u"DejaVu Sans"));
    // Declared outside the steps because the list has rows only once the dialog is running; the
    // first step fills it in, and a later step and the final check read it.
    std::u16string next;
    ASSERT_EQ(driver.Run(dialog, {[&] {
                                      const auto* list = dialog.ControlAs<ListBox>(r::kFontList);
                                      // Relies on at least one family following the selected one,
                                      // since the spinner tap moves to that row.
                                      next = list->ControlText(list->Selection() + 1);
                                  },
                                  driver.Tap(r::kFontSpin, Where::kRight),
                                  [&] {
                                      const auto* preview = dialog.ControlAs<platform::Preview>(r::kFontPreview);
                                      EXPECT_EQ(preview->GetFont().Description().faceName, next);
                                      EXPECT_EQ(preview->Text(), u"Abc Абв");
                                  },
                                  driver.Ok()}),
              platform::kIdOk);
    EXPECT_EQ(dialog.Description().faceName, next);
}

// Each box stands for one field of the description. Weight 600 opens with Bold unticked, ticking
// it gives 700, and unticking it gives 400, not the 600 it started with.
TEST(FontDialogTest, TheStyleBoxesShowAndSetTheirFields) {
    LogFont font = FontOf(-13);
    font.weight = 600;
    font.italic = true;
    font.quality = LogFont::kClearTypeQuality;
    DialogDriver driver;
    FontDialog dialog(font);
    ASSERT_EQ(driver.Run(dialog, {[&] {
                                      // Only exactly 700 is bold.
                                      EXPECT_FALSE(dialog.IsChecked(r::kFontBold));
                                      EXPECT_TRUE(dialog.IsChecked(r::kFontItalic));
                                      EXPECT_FALSE(dialog.IsChecked(r::kFontUnderline));
                                      EXPECT_TRUE(dialog.IsChecked(r::kFontClearType));
                                  },
                                  driver.Tap(r::kFontBold),
                                  [&] {
                                      EXPECT_EQ(dialog.Description().weight, 700);
                                      const auto* preview = dialog.ControlAs<platform::Preview>(r::kFontPreview);
                                      // The preview takes the new weight as soon as the box is
                                      // tapped, before OK.
                                      EXPECT_EQ(preview->GetFont().Description().weight, 700);
                                  },
                                  driver.Tap(r::kFontBold), driver.Tap(r::kFontItalic), driver.Tap(r::kFontUnderline),
                                  driver.Tap(r::kFontClearType), driver.Ok()}),
              platform::kIdOk);
    const LogFont& result = dialog.Description();
    EXPECT_EQ(result.weight, 400);
    EXPECT_FALSE(result.italic);
    EXPECT_TRUE(result.underline);
    // ClearType was set at the start, so unticking it puts the quality back to the default value.
    EXPECT_EQ(result.quality, LogFont::kDefaultQuality);
    // The style boxes must leave the height and the face alone.
    EXPECT_EQ(result.height, -13);
    EXPECT_EQ(result.faceName, u"DejaVu Sans");
}

// A style change made beforehand does not alter how the dialog ends: Cancel from the menu still
// gives kIdCancel.
TEST(FontDialogTest, CancelEndsWithCancelFromTheMenu) {
    DialogDriver driver;
    FontDialog dialog(FontOf(-13));
    EXPECT_EQ(driver.Run(dialog, {driver.Tap(r::kFontBold), driver.Menu({u"Cancel"})}), platform::kIdCancel);
}

}  // namespace
}  // namespace quillo::testing
