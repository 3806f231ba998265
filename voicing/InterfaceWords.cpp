/*
 * Turns the window system's models of controls, dialogs, menus and message boxes into text to be
 * spoken. The functions keep no state: each builds its string from the model it is given, and Add
 * and AddSentence do the joining. DialogWords relies on ControlWords, which puts label, kind and
 * value in that order. Empty parts are dropped on joining, so absent text leaves no stray comma or
 * full stop.
 */
#include "voicing/InterfaceWords.h"

#include <string_view>

#include "platform/ui/FileIcons.h"

namespace quillo {

namespace {

using platform::ControlModel;

// What each kind of control is called aloud. An edit stepped by an up-down is a spin box.
struct KindName {
    std::string_view kind;
    std::u16string_view name;
    std::u16string_view withSpinner;
};

constexpr KindName kKindNames[] = {
    {"checkbox", u"check box", u"check box"},
    {"edit", u"edit", u"spin box"},
    {"list", u"list", u"list"},
    {"listview", u"list", u"list"},
    {"updown", u"spin button", u"spin button"},
    {"preview", u"preview", u"preview"},
    {"label", u"text", u"text"},
    {"icon", u"picture", u"picture"},
};

// What the row of a list view is, by its icon: a folder, a book the reader reads, another file.
struct IconName {
    int icon;
    std::u16string_view name;
};

constexpr IconName kIconNames[] = {
    {platform::kFolderIcon, u"folder"},
    {platform::kDocumentIcon, u"file"},
    {platform::kTextFileIcon, u"book"},
    {platform::kMarkupIcon, u"book"},
    {platform::kFictionBookIcon, u"book"},
};

// The first matching table entry names the kind; an unlisted kind is called "control", so it is
// still announced.
std::u16string_view KindWords(const ControlModel& control) {
    for (const KindName& name : kKindNames) {
        if (name.kind == control.kind) return control.hasSpinner ? name.withSpinner : name.name;
    }
    return u"control";
}

bool IsLabel(const ControlModel& control) { return control.kind == "label"; }

// Walks backwards from the control, passing over up-downs and empty labels, and stops at any other
// kind, so no label is borrowed from an earlier field. In the order label "Volume", up-down, edit,
// the edit gets "Volume"; in the order label, edit, up-down, the up-down gets none, because the
// edit ends the search.
std::u16string LabelOf(const std::vector<ControlModel>& controls, std::size_t index) {
    const ControlModel& control = controls[index];
    if (control.kind == "checkbox") return control.text;
    for (std::size_t i = index; i-- > 0;) {
        const ControlModel& before = controls[i];
        if (IsLabel(before)) {
            if (!before.text.empty()) return before.text;
            continue;
        }
        if (before.kind != "updown") break;
    }
    return {};
}

// Appends a part, parts separated by a comma and a space.
void Add(std::u16string& words, std::u16string_view part) {
    if (part.empty()) return;
    if (!words.empty()) words += u", ";
    words += part;
}

// Appends a sentence: the parts before end with a full stop unless they end with a mark already.
void AddSentence(std::u16string& words, std::u16string_view sentence) {
    if (sentence.empty()) return;
    if (!words.empty()) {
        const char16_t last = words.back();
        if (last != u'.' && last != u'!' && last != u'?' && last != u':') words += u'.';
        words += u' ';
    }
    words += sentence;
}

std::u16string Number(std::size_t n) {
    const std::string digits = std::to_string(n);
    // Decimal digits are ASCII, so widening each char to a char16_t gives the same number in
    // UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// The field that is read depends on the kind: an edit or up-down tells its value, a list its text.
// An empty one is told as "blank" or "nothing chosen" rather than passed over. A disabled edit
// holding 10 gives "10, unavailable".
std::u16string ValueWords(const ControlModel& control) {
    std::u16string words;
    if (control.kind == "checkbox") {
        words = control.checked ? u"checked" : u"not checked";
    } else if (control.kind == "edit" || control.kind == "updown") {
        words = control.value.empty() ? u"blank" : control.value;
    } else if (control.kind == "list") {
        words = control.text.empty() ? u"nothing chosen" : control.text;
    } else if (control.kind == "listview") {
        if (control.selection < 0) {
            words = u"nothing chosen";
        } else {
            // An icon missing from the table leaves words empty, so the row is told by its value
            // alone; with the folder icon, "sub" becomes "folder sub".
            for (const IconName& icon : kIconNames) {
                if (icon.icon == control.valueIcon) words = std::u16string(icon.name) + u" ";
            }
            words += control.value;
        }
    } else {
        words = control.text;
    }
    if (!control.enabled) Add(words, u"unavailable");
    return words;
}

std::u16string ControlWords(const std::vector<ControlModel>& controls, std::size_t index) {
    if (index >= controls.size()) return {};
    const ControlModel& control = controls[index];
    std::u16string words;
    Add(words, LabelOf(controls, index));
    Add(words, KindWords(control));
    Add(words, ValueWords(control));
    return words;
}

std::size_t FocusedControl(const std::vector<ControlModel>& controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].focus) return i;
    }
    return controls.size();
}

std::u16string DialogWords(const platform::WindowModel& dialog) {
    std::u16string words = dialog.title;
    const std::size_t focused = FocusedControl(dialog.controls);
    if (focused < dialog.controls.size()) {
        AddSentence(words, ControlWords(dialog.controls, focused));
        return words;
    }
    // A dialog that only shows something (About) is told by what its labels say.
    for (const ControlModel& control : dialog.controls) {
        if (IsLabel(control)) AddSentence(words, control.text);
    }
    return words;
}

// Separators are skipped before counting, so place and count use the same numbering: Open,
// separator, Find, Exit with Find selected gives "Find, 2 of 3". The loop goes on past the
// selected item because count must reach the total.
std::u16string MenuItemWords(const std::vector<platform::MenuItemModel>& items) {
    std::size_t place = 0;
    std::size_t count = 0;
    const platform::MenuItemModel* selected = nullptr;
    for (const platform::MenuItemModel& item : items) {
        if (item.kind == "separator") continue;
        ++count;
        if (item.selected) {
            selected = &item;
            place = count;
        }
    }
    if (!selected) return {};
    std::u16string words = selected->text;
    if (selected->kind == "popup") Add(words, u"submenu");
    if (selected->checked) Add(words, u"checked");
    if (!selected->enabled) Add(words, u"unavailable");
    Add(words, Number(place) + u" of " + Number(count));
    return words;
}

std::u16string MessageBoxWords(const platform::MessageBoxModel& box) {
    std::u16string words;
    AddSentence(words, box.caption);
    AddSentence(words, box.text);
    std::u16string buttons;
    for (const std::u16string& button : box.buttons) Add(buttons, button);
    // The noun is added once, after the names are joined: "OK button" for one, "Yes, No buttons"
    // for two. Without buttons the string stays empty and AddSentence adds nothing.
    if (!buttons.empty()) buttons += box.buttons.size() == 1 ? u" button" : u" buttons";
    AddSentence(words, buttons);
    return words;
}

std::u16string FocusedButtonWords(const platform::MessageBoxModel& box) {
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (box.focusedButton < 0 || static_cast<std::size_t>(box.focusedButton) >= box.buttons.size()) return {};
    return box.buttons[static_cast<std::size_t>(box.focusedButton)] + u" button";
}

}  // namespace quillo
