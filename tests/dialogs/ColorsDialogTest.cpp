// The colours dialog and its presets on the headless device: what it opens with, the spinners,
// New, Delete, and what OK gives back.
#include "dialogs/ColorsDialog.h"

#include <gtest/gtest.h>

#include "platform/ui/ListBox.h"
#include "platform/ui/Preview.h"
#include "resources/ResourceIds.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "text/CodePage.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using namespace std::string_literals;
using platform::ListBox;
using Where = DialogDriver::Where;
using platform::kKeyBackspace;
using platform::kKeyLeft;
using platform::kKeyPageDown;
using platform::kKeyPageUp;
using platform::kKeyRight;

// A stored preset is name, background, text, with \x02 between the fields and \x01 between the
// presets, so Day is black on white and Night white on black. ColorChoice puts the text colour
// first, the other way round. The literals are split after the escapes because a hex escape takes
// in every hex digit that follows it: "\x0216777215" would be read as one oversized character.
const NarrowString kDayAndNight = "Day\x02" "16777215\x02" "0\x01" "Night\x02" "0\x02" "16777215"s;

// The red, green and blue boxes as the user sees them.
ColorChannels Boxes(const ColorsDialog& dialog) {
    // ControlNumber gives an optional. A box without a number turns into -1, which lies outside 0
    // to 255 and so cannot pass for a real channel value.
    return {dialog.ControlNumber(r::kColorsRed).value_or(-1), dialog.ControlNumber(r::kColorsGreen).value_or(-1),
            dialog.ControlNumber(r::kColorsBlue).value_or(-1)};
}
// Used from within the steps, while the dialog is open. The list pointer is followed without a
// check, so a wrong id crashes here instead of failing an expectation.
std::u16string SelectedPreset(const ColorsDialog& dialog) {
    return dialog.ControlAs<ListBox>(r::kColorsPresetList)->SelectedText();
}
// The rows come in list order, so a comparison with an expected vector checks the order of the
// presets as well as their names.
std::vector<std::u16string> PresetRows(const ColorsDialog& dialog) {
    const auto* list = dialog.ControlAs<ListBox>(r::kColorsPresetList);
    std::vector<std::u16string> rows;
    for (int i = 0; i < list->Count(); ++i) rows.push_back(list->ControlText(i));
    return rows;
}

// An empty stored string parses to no presets, yet the dialog opens with one row. OK then writes
// that row out, so the stored string that comes back is no longer empty.
TEST(ColorsDialogTest, WithNoStoredPresetsItShowsDefaultAndOkStoresIt) {
    DialogDriver driver;
    ColorsDialog dialog({0, 16777215, "Default", ""});
    ASSERT_EQ(driver.Run(dialog, {[&] {
                                      EXPECT_EQ(PresetRows(dialog), std::vector<std::u16string>{u"Default"});
                                      EXPECT_EQ(SelectedPreset(dialog), u"Default");
                                      const auto* which = dialog.ControlAs<ListBox>(r::kColorsWhichList);
                                      EXPECT_EQ(which->Count(), 2);
                                      EXPECT_EQ(which->SelectedText(), u"Text");
                                      EXPECT_EQ(Boxes(dialog), (ColorChannels{0, 0, 0}));
                                      EXPECT_EQ(driver.System().Input().Focus(), dialog.ControlById(r::kColorsPresetList));
                                      const std::string dump = driver.Dump();
                                      EXPECT_NE(dump.find("id=133 title=\"Color\""), std::string::npos) << dump;
                                  },
                                  driver.Ok()}),
              platform::kIdOk);
    // The same two colours appear in both orders here: the choice begins with text 0 and
    // background 16777215, while the stored preset has the background first.
    EXPECT_EQ(dialog.Choice(), (ColorChoice{0, 16777215, "Default", "Default\x02" "16777215\x02" "0"s}));
}

