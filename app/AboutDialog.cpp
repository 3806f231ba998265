#include "app/AboutDialog.h"

#include "platform/system/Unicode.h"
#include "resources/ResourceIds.h"
#include "support/Version.h"

namespace quillo {

// The template's texts, and OK or Cancel to close it.
AboutDialog::AboutDialog() : Dialog({resources::kAboutDialog, resources::kAboutMenuBar}) {}

bool AboutDialog::OnOpen() {
    // The same version as every tool's --version.
    SetCellText(resources::kAboutVersion, u"Quillo " + platform::Utf8ToUtf16(kVersion));
    return true;
}

}  // namespace quillo
