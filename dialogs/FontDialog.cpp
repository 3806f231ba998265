/*
 * Lets the user edit a logical font through two lists and four check boxes, with a preview that
 * follows. OnOpen fills the controls from font_; after that OnCommand sends each selection change
 * or click to a handler that changes one field of font_ and remakes the preview. The description
 * is therefore current at every moment, and ending the dialog has nothing left to collect.
 */
#include "dialogs/FontDialog.h"

#include <string>

#include "platform/Device.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Preview.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;
using platform::LogFont;

// With 10 points at 96 dots per inch, 10 × 96 ÷ 72 gives 13 remainder 24, below 36, so the height
// is -13. Back again, 72 × 13 ÷ 96 gives 9 remainder 72, at least 48, so the dialog shows 10.
std::int32_t ScaleRounded(std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t quotient = product / c;  // truncated toward zero
    const std::int64_t remainder = product % c;
    return static_cast<std::int32_t>(remainder >= c / 2 ? quotient + 1 : quotient);
}

namespace {

// The resolution the dialog converts sizes with: the screen's, from the device.
std::int32_t ScreenResolution(const platform::Window& window) {
    const platform::WindowSystem* system = window.System();
    return system ? system->GetDevice().Profile().dpi : 96;
}

// Digits and the minus sign are ASCII, so widening char by char gives the right UTF-16 text.
std::u16string DecimalText(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::vector<platform::FontFamily> BookFontFamilies(const std::vector<platform::FontFamily>& installed) {
    std::vector<platform::FontFamily> families;
    for (const platform::FontFamily& family : installed) {
        if (family.coversLatin || family.coversCyrillic) families.push_back(family);
    }
    return families;
}

FontDialog::FontDialog(const LogFont& font) : Dialog({r::kFontDialog, r::kFontMenuBar, r::kFontList}), font_(font) {}

bool FontDialog::OnOpen() {
    // The resolution must be read before FillSizes, which converts the height with it; otherwise
    // the default of 96 would pick the selected size.
    resolution_ = ScreenResolution(*this);
    FillFamilies();
    FillSizes();
    ShowStyles();
    RemakePreview();
    return true;
}

void FontDialog::FillFamilies() {
    auto* list = ControlAs<platform::ListBox>(r::kFontList);
    if (!list) return;
    for (const platform::FontFamily& family : BookFontFamilies(platform::InstalledFontFamilies())) list->Add(family.name);
    // The list's own exact search ignores case; a face the device does not have selects nothing.
    list->SetSelection(list->FindExact(-1, font_.faceName));
}

void FontDialog::FillSizes() {
    auto* list = ControlAs<platform::ListBox>(r::kFontSizeList);
    if (!list) return;
    for (const char16_t* size : kFontSizes) list->Add(size);
    // The list's prefix search: 13 points selects nothing, 2 points selects "20".
    list->SetSelection(list->FindPrefix(-1, DecimalText(PointsForHeight(font_.height, resolution_))));
}

void FontDialog::ShowStyles() {
    // Only an exact match with kBoldWeight checks the box. Another weight shows unchecked and
    // stays in font_ until the box is clicked.
    SetChecked(r::kFontBold, font_.weight == LogFont::kBoldWeight);
    SetChecked(r::kFontItalic, font_.italic);
    SetChecked(r::kFontUnderline, font_.underline);
    SetChecked(r::kFontClearType, font_.quality == LogFont::kClearTypeQuality);
}

void FontDialog::OnCommand(int id, int code) {
    switch (id) {
        case r::kFontList:
            if (code == platform::kNotifySelectionChanged) FaceChosen();
            return;
        case r::kFontSizeList:
            if (code == platform::kNotifySelectionChanged) SizeChosen();
            return;
        case r::kFontBold:
        case r::kFontItalic:
        case r::kFontUnderline:
        case r::kFontClearType:
            if (code == platform::kNotifyClicked) StyleClicked(id);
            return;
        default:
            return;
    }
}

void FontDialog::FaceChosen() {
    const auto* list = ControlAs<platform::ListBox>(r::kFontList);
    // Without a selection the description keeps the face it had, even one the list does not offer.
    if (!list || list->Selection() < 0) return;
    font_.faceName = list->SelectedText().substr(0, LogFont::kMaxFaceName);
    RemakePreview();
}

void FontDialog::SizeChosen() {
    const auto* list = ControlAs<platform::ListBox>(r::kFontSizeList);
    if (!list || list->Selection() < 0) return;
    // The size comes from the row's text, not its index, so kFontSizes can change without touching
    // this method.
    const std::optional<int> points = platform::ParseBoxNumber(list->SelectedText());
    if (!points) return;
    // 12 points at 96 dots per inch is stored as -16.
    font_.height = HeightForPoints(*points, resolution_);
    RemakePreview();
}

void FontDialog::StyleClicked(int id) {
    const bool checked = IsChecked(id);
    switch (id) {
        case r::kFontBold: font_.weight = checked ? LogFont::kBoldWeight : LogFont::kNormalWeight; break;
        case r::kFontItalic: font_.italic = checked; break;
        case r::kFontUnderline: font_.underline = checked; break;
        case r::kFontClearType:
            font_.quality = checked ? LogFont::kClearTypeQuality : LogFont::kDefaultQuality;
            break;
        default: return;
    }
    RemakePreview();
}

void FontDialog::RemakePreview() {
    // The preview control holds the only copy of its font, so the previous one is released as
    // the new one is given; giving it repaints the preview.
    if (auto* preview = ControlAs<platform::Preview>(r::kFontPreview)) preview->SetFont(platform::Font(font_));
}

}  // namespace quillo
