// The Settings commands of the reader, Font, Colors, Text and Status, used as a user would: the
// menu opens the dialog, the user changes it and presses Ok (or cancels), and the page shows the
// result at once. What the dialogs change is kept in quillo.cfg at exit and comes back at the next
// start.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/ColorPreset.h"
#include "layout/Justification.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Preview.h"
#include "resources/ResourceIds.h"
#include "settings/SettingsCodecs.h"
#include "tests/app/ReaderTestSupport.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "text/CodePage.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using namespace std::string_literals;
using platform::kKeySoftLeft;

// The longest line of the page, in characters.
std::size_t LongestLine(const Page& page) {
    // A page without lines gives 0. The count is of text elements, not pixels, so a larger font in
    // the same width makes it smaller, which is what the font test compares.
    std::size_t longest = 0;
    for (const LayoutLine& line : page.layout.lines) longest = std::max(longest, line.text.size());
    return longest;
}

// Fixture for tests that run the whole reader. A test writes the configuration with OpenAtStart,
// then hands Run a list of steps. Steps are functions carried out later, one after another, so
// values that one step stores for the next live in variables of the test itself.
class SettingsCommands : public ReaderTest {
protected:
    // Call this before Run, as the configuration is read at the start. The extra lines come in by
    // value, so adding the File line changes a copy. Calling it again between two runs replaces
    // the settings that the first run left.
    void OpenAtStart(const std::string& sample, std::vector<std::string> more = {}) {
        book_ = CopySample(sample);
        more.push_back("File=" + book_);
        WriteConfig(more);
    }
    // Returns a step instead of tapping at once, because the control exists only when its dialog
    // has been opened by an earlier step. The id and side are captured by value, since the step
    // runs after this call has returned.
    Step Tap(int id, TapSide side = TapSide::kMiddle) {
        return [this, id, side] { TapControl(System(), device_, id, side); };
    }
    Step Ok() { return Press(kKeySoftLeft); }
    // This refers to the settings of the running reader, so it follows each change. A test that
    // needs the earlier values has to copy them, as the cancel test does.
    const Settings& Current() { return Window().View().settings; }
    // Gives null when the active window is not a dialog, for example when the page has the focus.
    // Use it in a step that comes after the one opening the dialog.
    platform::Dialog* ActiveDialog() { return dynamic_cast<platform::Dialog*>(System().Input().ActiveWindow()); }

    std::string book_;
};

// The size goes from -13 to -16 in two steps of the spin, and the sign marks a character height:
// CharHeight reports 13, then 16. With larger letters both the longest line and the length of the
// page must shrink, while the page still starts at 0. The second visit changes size and weight and
// is cancelled, so -16 and 400 must remain, not the -13 of the configuration.
TEST_F(SettingsCommands, ALargerFontReflowsTheSamePageAndCancelKeepsTheFont) {
    OpenAtStart("russian-cp1251.txt", {"Font=-13,0,0,0,0,DejaVu Sans"});
    std::size_t longestBefore = 0;
    std::int32_t lengthBefore = 0;
    Run({[&] {
             longestBefore = LongestLine(Window().View().page);
             lengthBefore = Window().View().page.pageLength;
             EXPECT_EQ(Window().View().fonts.textFont.CharHeight(), 13);
         },
         Menu({u"Settings", u"Font"}),
         [&] { EXPECT_EQ(ActiveDialog()->TemplateId(), r::kFontDialog); },
         Tap(r::kFontSizeSpin, TapSide::kRight), Tap(r::kFontSizeSpin, TapSide::kRight), Ok(),
         [&] {
             // Once OK has closed the dialog the reader window must be active again, or the menu
             // step that follows would not reach it.
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_EQ(Current().textFont.height, -16);
             EXPECT_EQ(Window().View().fonts.textFont.CharHeight(), 16);
             EXPECT_EQ(Window().View().page.pageStart, 0);
             EXPECT_LT(LongestLine(Window().View().page), longestBefore);
             EXPECT_LT(Window().View().page.pageLength, lengthBefore);
         },
         Menu({u"Settings", u"Font"}), Tap(r::kFontSizeSpin, TapSide::kRight), Tap(r::kFontBold),
         Menu({u"Cancel"}),
         [&] {
             EXPECT_EQ(Current().textFont.height, -16);
             EXPECT_EQ(Current().textFont.weight, 400);
             EXPECT_EQ(Window().View().fonts.textFont.CharHeight(), 16);
         }});
}

