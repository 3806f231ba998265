// The words made from the screen's description: controls with their labels, kinds and values,
// dialogs, menu items, message boxes and the status bar.
#include <gtest/gtest.h>

#include "platform/system/Unicode.h"
#include "platform/ui/FileIcons.h"
#include "voicing/InterfaceWords.h"
#include "voicing/StatusWords.h"

namespace quillo {
namespace {

using platform::ControlModel;
using platform::MenuItemModel;

// Sets only the kind, text and value; the other fields keep the defaults of ControlModel, which
// the expected words rely on: a plain control is enabled, so "unavailable" appears only after
// Disabled(). The value may stay empty, as for the lists below, whose selected entry is passed as
// the text.
ControlModel Make(std::string kind, std::u16string text, std::u16string value = {}) {
    ControlModel c;
    c.kind = std::move(kind);
    c.text = std::move(text);
    c.value = std::move(value);
    return c;
}

// Takes its control by value and returns the changed copy, as Checked and Disabled do, so the
// helpers nest: Disabled(Spun(Make(...))) is one control with both changes.
ControlModel Spun(ControlModel c) {
    c.hasSpinner = true;
    return c;
}

ControlModel Checked(ControlModel c, bool checked) {
    c.checked = checked;
    return c;
}

ControlModel Disabled(ControlModel c) {
    c.enabled = false;
    return c;
}

// Selection 0 makes the row count as chosen; with -1 the words would be "nothing chosen". The icon
// alone decides the word before the name ("folder", "book" or "file"), and -1 gives no such word.
ControlModel Row(std::u16string value, int icon) {
    ControlModel c = Make("listview", u"", std::move(value));
    c.selection = 0;
    c.valueIcon = icon;
    return c;
}

// Lets the expected words be plain literals and keeps them readable when a comparison fails.
std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

TEST(InterfaceWords, AControlIsToldByItsLabelKindAndValue) {
    struct Case {
        const char* what;
        std::vector<ControlModel> controls;  // the last one is told
        const char* words;
    };
    // The order of the controls matters, since a label belongs to the control that follows it. In
    // the "Size" case the list stands between the label and the edit, so the edit is told without
    // a label, as "edit, x".
    const Case cases[] = {
        {"an edit with an up-down is a spin box, labelled by the label before it",
         {Make("label", u"Volume"), Spun(Make("edit", u"10", u"10"))}, "Volume, spin box, 10"},
        {"the up-down between the label and the next control is passed over",
         {Make("label", u"Rate"), Spun(Make("edit", u"0", u"0")), Make("updown", u"", u"0"), Make("label", u"Pitch"),
          Spun(Make("edit", u"-3", u"-3"))},
         "Pitch, spin box, -3"},
        {"a check box is labelled by its own text",
         {Make("label", u"Voice"), Checked(Make("checkbox", u"Bold"), true)}, "Bold, check box, checked"},
        {"an unchecked box", {Checked(Make("checkbox", u"Italic"), false)}, "Italic, check box, not checked"},
        {"a list tells its selected entry", {Make("label", u"Font"), Make("list", u"DejaVu Sans")},
         "Font, list, DejaVu Sans"},
        {"an empty edit is blank", {Make("label", u"Page number"), Make("edit", u"", u"")}, "Page number, edit, blank"},
        {"another control between them is not a label's", {Make("label", u"Size"), Make("list", u"12"), Make("edit", u"x", u"x")},
         "edit, x"},
        {"an empty label is passed over", {Make("label", u"Find"), Make("label", u""), Make("edit", u"w", u"w")},
         "Find, edit, w"},
        {"a disabled control says so", {Make("label", u"Rate"), Disabled(Spun(Make("edit", u"0", u"0")))},
         "Rate, spin box, 0, unavailable"},
        {"a folder row of the browser", {Row(u"sub", platform::kFolderIcon)}, "list, folder sub"},
        {"a text book row", {Row(u"a.txt", platform::kTextFileIcon)}, "list, book a.txt"},
        {"an FB2 book row", {Row(u"b.fb2", platform::kFictionBookIcon)}, "list, book b.fb2"},
        {"another file", {Row(u"c.pdf", platform::kDocumentIcon)}, "list, file c.pdf"},
        {"a row without an icon", {Row(u"7", -1)}, "list, 7"},
    };
    // Each case needs at least one control: with none, size() - 1 would wrap round to a huge
    // index.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(ControlWords(c.controls, c.controls.size() - 1)), c.words) << c.what;
    }
    // Index 0 is already past the end of an empty list, and the result is empty words.
    EXPECT_EQ(ControlWords({}, 0), u"") << "no control, no words";
}

TEST(InterfaceWords, AChangedValueIsToldAlone) {
    EXPECT_EQ(ValueWords(Spun(Make("edit", u"7", u"7"))), u"7");
    EXPECT_EQ(ValueWords(Checked(Make("checkbox", u"Bold"), false)), u"not checked");
    EXPECT_EQ(ValueWords(Row(u"sub", platform::kFolderIcon)), u"folder sub");
    // The selection decides here, so it is set back to -1 after Row() has made it 0.
    ControlModel none = Row(u"", -1);
    none.selection = -1;
    EXPECT_EQ(ValueWords(none), u"nothing chosen");
}

TEST(InterfaceWords, ADialogSaysItsCaptionThenItsFocusedControl) {
    platform::WindowModel dialog;
    dialog.title = u"Voice settings";
    dialog.controls = {Checked(Make("checkbox", u"Enable Text-To-Speech"), true), Make("label", u"Volume"),
                       Spun(Make("edit", u"10", u"10"))};
    // Index 2 is the edit, so its label comes from index 1, and the check box at index 0 is left
    // out of the words although it comes first.
    dialog.controls[2].focus = true;
    EXPECT_EQ(Utf8(DialogWords(dialog)), "Voice settings. Volume, spin box, 10");
    platform::WindowModel about;
    about.title = u"About Quillo";
    // The icon and the empty label add nothing, not even a separator. "Quillo 0.2.0" gets a full
    // stop to part it from the next label, while "A book reader." keeps the one it has.
    about.controls = {Make("icon", u""), Make("label", u"Quillo 0.2.0"), Make("label", u""),
                      Make("label", u"A book reader.")};
    EXPECT_EQ(Utf8(DialogWords(about)), "About Quillo. Quillo 0.2.0. A book reader.")
        << "without a focused control, the labels say what the dialog shows";
}

MenuItemModel Item(std::string kind, std::u16string text, bool selected = false) {
    MenuItemModel m;
    m.kind = std::move(kind);
    m.text = std::move(text);
    m.selected = selected;
    return m;
}

TEST(InterfaceWords, AMenuItemIsToldWithItsPlaceAmongTheItems) {
    struct Case {
        const char* what;
        std::vector<MenuItemModel> items;
        const char* words;
    };
    // Six entries with one separator make five items, and the selected "Find" is the second: "2 of
    // 5". The kind "popup" is said as "submenu", while a plain "item" has no word for its kind.
    std::vector<MenuItemModel> book = {Item("popup", u"Bookmarks"), Item("popup", u"Find", true), Item("separator", u""),
                                       Item("item", u"Mark"), Item("item", u"Go to page"), Item("item", u"Unmark")};
    std::vector<MenuItemModel> checked = {Item("item", u"Full-screen", true)};
    checked[0].checked = true;
    std::vector<MenuItemModel> grey = {Item("item", u"Next"), Item("item", u"Previous", true)};
    grey[1].enabled = false;
    const Case cases[] = {
        {"a pop-up, separators not counted", book, "Find, submenu, 2 of 5"},
        {"a checked item", checked, "Full-screen, checked, 1 of 1"},
        {"a grey item", grey, "Previous, unavailable, 2 of 2"},
        {"nothing selected", {Item("item", u"Speak")}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8(MenuItemWords(c.items)), c.words) << c.what;
}

TEST(InterfaceWords, AMessageBoxSaysItsCaptionTextAndButtons) {
    platform::MessageBoxModel box;
    // The text ends in "!", so no full stop is added before the buttons; "Text not found" below
    // does get one. The empty caption is left out together with its separator.
    box.text = u"ERROR: can't open file!";
    box.buttons = {u"OK"};
    EXPECT_EQ(Utf8(MessageBoxWords(box)), "ERROR: can't open file! OK button");
    box.caption = u"Delete";
    box.text = u"Delete a.txt?";
    box.buttons = {u"Yes", u"No"};
    EXPECT_EQ(Utf8(MessageBoxWords(box)), "Delete. Delete a.txt? Yes, No buttons");
    // The index counts from 0, so 1 is "No". The value 2 below is one past the last of the two
    // buttons and gives empty words.
    box.focusedButton = 1;
    EXPECT_EQ(Utf8(FocusedButtonWords(box)), "No button");
    box.focusedButton = 2;
    EXPECT_EQ(Utf8(FocusedButtonWords(box)), "") << "no such button";
    box.text = u"Text not found";
    box.caption = u"";
    // The same box is used throughout, so the caption and buttons of the question before must be
    // replaced here. A single button is followed by "button", several by "buttons".
    box.buttons = {u"OK"};
    EXPECT_EQ(Utf8(MessageBoxWords(box)), "Text not found. OK button");
}

TEST(StatusWords, TheStatusBarIsToldWhateverItShows) {
    StatusInfo info;
    info.showBattery = false;  // the bar's own choices do not change what is said
    info.pagesMode = 0;
    info.showTime = false;
    // Counted from 0, so 2 is told as page 3.
    info.pageIndex = 2;
    info.pageCount = 40;
    // The percentage is taken at the end of the page: (2000 + 1000) of 40000 is 7.5, told as 7
    // with the fraction dropped. The start of the page alone would give 5.
    info.pageStart = 2000;
    info.pageLength = 1000;
    info.bookSize = 40000;
    info.hour = 9;
    info.minute = 5;
    info.batteryPercent = 87;
    EXPECT_EQ(Utf8(StatusWords(info)), "Page 3 of 40, 7 percent, 09:05, battery 87 percent");
    EXPECT_EQ(Utf8(PageWords(info)), "Page 3 of 40");
    // 255 stands for an unknown charge, and the battery part is then left out with its comma.
    info.batteryPercent = 255;
    EXPECT_EQ(Utf8(StatusWords(info)), "Page 3 of 40, 7 percent, 09:05") << "an unknown battery is not told";
    // A default StatusInfo has no book and no known battery, so only the time set here follows "No
    // book open".
    StatusInfo none;
    none.hour = 23;
    none.minute = 59;
    EXPECT_EQ(Utf8(StatusWords(none)), "No book open, 23:59");
}

}  // namespace
}  // namespace quillo
