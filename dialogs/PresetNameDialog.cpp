#include "dialogs/PresetNameDialog.h"

#include "dialogs/DialogSetUp.h"
#include "resources/ResourceIds.h"

namespace quillo {

namespace r = resources;

PresetNameDialog::PresetNameDialog() : Dialog(r::kPresetNameDialog) {}

std::optional<std::intptr_t> PresetNameDialog::OnMessage(const platform::Message& message) {
    switch (message.id) {
        case platform::kMsgInitDialog:
            if (SetUpSettingsDialog(*this, r::kOkCancelMenuBar)) FocusControl(r::kPresetName);
            return 0;
        case platform::kMsgCommand: {
            const int id = platform::CommandOf(message);
            if (id != platform::kIdOk && id != platform::kIdCancel) return std::nullopt;
            name_ = id == platform::kIdOk ? ControlText(r::kPresetName) : WideString();
            EndDialog(id);
            return 0;
        }
        default:
            return std::nullopt;
    }
}

WideString AskPresetName(platform::Window* owner) {
    PresetNameDialog dialog;
    dialog.RunModal(owner);
    return dialog.Name();
}

}  // namespace quillo