TEST_F(SettingsCommands, ANightPresetPaintsWhiteOnBlackAndTheDayPresetBringsItBack) {
    // Each preset is a name, the background and the text colour, split by \x02, with \x01 between
    // presets. Day is therefore black on 16777215, which is 0xFFFFFF, white. The literal is broken
    // up after the escapes because a hex escape takes in every hex digit that follows, so "\x02"
    // and "16777215" written together would be read as one character.
    const std::string presets = "Day\x02" "16777215\x02" "0\x01" "Night\x02" "0\x02" "16777215"s;
    OpenAtStart("english.txt", {"ColorPresets=" + presets, "ColorPreset=Day"});
    // A pixel of the page's margin, where only the background shows.
    const auto margin = [&] {
        const platform::Rect r = Window().ScreenRect();
        // The mask keeps the three colour bytes and drops the top one. Black and white read the
        // same in whichever order those bytes are stored.
        return device_.Screen().Pixel(r.left + 1, r.top + 1) & 0xFFFFFF;
    };
    Run({[&] { EXPECT_EQ(margin(), 0xFFFFFFu); },
         Menu({u"Settings", u"Colors"}), Tap(r::kColorsPresetSpin, TapSide::kRight), Ok(),
         [&] {
             EXPECT_EQ(Current().textColor, 16777215u);
             EXPECT_EQ(Current().backColor, 0u);
             EXPECT_EQ(Current().colorPreset, "Night");
             // Choosing a preset changes the two colours and the name of the current preset; the
             // stored list itself has to stay as it was.
             EXPECT_EQ(Current().colorPresets, presets);
             EXPECT_EQ(margin(), 0u);
         },
         Menu({u"Settings", u"Colors"}), Tap(r::kColorsPresetSpin, TapSide::kLeft), Ok(),
         [&] {
             EXPECT_EQ(Current().textColor, 0u);
             EXPECT_EQ(Current().backColor, 16777215u);
             EXPECT_EQ(Current().colorPreset, "Day");
             EXPECT_EQ(margin(), 0xFFFFFFu);
         }});
}

TEST_F(SettingsCommands, NinetyDegreesTurnsThePageAndTheStatusBarAndHyphenationGoesOff) {
    OpenAtStart("russian-cp1251.txt");
    // Taken in the first step, while the page is still upright, and compared after the turn.
    std::int32_t uprightWidth = 0;
    Run({[&] { uprightWidth = Window().Geometry().lineWidth; },
         Menu({u"Settings", u"Text"}), Tap(r::kTextOrientationSpin, TapSide::kRight), Tap(r::kTextHyphenate), Ok(),
         [&] {
             // Orientation counts quarter turns, and escapement is in tenths of a degree, so one
             // step to the right gives 1 and 900. Justify was not tapped and must survive an OK
             // that writes the other text settings.
             EXPECT_EQ(Current().orientation, 1);
             EXPECT_FALSE(Current().hyphenate);
             EXPECT_TRUE(Current().justify);
             EXPECT_EQ(Window().View().fonts.textFont.Escapement(), 900);
             EXPECT_EQ(Window().View().fonts.statusFont.Escapement(), 900);
             // Turned on the tall screen, the lines run along its height.
             EXPECT_GT(Window().Geometry().lineWidth, uprightWidth);
             EXPECT_EQ(Window().View().page.pageStart, 0);
         }});
}

TEST_F(SettingsCommands, HidingTheClockTakesTheTimeOffTheStatusBar) {
    OpenAtStart("english.txt");
    // The clock has to be seen first. Without this step the later check would also pass if the
    // time had not been on the bar at all.
    Run({[&] { EXPECT_NE(Window().CurrentStatusText().find(u"00:00"), std::u16string::npos); },
         Menu({u"Settings", u"Status"}), Tap(r::kStatusTime), Ok(),
         [&] {
             EXPECT_FALSE(Current().showTime);
             EXPECT_EQ(Window().CurrentStatusText().find(u"00:00"), std::u16string::npos);
         }});
}

