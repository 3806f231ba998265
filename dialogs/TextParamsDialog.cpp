#include "dialogs/TextParamsDialog.h"

#include <array>

#include "platform/ui/ListBox.h"
#include "resources/ResourceIds.h"
#include "text/CodePage.h"

namespace quillo {

namespace r = resources;

namespace {

// The three yes/no boxes and the names they stand for.
struct FlagBox {
    int id;
    const char16_t* name;
};
constexpr std::array<FlagBox, 3> kFlagBoxes = {{
    {r::kTextHyphenate, parameter::kHyphenate},
    {r::kTextJustify, parameter::kJustify},
    {r::kTextSmart, parameter::kSmart},
}};

}  // namespace

TextParamsDialog::TextParamsDialog(ParameterList parameters)
    : Dialog({r::kTextParamsDialog, r::kParamsMenuBar, r::kTextHyphenate}), parameters_(std::move(parameters)) {}

bool TextParamsDialog::OnOpen() {
    for (const FlagBox& box : kFlagBoxes) SetChecked(box.id, parameters_[box.name] == parameter::kYes);
    if (auto* orientations = ControlAs<platform::ListBox>(r::kTextOrientationList)) {
        for (const char16_t* text : parameter::kOrientationValues) orientations->Add(text);
        orientations->SetSelection(OrientationIndexOf(parameters_[parameter::kOrientation]));
    }
    if (auto* codePages = ControlAs<platform::ListBox>(r::kTextCodePageList)) {
        // An entry's position is its code page; an unknown name selects nothing.
        for (const WideString& name : CodePageChoices()) codePages->Add(name);
        const CodePage codePage = ParseCodePage(WideToWorking(parameters_[parameter::kCodePage]));
        codePages->SetSelection(codePage < codePages->Count() ? codePage : -1);
    }
    SetCellText(r::kTextMargins, parameters_[parameter::kMargins]);
    return true;
}

void TextParamsDialog::OnOk() {
    for (const FlagBox& box : kFlagBoxes) parameters_[box.name] = IsChecked(box.id) ? parameter::kYes : parameter::kNo;
    // No orientation selected leaves the value as it was.
    if (const auto* orientations = ControlAs<platform::ListBox>(r::kTextOrientationList);
        orientations && orientations->Selection() >= 0) {
        parameters_[parameter::kOrientation] = orientations->SelectedText();
    }
    const auto* codePages = ControlAs<platform::ListBox>(r::kTextCodePageList);
    const int codePage = codePages ? codePages->Selection() : -1;
    parameters_[parameter::kCodePage] = WorkingToWide(CodePageName(codePage >= 0 ? codePage : kUnknownCodePage));
    // The pixels as typed; an emptied field asks for the automatic margins again.
    parameters_[parameter::kMargins] = ControlText(r::kTextMargins);
    EndDialog(platform::kIdOk);
}

}  // namespace quillo
