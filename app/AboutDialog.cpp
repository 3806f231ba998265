#include "app/AboutDialog.h"

#include "platform/ui/Shell.h"
#include "resources/ResourceIds.h"

namespace quillo {

AboutDialog::AboutDialog() : Dialog(resources::kAboutDialog) {}

std::optional<std::intptr_t> AboutDialog::OnMessage(const platform::Message& message) {
    switch (message.id) {
        case platform::kMsgInitDialog:
            if (!platform::InitDialog(*this, platform::kShellSizeFullScreen) ||
                !platform::CreateMenuBar(*this, resources::kAboutMenuBar)) {
                EndDialog(platform::kIdCancel);
            }
            return 1;
        case platform::kMsgCommand: {
            const int id = platform::CommandId(message.wParam);
            if (id == platform::kIdOk || id == platform::kIdCancel) {
                EndDialog(id);
                return 0;
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace quillo