TEST_F(SettingsCommands, AutoWithABookOpenAndAFixedCodePageDetectsAtOnce) {
    // The same book read with its own code page, for comparison.
    OpenAtStart("russian-koi8r.txt", {"CodePage=KOI8R"});
    // Filled by the first run and used in the second. It is a copy of the text, so it outlasts the
    // window it was read from.
    NarrowString rightText;
    Run({[&] { rightText = Window().View().page.layout.lines.at(0).text; }});

    // The same book is now started with a code page that doesn't fit it. The first step confirms
    // that its text comes out different, so the equality at the end can only come from the
    // detection.
    OpenAtStart("russian-koi8r.txt", {"CodePage=Win"});
    Run({[&] { EXPECT_NE(Window().View().page.layout.lines.at(0).text, rightText); },
         Menu({u"Settings", u"Text"}), Tap(r::kTextCodePageSpin, TapSide::kLeft),
         [&] {
             EXPECT_EQ(ActiveDialog()->ControlAs<platform::ListBox>(r::kTextCodePageList)->SelectedText(), u"Auto");
         },
         Ok(),
         [&] {
             // The setting stays Auto; the detected code page is kept with the book. Saving KOI8R
             // as the setting would fix it for other books as well.
             EXPECT_EQ(Current().codePage, kAuto);
             EXPECT_EQ(SourceCodePage(Window().View().bookState.book), kKoi8r);
             EXPECT_EQ(Window().View().page.layout.lines.at(0).text, rightText);
         }});
}

TEST_F(SettingsCommands, CancelInEveryDialogLeavesEverySettingAndStillLaysThePageOut) {
    OpenAtStart("russian-cp1251.txt");
    struct Case {
        const char16_t* item;
        int control;
    };
    const Case cases[] = {
        {u"Font", r::kFontBold},
        {u"Colors", r::kColorsRedSpin},
        {u"Text", r::kTextJustify},
        {u"Status", r::kStatusPane},
    };
    // All four dialogs go through one run of the reader, so a setting that leaked from one
    // cancelled dialog would still be there for the next.
    std::vector<Step> steps;
    Settings before;
    int paints = 0;
    for (const Case& c : cases) {
        // The settings and the paint count are taken when this step runs, just before the dialog
        // opens. Taking them while the list of steps is built would be too early, as the reader
        // has not started then.
        steps.push_back([&] {
            before = Current();
            paints = Window().View().fullPaints;
        });
        steps.push_back(Menu({u"Settings", c.item}));
        steps.push_back(Tap(c.control));
        steps.push_back(Press(platform::kKeyBack));
        // The steps run after the loop has ended, so c is copied into this one, while before and
        // paints are reached by reference to see what the first step of the same round stored.
        steps.push_back([&, c] {
            EXPECT_EQ(System().Input().ActiveWindow(), &Window()) << platform::ToUtf8(c.item);
            EXPECT_EQ(Current(), before) << platform::ToUtf8(c.item);
            // The paint when the reader got the focus back, and the new layout's.
            EXPECT_GE(Window().View().fullPaints - paints, 2) << platform::ToUtf8(c.item);
        });
    }
    Run(steps);
}

