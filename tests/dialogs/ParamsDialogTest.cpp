// The text and status parameter dialogs on the headless device: what each shows of the parameter
// list, what OK writes back, and that each leaves the other's names as they were.
#include <gtest/gtest.h>

#include "dialogs/StatusParamsDialog.h"
#include "dialogs/TextParamsDialog.h"
#include "platform/ui/ListBox.h"
#include "resources/ResourceIds.h"
#include "settings/Settings.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::ListBox;
using Where = DialogDriver::Where;

// The list is filled from default-constructed Settings, so a test names just the values it
// changes. Several checks lean on the defaults without setting them: Hyphenate, Justify, Smart,
// Pane and Progress are expected to start as "Yes".
ParameterList DefaultList() {
    ParameterList list;
    FillParameterList(Settings{}, list);
    return list;
}

// These two arrays say which dialog owns which name. Without() strips the dialog's own names from
// the lists before and after, so whatever remains must be equal. A name the dialog writes but that
// is absent from its array shows up there as a difference.
const char16_t* const kTextNames[] = {u"Hyphenate", u"Justify", u"Smart", u"Orientation", u"Code page", u"Margins"};
const char16_t* const kStatusNames[] = {u"Pane", u"Time", u"Pages", u"Battery", u"Progress"};

// The list without the given names.
ParameterList Without(ParameterList list, std::span<const char16_t* const> names) {
    // The list comes in by value, so erasing here leaves the caller's list whole and the same one
    // can be compared again.
    for (const char16_t* name : names) list.erase(name);
    return list;
}

TEST(TextParamsDialogTest, ShowsTheListAndOffersAllFourOrientationsAndTheCodePages) {
    // The three changed values differ from the defaults, so a dialog that ignored the list it was
    // given would fail the checks below.
    ParameterList list = DefaultList();
    list[u"Justify"] = u"No";
    list[u"Orientation"] = u"180°";
    list[u"Code page"] = u"KOI8R";
    DialogDriver driver;
    TextParamsDialog dialog(list);
    // The checks are passed to Run as a step, because the focus and the dump they read belong to
    // the dialog while it is open.
    driver.Run(dialog, {[&] {
                   EXPECT_TRUE(dialog.IsChecked(r::kTextHyphenate));
                   EXPECT_FALSE(dialog.IsChecked(r::kTextJustify));
                   EXPECT_TRUE(dialog.IsChecked(r::kTextSmart));
                   const auto* orientations = dialog.ControlAs<ListBox>(r::kTextOrientationList);
                   ASSERT_EQ(orientations->Count(), 4);
                   EXPECT_EQ(orientations->ControlText(0), u"0°");
                   EXPECT_EQ(orientations->ControlText(3), u"270°");
                   // The selection counts from zero: 0° is entry 0 and 270° is entry 3, which puts
                   // the given 180° at entry 2.
                   EXPECT_EQ(orientations->Selection(), 2);
                   const auto* codePages = dialog.ControlAs<ListBox>(r::kTextCodePageList);
                   ASSERT_EQ(codePages->Count(), 5);
                   EXPECT_EQ(codePages->ControlText(0), u"Auto");
                   EXPECT_EQ(codePages->SelectedText(), u"KOI8R");
                   EXPECT_EQ(driver.System().Input().Focus(), dialog.ControlById(r::kTextHyphenate));
                   const std::string dump = driver.Dump();
                   EXPECT_NE(dump.find("id=216 title=\"Text params\""), std::string::npos) << dump;
                   EXPECT_NE(dump.find("text=\"Hyphenate text\""), std::string::npos) << dump;
               }});
}