// The boxes show one colour at a time, the one picked in the Text/Background list. A tap on the
// right half of that list's spinner moves from Text to Background, and the boxes must follow
// without either colour being changed.
TEST(ColorsDialogTest, TheBoxesShowTheChannelsOfTheChosenColour) {
    struct Case {
        std::uint32_t text;
        std::uint32_t back;
        ColorChannels shownText;
        ColorChannels shownBack;
    };
    // Red is the low byte: 0x102030 splits into red 0x30, green 0x20 and blue 0x10. The channels
    // of each case differ between text and background, so boxes that failed to follow the list
    // would be noticed.
    const Case cases[] = {
        {255, 65280, {255, 0, 0}, {0, 255, 0}},
        {0xFF0000, 0x102030, {0, 0, 255}, {0x30, 0x20, 0x10}},
    };
    for (const Case& c : cases) {
        DialogDriver driver;
        ColorsDialog dialog({c.text, c.back, "Default", ""});
        // There is no OK step and the result is ignored. Once the steps run out, the driver sends
        // close requests, which is enough for a test that looks only at the open dialog.
        driver.Run(dialog, {[&] { EXPECT_EQ(Boxes(dialog), c.shownText); },
                            driver.Tap(r::kColorsWhichSpin, Where::kRight),
                            [&] {
                                EXPECT_EQ(dialog.ControlAs<ListBox>(r::kColorsWhichList)->SelectedText(), u"Background");
                                EXPECT_EQ(Boxes(dialog), c.shownBack);
                            }});
    }
}

// The third preset, also named Night, has background 1 and text 2. Opening on it must not load
// those values: the boxes show the given text colour 255 as red 255, and OK hands the given
// colours back. A preset's colours are loaded when the user picks it, not when the dialog opens on
// its name.
TEST(ColorsDialogTest, TheCurrentPresetIsSelectedButTheColoursStayThoseGiven) {
    DialogDriver driver;
    // Two presets of one name: the last is the current one.
    ColorsDialog dialog({255, 16777215, "Night", kDayAndNight + "\x01Night\x02" "1\x02" "2"});
    ASSERT_EQ(driver.Run(dialog, {[&] {
                                      EXPECT_EQ(dialog.ControlAs<ListBox>(r::kColorsPresetList)->Selection(), 2);
                                      // The edited preset is tracked by index and not by name.
                                      // With two presets called Night, a lookup by name could send
                                      // later changes to row 1.
                                      EXPECT_EQ(dialog.EditedPreset(), 2);
                                      EXPECT_EQ(Boxes(dialog), (ColorChannels{255, 0, 0}));
                                  },
                                  driver.Ok()}),
              platform::kIdOk);
    EXPECT_EQ(dialog.Choice().textColor, 255u);
    EXPECT_EQ(dialog.Choice().backColor, 16777215u);
    EXPECT_EQ(dialog.Choice().presetName, "Night");
}

// Picking a preset replaces both working colours, unlike opening on one. The step from Day to
// Night swaps black on white for white on black, and since Text is the colour being shown, the
// boxes turn to 255, 255, 255.
TEST(ColorsDialogTest, ChoosingAPresetTakesItsColoursIntoTheBoxesAndThePreview) {
    DialogDriver driver;
    ColorsDialog dialog({0, 16777215, "Day", kDayAndNight});
    ASSERT_EQ(driver.Run(dialog, {driver.Tap(r::kColorsPresetSpin, Where::kRight),
                                  [&] {
                                      EXPECT_EQ(SelectedPreset(dialog), u"Night");
                                      EXPECT_EQ(Boxes(dialog), (ColorChannels{255, 255, 255}));
                                      const auto* preview = dialog.ControlAs<platform::Preview>(r::kColorsPreview);
                                      // The preview must already have both colours before OK is
                                      // pressed.
                                      EXPECT_EQ(preview->TextColorOverride(), 16777215u);
                                      EXPECT_EQ(preview->BackColorOverride(), 0u);
                                      EXPECT_EQ(preview->Text(), u"\n\nAbc");
                                  },
                                  driver.Ok()}),
              platform::kIdOk);
    // Picking a preset does not edit it, so the stored string comes back exactly as it was given.
    EXPECT_EQ(dialog.Choice(), (ColorChoice{16777215, 0, "Night", kDayAndNight}));
}