// The margins in Settings > Text: the field shows the pixels the page has (automatic ones follow
// the screen: 14 on 480×640), OK without a change keeps them automatic, a number typed becomes the
// margins at once and at the next start, and an emptied field makes them automatic again.
TEST_F(SettingsCommands, MarginsRoundTripThroughTheTextDialog) {
    OpenAtStart("english.txt");
    // Three backspaces are one more than the two digits of "14" or "40", and the extra one meets
    // an empty field. The lambda builds new steps at each call because both runs need them.
    const auto clearMargins = [&] {
        return std::vector<Step>{Tap(r::kTextMargins), Press(platform::kKeyBackspace), Press(platform::kKeyBackspace),
                                 Press(platform::kKeyBackspace)};
    };
    std::int32_t automaticWidth = 0;
    std::vector<Step> steps = {
        [&] {
            // The setting holds the automatic marker, while the geometry already uses the resolved
            // 14 pixels. The 3 added to it stays the same when the margin becomes 40.
            EXPECT_EQ(Current().margins, kAutomaticMargins);
            EXPECT_EQ(Window().Geometry().textRect.left, 3 + 14);
            automaticWidth = Window().Geometry().lineWidth;
        },
        Menu({u"Settings", u"Text"}),
        [&] { EXPECT_EQ(ActiveDialog()->ControlText(r::kTextMargins), u"14"); },
        Ok(),
        [&] { EXPECT_EQ(Current().margins, kAutomaticMargins); },
        Menu({u"Settings", u"Text"}),
    };
    for (Step& step : clearMargins()) steps.push_back(step);
    steps.push_back([&] { device_.PushText(u"40"); });
    steps.push_back(Ok());
    steps.push_back([&] {
        EXPECT_EQ(Current().margins, 40);
        EXPECT_EQ(Window().Geometry().textRect.left, 3 + 40);
        // The margin counts on both sides: going from 14 to 40 takes 2 * 26 = 52 pixels off the
        // line.
        EXPECT_EQ(Window().Geometry().lineWidth, automaticWidth - 2 * (40 - 14));
        // The page is laid out again in the narrower text area.
        EXPECT_LE(CharacterX(Window().View().page.layout.lines[4], Window().View().fonts.widths, 999),
                  Window().Geometry().lineWidth);
    });
    steps.push_back(Menu({u"Exit"}));
    // The configuration is read after the Exit step has ended the run, because the settings are
    // written at exit. Looking for the line together with its \r\n keeps a longer number such as
    // 400 from matching.
    ASSERT_EQ(Run(steps), platform::kIdOk);
    EXPECT_NE(ConfigText().find("Margins=40\r\n"), std::string::npos) << ConfigText();

    // This run starts from the configuration the first one wrote. Calling OpenAtStart here would
    // replace it, and the 40 in the field would no longer show that the margin was kept.
    steps = {Menu({u"Settings", u"Text"}), [&] { EXPECT_EQ(ActiveDialog()->ControlText(r::kTextMargins), u"40"); }};
    for (Step& step : clearMargins()) steps.push_back(step);
    steps.push_back(Ok());
    steps.push_back([&] {
        EXPECT_EQ(Current().margins, kAutomaticMargins);
        // The width measured in the first run, before any change, must come back exactly: emptying
        // the field restores the automatic margin.
        EXPECT_EQ(Window().Geometry().lineWidth, automaticWidth);
    });
    steps.push_back(Menu({u"Exit"}));
    ASSERT_EQ(Run(steps), platform::kIdOk);
    EXPECT_NE(ConfigText().find("Margins=Auto\r\n"), std::string::npos) << ConfigText();
}

