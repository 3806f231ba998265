#include "convert/ConverterDialog.h"

#include <memory>

#include "command/ReaderContext.h"
#include "convert/ConverterList.h"
#include "platform/system/NativePath.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "reading/BookState.h"
#include "resources/ResourceIds.h"
#include "text/TextHelpers.h"

namespace quillo {

namespace r = resources;

namespace {

// The list texts are ASCII.
WideString Widen(std::string_view ascii) { return WideString(ascii.begin(), ascii.end()); }

std::string Narrow(const WideString& ascii) {
    std::string text;
    for (const char16_t unit : ascii) text += unit < 0x80 ? static_cast<char>(unit) : '?';
    return text;
}

}  // namespace

ConverterDialog::ConverterDialog(WideString inputPath, BrowseFunction browse)
    : Dialog({r::kConverterDialog, r::kConverterMenuBar, r::kConverterList}), inputPath(std::move(inputPath)), browse_(std::move(browse)) {}

std::span<const platform::CommandEntry<ConverterDialog>> ConverterDialog::Commands() {
    static constexpr platform::CommandEntry<ConverterDialog> kTable[] = {
        {r::kCmdConvertRun, &ConverterDialog::ConvertCommand},
        {r::kCmdConvertBrowse, &ConverterDialog::BrowseCommand},
    };
    return kTable;
}

void ConverterDialog::OnCommand(int id, int code) {
    if (id == r::kConverterInput && code == platform::kNotifyEditChanged) {
        InputTyped();
        return;
    }
    // Other notifications of the controls (a list stepped, the output typed in) need nothing here.
    if (code == 0) platform::DispatchCommand(*this, Commands(), id);
}

void ConverterDialog::InputTyped() {
    // While the output is still the one proposed for the input, it follows the input being typed,
    // as it follows a file chosen with Browse; an output the user typed stays.
    const WideString typed = ControlText(r::kConverterInput);
    if (ControlText(r::kConverterOutput) == DefaultOutputPath(inputPath)) {
        SetCellText(r::kConverterOutput, DefaultOutputPath(typed));
    }
    inputPath = typed;
}

bool ConverterDialog::OnOpen() {
    if (auto* list = ControlAs<platform::ListBox>(r::kConverterList)) {
        for (const ConverterEntry& entry : ConverterEntries()) list->Add(Widen(entry.listText));
        SelectFittingConverter();
    }
    outputPath = DefaultOutputPath(inputPath);
    ShowPaths();
    return true;
}

void ConverterDialog::SelectFittingConverter() {
    if (auto* list = ControlAs<platform::ListBox>(r::kConverterList)) {
        list->SetSelection(static_cast<int>(FittingConverterIndex(inputPath)));
    }
}

void ConverterDialog::TakeEdits() {
    inputPath = ControlText(r::kConverterInput);
    outputPath = ControlText(r::kConverterOutput);
}

void ConverterDialog::ShowPaths() {
    SetCellText(r::kConverterInput, inputPath);
    SetCellText(r::kConverterOutput, outputPath);
}

void ConverterDialog::ShowMessage(const char16_t* text, bool errorIcon) {
    const platform::WaitCursorPause pause(*this);
    platform::ShowMessageBox(this, text, u"", platform::kMessageBoxOk | (errorIcon ? platform::kMessageBoxIconError : 0u));
}

void ConverterDialog::ConvertCommand() {
    TakeEdits();
    const auto* list = ControlAs<platform::ListBox>(r::kConverterList);
    if (inputPath.empty() || !FileExists(inputPath) || !list || list->Selection() < 0) return;
    const ConverterEntry* entry = FindConverterByListText(Narrow(list->SelectedText()));
    if (!entry) return;
    const platform::WaitCursor wait(*this);
    const std::unique_ptr<Converter> converter = entry->make();
    const WideString errorText = Widen(kConvertErrorMessage);
    converter->SetErrorHandler([&] { ShowMessage(errorText.c_str(), false); });
    // A name the user typed may be a link to a file of theirs; the name the dialog proposed is
    // never followed.
    const OutputName name = outputPath == DefaultOutputPath(inputPath) ? OutputName::kProposed : OutputName::kGiven;
    const ConvertResult result = converter->ConvertFile(inputPath, outputPath, name);
    switch (result.status) {
        case ConvertStatus::kOk: convertedPath = outputPath; break;
        // Writing the output would destroy the input before it is read.
        case ConvertStatus::kSameFile: ShowMessage(kSameFileMessage, true); break;
        case ConvertStatus::kOutputNotRegular: ShowMessage(kOutputNotRegularMessage, true); break;
        case ConvertStatus::kOutputIsLink: ShowMessage(kOutputIsLinkMessage, true); break;
        case ConvertStatus::kNotConvertible:
        case ConvertStatus::kInputRefused: {
            const std::string text = "Can't convert the file: " + result.detail + "!";
            const WideString wide = platform::FromNativePath(text);
            ShowMessage(wide.c_str(), true);
            break;
        }
        default: break;
    }
}

void ConverterDialog::BrowseCommand() {
    // The browser starts from the input as the dialog last took it, not from a path typed since.
    if (!browse_) return;
    const std::optional<WideString> chosen = browse_(inputPath);
    if (!chosen) return;
    inputPath = *chosen;
    outputPath = DefaultOutputPath(inputPath);
    ShowPaths();
    SelectFittingConverter();
}

void ConverterDialog::OnOk() {
    TakeEdits();
    EndDialog(platform::kIdOk);
}

void ConvertCommand(ReaderContext& context) {
    ReaderServices& services = context.services;
    ConverterDialog dialog(context.bookState.book.bookPath,
                           [&services](const WideString& initialPath) { return services.BrowseForFile(initialPath); });
    dialog.RunModal(&services.DialogOwner());
    if (!dialog.convertedPath.empty()) services.OpenBook(dialog.convertedPath);
}

}  // namespace quillo