// Each spinner tap has three effects that are checked together: the box changes, the preview is
// recoloured, and the new colour is written into the edited preset. Each step runs when the dialog
// next waits for input, so a check placed after a tap sees that tap already handled.
TEST(ColorsDialogTest, TheSpinnersWrapAndChangeTheColourAndTheEditedPreset) {
    DialogDriver driver;
    ColorsDialog dialog({0x0000FF, 16777215, "Day", kDayAndNight});
    std::vector<DialogDriver::Step> steps;
    // The right arrow raises a value, the left one lowers it, one step a tap, round at the ends.
    steps.push_back(driver.Tap(r::kColorsRedSpin, Where::kRight));  // red 255 → past the top → 0
    steps.push_back([&] { EXPECT_EQ(Boxes(dialog).red, 0); });
    steps.push_back(driver.Tap(r::kColorsRedSpin, Where::kLeft));  // 0 → past the bottom → 255
    steps.push_back([&] { EXPECT_EQ(Boxes(dialog).red, 255); });
    steps.push_back(driver.Tap(r::kColorsRedSpin, Where::kLeft));  // 254
    steps.push_back(driver.Tap(r::kColorsGreenSpin, Where::kRight));  // 1
    steps.push_back(driver.Tap(r::kColorsBlueSpin, Where::kLeft));  // 255
    steps.push_back([&] {
        // Green and blue start at 0. One tap up gives green 1, and one tap down takes blue past
        // the bottom to 255.
        EXPECT_EQ(Boxes(dialog), (ColorChannels{254, 1, 255}));
        // Day is the current preset and stands first, so index 0 is the one being edited. Its
        // stored text colour was 0, and it now holds the whole edited colour.
        EXPECT_EQ(dialog.Presets()[0].textColor, JoinColor({254, 1, 255}));
        // Text is the chosen colour, so the preset's background is still white.
        EXPECT_EQ(dialog.Presets()[0].backColor, 16777215u);
        EXPECT_EQ(dialog.ControlAs<platform::Preview>(r::kColorsPreview)->TextColorOverride(), JoinColor({254, 1, 255}));
    });
    // The background of the same preset.
    steps.push_back(driver.Tap(r::kColorsWhichSpin, Where::kRight));
    // The boxes now stand for the background, white until here, so this tap takes its green from
    // 255 to 254 and leaves the text colour alone.
    steps.push_back(driver.Tap(r::kColorsGreenSpin, Where::kLeft));
    steps.push_back(driver.Ok());
    ASSERT_EQ(driver.Run(dialog, steps), platform::kIdOk);
    const std::uint32_t text = JoinColor({254, 1, 255});
    const std::uint32_t back = JoinColor({255, 254, 255});
    EXPECT_EQ(dialog.Choice().textColor, text);
    EXPECT_EQ(dialog.Choice().backColor, back);
    // Day carries both edits, background before text, and Night is unchanged: edits go to the
    // current preset alone.
    EXPECT_EQ(dialog.Choice().storedPresets,
              FormatColorPresets({{"Day", back, text}, {"Night", 0, 16777215}}));
}