TEST_F(SettingsCommands, WhatTheDialogsChangedIsKeptAtExitAndBackAtTheNextStart) {
    OpenAtStart("russian-cp1251.txt", {"Font=-13,0,0,0,0,DejaVu Sans"});
    // The colour part needs two OKs, one for the dialog that asks for the new name and one for the
    // colours. The "=" in "Night=dark" is there on purpose: the configuration line becomes
    // "ColorPreset=Night=dark", which must be split at its first "=" to come back whole.
    std::vector<Step> steps = {
        // Font: 12 points, bold.
        Menu({u"Settings", u"Font"}), Tap(r::kFontSizeSpin, TapSide::kRight), Tap(r::kFontSizeSpin, TapSide::kRight),
        Tap(r::kFontBold), Ok(),
        // Colours: a new preset "Night=dark" made white on black, each value one step round its
        // end (the text 0 down to 255, the background 255 up to 0).
        Menu({u"Settings", u"Colors"}), Menu({u"New"}), [&] { device_.PushText(u"Night=dark"); }, Ok(),
        Tap(r::kColorsRedSpin, TapSide::kLeft), Tap(r::kColorsGreenSpin, TapSide::kLeft),
        Tap(r::kColorsBlueSpin, TapSide::kLeft), Tap(r::kColorsWhichSpin, TapSide::kRight),
        Tap(r::kColorsRedSpin, TapSide::kRight), Tap(r::kColorsGreenSpin, TapSide::kRight),
        Tap(r::kColorsBlueSpin, TapSide::kRight), Ok(),
        // Text: 90 degrees, no hyphenation.
        Menu({u"Settings", u"Text"}), Tap(r::kTextOrientationSpin, TapSide::kRight), Tap(r::kTextHyphenate), Ok(),
        // Status: no clock.
        Menu({u"Settings", u"Status"}), Tap(r::kStatusTime), Ok(),
        Menu({u"Exit"}),
    };
    ASSERT_EQ(Run(steps), platform::kIdOk);
    const std::string config = ConfigText();
    // The new preset goes before the four a new configuration comes with.
    const std::string presets = "Night=dark\x02" "0\x02" "16777215\x01"s + kStandardColorPresets;
    // In the font line just the height and the bold flag differ from the line the test began with.
    // The turn to 90 degrees is not part of it; it is saved as TextOrientation=1.
    for (const std::string& line : {"Font=-16,0,1,0,0,DejaVu Sans"s, "TextColor=16777215"s, "BackColor=0"s,
                                    "ColorPreset=Night=dark"s, "ColorPresets=" + presets, "TextOrientation=1"s,
                                    "TextParams=0110"s, "StatusParams=11011"s}) {
        EXPECT_NE(config.find(line + "\r\n"), std::string::npos) << line << "\n" << config;
    }

    // The second start tests the reading side with the file the first run left. The saved bold
    // flag 1 returns as weight 700, and the orientation is applied to the fonts without any dialog
    // being opened.
    Run({[&] {
             const Settings& s = Current();
             EXPECT_EQ(s.textFont.height, -16);
             EXPECT_EQ(s.textFont.weight, 700);
             EXPECT_EQ(s.textColor, 16777215u);
             EXPECT_EQ(s.backColor, 0u);
             EXPECT_EQ(s.colorPreset, "Night=dark");
             EXPECT_EQ(s.colorPresets, presets);
             EXPECT_EQ(s.orientation, 1);
             EXPECT_FALSE(s.hyphenate);
             EXPECT_FALSE(s.showTime);
             EXPECT_EQ(Window().View().fonts.textFont.Escapement(), 900);
         },
         // The dialogs open with what was chosen; the font dialog sees the font unturned.
         Menu({u"Settings", u"Font"}),
         [&] {
             platform::Dialog* dialog = ActiveDialog();
             EXPECT_EQ(dialog->ControlAs<platform::ListBox>(r::kFontSizeList)->SelectedText(), u"12");
             EXPECT_TRUE(dialog->IsChecked(r::kFontBold));
             // The page's own font has escapement 900 at this moment, yet the preview must show 0,
             // so the dialog can't simply be given the font the page is drawn with.
             EXPECT_EQ(dialog->ControlAs<platform::Preview>(r::kFontPreview)->GetFont().Escapement(), 0);
         },
         Press(platform::kKeyBack), Menu({u"Settings", u"Colors"}),
         [&] {
             platform::Dialog* dialog = ActiveDialog();
             EXPECT_EQ(dialog->ControlAs<platform::ListBox>(r::kColorsPresetList)->SelectedText(), u"Night=dark");
             // The dialog opens on the text colour, which is white, so red is 255; the background
             // would give 0.
             EXPECT_EQ(dialog->ControlNumber(r::kColorsRed), 255);
         },
         Press(platform::kKeyBack), Menu({u"Settings", u"Text"}),
         [&] {
             platform::Dialog* dialog = ActiveDialog();
             EXPECT_EQ(dialog->ControlAs<platform::ListBox>(r::kTextOrientationList)->SelectedText(), u"90°");
             EXPECT_FALSE(dialog->IsChecked(r::kTextHyphenate));
         },
         Press(platform::kKeyBack), Menu({u"Settings", u"Status"}),
         [&] { EXPECT_FALSE(ActiveDialog()->IsChecked(r::kStatusTime)); }, Press(platform::kKeyBack)});
}

}  // namespace
}  // namespace quillo::testing