TEST(TextParamsDialogTest, OkWritesItsOwnNamesOnly) {
    struct Case {
        const char* what;
        std::u16string orientation;  // given
        std::u16string codePage;     // given
        std::vector<DialogDriver::Where> orientationTaps;
        std::vector<DialogDriver::Where> codePageTaps;
        std::u16string writtenOrientation;
        std::u16string writtenCodePage;
    };
    // Each tap moves one entry. From 0° one step right gives 90°, and from 270° three steps left
    // pass 180° and 90° to reach 0°. Auto lies just left of Win.
    const Case cases[] = {
        {"unchanged", u"0°", u"Win", {}, {}, u"0°", u"Win"},
        {"turned to 90", u"0°", u"Win", {Where::kRight}, {Where::kLeft}, u"90°", u"Auto"},
        {"turned back from 270", u"270°", u"ISO", {Where::kLeft, Where::kLeft, Where::kLeft}, {}, u"0°", u"ISO"},
        // An orientation none of the entries has selects none and is kept; an unknown code page
        // selects none and is written as UnknownCodePage.
        {"unknown values", u"45%", u"koi8r", {}, {}, u"45%", u"UnknownCodePage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParameterList given = DefaultList();
        given[u"Orientation"] = c.orientation;
        given[u"Code page"] = c.codePage;
        // "Percent" belongs to the status dialog, which would itself write it back as "Digits" or
        // "No". Finding it unchanged after OK shows that this dialog passes the name through.
        given[u"Pages"] = u"Percent";
        DialogDriver driver;
        TextParamsDialog dialog(given);
        std::vector<DialogDriver::Step> steps;
        for (Where where : c.orientationTaps) steps.push_back(driver.Tap(r::kTextOrientationSpin, where));
        for (Where where : c.codePageTaps) steps.push_back(driver.Tap(r::kTextCodePageSpin, where));
        // Hyphenate is tapped in every case, so OK has a change to write even when neither list is
        // touched: the default "Yes" becomes "No", while Justify and Smart stay "Yes".
        steps.push_back(driver.Tap(r::kTextHyphenate));
        steps.push_back(driver.Ok());
        ASSERT_EQ(driver.Run(dialog, steps), platform::kIdOk);
        // A copy that can be changed is needed for operator[], which adds an empty entry for a
        // missing name; that entry then fails its check. Such additions can't disturb the last
        // comparison, as the names read here are all in kTextNames.
        ParameterList result = dialog.Parameters();
        EXPECT_EQ(result[u"Hyphenate"], u"No");
        EXPECT_EQ(result[u"Justify"], u"Yes");
        EXPECT_EQ(result[u"Smart"], u"Yes");
        EXPECT_EQ(result[u"Orientation"], c.writtenOrientation);
        EXPECT_EQ(result[u"Code page"], c.writtenCodePage);
        EXPECT_EQ(Without(result, kTextNames), Without(given, kTextNames));
    }
}

TEST(StatusParamsDialogTest, ShowsAndWritesTheFiveBoxes) {
    struct Case {
        std::u16string pages;
        bool pagesChecked;
        std::u16string pagesWritten;  // after OK without touching "Show pages"
    };
    const Case cases[] = {
        {u"Digits", true, u"Digits"},
        // Only digits check the box, so a percent display turns into none.
        {u"Percent", false, u"No"},
        {u"No", false, u"No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.pages));
        ParameterList given = DefaultList();
        given[u"Pages"] = c.pages;
        given[u"Battery"] = u"No";
        given[u"Time"] = u"yes";  // only "Yes" itself checks a box
        // A text name with a value other than the default, so the comparison at the end can tell
        // "left alone" from "reset".
        given[u"Orientation"] = u"90°";
        DialogDriver driver;
        StatusParamsDialog dialog(given);
        // The checks have to come before the tap, since they expect Progress to be checked and the
        // tap unchecks it.
        ASSERT_EQ(driver.Run(dialog, {[&] {
                                          EXPECT_TRUE(dialog.IsChecked(r::kStatusPane));
                                          EXPECT_FALSE(dialog.IsChecked(r::kStatusTime));
                                          EXPECT_EQ(dialog.IsChecked(r::kStatusPages), c.pagesChecked);
                                          EXPECT_FALSE(dialog.IsChecked(r::kStatusBattery));
                                          EXPECT_TRUE(dialog.IsChecked(r::kStatusProgress));
                                          EXPECT_EQ(driver.System().Input().Focus(), dialog.ControlById(r::kStatusPane));
                                          const std::string dump = driver.Dump();
                                          EXPECT_NE(dump.find("id=219 title=\"Status params\""), std::string::npos);
                                      },
                                      driver.Tap(r::kStatusProgress), driver.Ok()}),
                  platform::kIdOk);
        ParameterList result = dialog.Parameters();
        EXPECT_EQ(result[u"Pane"], u"Yes");
        // This box was not tapped. The given "yes" showed as unchecked, and OK writes what the box
        // shows, so the value becomes "No".
        EXPECT_EQ(result[u"Time"], u"No");
        EXPECT_EQ(result[u"Pages"], c.pagesWritten);
        EXPECT_EQ(result[u"Battery"], u"No");
        EXPECT_EQ(result[u"Progress"], u"No");
        EXPECT_EQ(Without(result, kStatusNames), Without(given, kStatusNames));
    }
}

// The box starts unchecked for "Percent", so one tap checks it. A checked box is written as
// "Digits", whatever the list held before.
TEST(StatusParamsDialogTest, CheckingShowPagesWritesDigits) {
    ParameterList given = DefaultList();
    given[u"Pages"] = u"Percent";
    DialogDriver driver;
    StatusParamsDialog dialog(given);
    ASSERT_EQ(driver.Run(dialog, {driver.Tap(r::kStatusPages), driver.Ok()}), platform::kIdOk);
    EXPECT_EQ(dialog.Parameters().at(u"Pages"), u"Digits");
}

// Both ways out are covered, the Cancel menu item and the back key. Controls are tapped first so
// that there is something to discard; without the taps an unchanged list would prove nothing. Each
// dialog has its own driver, gone before the next block begins.
TEST(ParamsDialogsTest, CancelReturnsTheListAsItWasGiven) {
    const ParameterList given = DefaultList();
    {
        DialogDriver driver;
        TextParamsDialog dialog(given);
        EXPECT_EQ(driver.Run(dialog, {driver.Tap(r::kTextJustify), driver.Tap(r::kTextOrientationSpin, Where::kRight),
                                      driver.Menu({u"Cancel"})}),
                  platform::kIdCancel);
        EXPECT_EQ(dialog.Parameters(), given);
    }
    {
        DialogDriver driver;
        StatusParamsDialog dialog(given);
        EXPECT_EQ(driver.Run(dialog, {driver.Tap(r::kStatusPane), driver.Press(platform::kKeyBack)}),
                  platform::kIdCancel);
        EXPECT_EQ(dialog.Parameters(), given);
    }
}

}  // namespace
}  // namespace quillo::testing