// Starting from red 100, an arrow key moves the value by 1 and a page key by 16, so two Page Ups
// give 132 and one Page Down gives 84. Typed digits replace the number instead of joining it, and
// 300 is brought down to 255 in the box as well as in the colour.
TEST(ColorsDialogTest, AChannelBoxTakesArrowsPagesAndTypedDigits) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // pressed in the red box with the focus
        std::u16string typed;   // then typed
        // Kept apart from the red value because the two can differ: after Backspace the box is
        // empty while the colour takes red as 0.
        std::u16string shown;   // in the box afterwards
        int red;
    };
    // Red starts at 100.
    const Case cases[] = {
        {"Right raises", {kKeyRight}, u"", u"101", 101},
        {"Left lowers", {kKeyLeft}, u"", u"99", 99},
        {"Page Up moves sixteen", {kKeyPageUp, kKeyPageUp}, u"", u"132", 132},
        {"Page Down moves sixteen", {kKeyPageDown}, u"", u"84", 84},
        {"digits replace the number", {}, u"42", u"42", 42},
        {"a number past 255 is 255", {}, u"300", u"255", 255},
        {"Backspace empties the selected number: 0", {kKeyBackspace}, u"", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogDriver driver;
        ColorsDialog dialog({100, 16777215, "Day", kDayAndNight});
        // The focus has to move first, since keys and text go to the focused control and the
        // dialog opens with the focus on the preset list.
        std::vector<DialogDriver::Step> steps = {[&] { dialog.FocusControl(r::kColorsRed); }};
        for (const int key : c.keys) steps.push_back(driver.Press(key));
        if (!c.typed.empty()) steps.push_back(driver.Type(c.typed));
        steps.push_back([&] {
            // Compared as text and not as a number, so that an empty box can be told from one that
            // shows 0.
            EXPECT_EQ(dialog.ControlText(r::kColorsRed), c.shown);
            EXPECT_EQ(dialog.ControlAs<platform::Preview>(r::kColorsPreview)->TextColorOverride(), JoinColor({c.red, 0, 0}));
        });
        steps.push_back(driver.Ok());
        ASSERT_EQ(driver.Run(dialog, steps), platform::kIdOk);
        // Green and blue stay 0, as the starting colour 100 fits in the low byte.
        EXPECT_EQ(dialog.Choice().textColor, JoinColor({c.red, 0, 0}));
    }
}

// New asks for a name in a second dialog. A name not yet in the list adds a row at the top with
// black text; a known name, after its outer spaces are trimmed, selects the existing row and adds
// nothing.
TEST(ColorsDialogTest, NewAddsAPresetAtTheTopOrSelectsOneOfTheSameName) {
    struct Case {
        std::u16string typed;
        bool cancel;
        std::vector<std::u16string> rows;
        std::u16string selected;
        ColorChannels text;
    };
    const Case cases[] = {
        {u"Dusk", false, {u"Dusk", u"Day", u"Night"}, u"Dusk", {0, 0, 0}},
        {u"Night", false, {u"Day", u"Night"}, u"Night", {255, 255, 255}},
        {u"  Night ", false, {u"Day", u"Night"}, u"Night", {255, 255, 255}},
        // An empty name, or Cancel, goes to the first preset.
        {u"", false, {u"Day", u"Night"}, u"Day", {0, 0, 0}},
        {u"Dusk", true, {u"Day", u"Night"}, u"Day", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.typed));
        DialogDriver driver;
        // The dialog opens on Night with red text, a colour that no case expects afterwards. The
        // boxes can match only if the preset's own colours were loaded, and a return to Day shows
        // that the selection really moved.
        ColorsDialog dialog({255, 255, "Night", kDayAndNight});
        // The step queue belongs to the device and not to one dialog, so it carries on while the
        // name dialog is open. The typing and the first OK or Cancel go to the name dialog, the
        // checks then look at the colours dialog again, and the last OK closes that one.
        std::vector<DialogDriver::Step> steps = {
            driver.Menu({u"New"}),
            [&] {
                const std::string dump = driver.Dump();
                EXPECT_NE(dump.find("id=194 title=\"Preset name\""), std::string::npos) << dump;
            },
            driver.Type(c.typed),
            c.cancel ? driver.Menu({u"Cancel"}) : driver.Ok(),
            [&] {
                EXPECT_EQ(PresetRows(dialog), c.rows);
                EXPECT_EQ(SelectedPreset(dialog), c.selected);
                EXPECT_EQ(Boxes(dialog), c.text);
            },
            driver.Ok()};
        ASSERT_EQ(driver.Run(dialog, steps), platform::kIdOk);
        // The choice holds the name in the narrow working code page while the list shows UTF-16,
        // so it is converted before the comparison.
        EXPECT_EQ(WorkingToWide(dialog.Choice().presetName), c.selected);
        // The stored string must hold as many presets as there are rows: three after Dusk is
        // added, two in the other cases.
        EXPECT_EQ(ParseColorPresets(dialog.Choice().storedPresets).size(), c.rows.size());
    }
}

