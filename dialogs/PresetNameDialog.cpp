/*
 * Asks for a name in a modal dialog and returns only the text, so OK on an empty box and Cancel
 * look the same to the caller.
 */
#include "dialogs/PresetNameDialog.h"

#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;

PresetNameDialog::PresetNameDialog() : Dialog({r::kPresetNameDialog, r::kOkCancelMenuBar, r::kPresetName}) {}

void PresetNameDialog::OnOk() {
    name_ = ControlText(r::kPresetName);
    EndDialog(platform::kIdOk);
}

void PresetNameDialog::OnCancel() {
    name_.clear();
    EndDialog(platform::kIdCancel);
}

WideString AskPresetName(platform::Window* owner) {
    PresetNameDialog dialog;
    dialog.RunModal(owner);
    return dialog.Name();
}

}  // namespace quillo