// Deleting Night selects Day and loads its colours, so the boxes go from 255 to 0. Deleting Day
// would empty the list, and a Default row takes its place, so there is still a preset to edit and
// store.
TEST(ColorsDialogTest, DeleteRemovesTheEditedPresetAndTheLastOneLeavesAFreshDefault) {
    DialogDriver driver;
    ColorsDialog dialog({16777215, 0, "Night", kDayAndNight});
    ASSERT_EQ(driver.Run(dialog, {driver.Menu({u"Delete"}),
                                  [&] {
                                      EXPECT_EQ(PresetRows(dialog), std::vector<std::u16string>{u"Day"});
                                      EXPECT_EQ(SelectedPreset(dialog), u"Day");
                                      EXPECT_EQ(Boxes(dialog), (ColorChannels{0, 0, 0}));
                                  },
                                  driver.Menu({u"Delete"}),
                                  [&] {
                                      EXPECT_EQ(PresetRows(dialog), std::vector<std::u16string>{u"Default"});
                                      EXPECT_EQ(SelectedPreset(dialog), u"Default");
                                  },
                                  driver.Ok()}),
              platform::kIdOk);
    // The fresh Default also sets the working colours and the current name, not just the list.
    EXPECT_EQ(dialog.Choice(), (ColorChoice{0, 16777215, "Default", "Default\x02" "16777215\x02" "0"s}));
}

// With no matching row there is no selection, but edits still need a target, and the first preset
// takes them. The name is not changed by this: OK gives back Sepia although Day was the preset
// edited.
TEST(ColorsDialogTest, AnUnknownCurrentNameSelectsNoRowAndOkKeepsTheName) {
    DialogDriver driver;
    ColorsDialog dialog({255, 0, "Sepia", kDayAndNight});
    ASSERT_EQ(driver.Run(dialog, {[&] {
                                      EXPECT_EQ(dialog.ControlAs<ListBox>(r::kColorsPresetList)->Selection(), -1);
                                      EXPECT_EQ(Boxes(dialog), (ColorChannels{255, 0, 0}));
                                  },
                                  // A change goes to the first preset.
                                  driver.Tap(r::kColorsGreenSpin, Where::kRight), driver.Ok()}),
              platform::kIdOk);
    EXPECT_EQ(dialog.Choice().presetName, "Sepia");
    EXPECT_EQ(dialog.Choice().textColor, JoinColor({255, 1, 0}));
    // Just the colour that was changed reaches Day. Its text becomes red 255, green 1, while its
    // background stays 16777215 and does not take the given background 0.
    EXPECT_EQ(dialog.Choice().storedPresets,
              FormatColorPresets({{"Day", 16777215, JoinColor({255, 1, 0})}, {"Night", 0, 16777215}}));
}

// Delete and the spinner both change the dialog's working state before Cancel. The choice must
// still equal the one given, stored presets included, so those changes may reach it only through
// OK.
TEST(ColorsDialogTest, CancelReturnsNothing) {
    DialogDriver driver;
    const ColorChoice given{0, 16777215, "Day", kDayAndNight};
    ColorsDialog dialog(given);
    EXPECT_EQ(driver.Run(dialog, {driver.Menu({u"Delete"}), driver.Tap(r::kColorsRedSpin, Where::kLeft),
                                  driver.Menu({u"Cancel"})}),
              platform::kIdCancel);
    EXPECT_EQ(dialog.Choice(), given);
}

}  // namespace
}  // namespace quillo::testing
