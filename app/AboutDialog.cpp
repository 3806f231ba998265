#include "app/AboutDialog.h"

#include "resources/ResourceIds.h"

namespace quillo {

// Nothing of its own: the template's texts, and OK or Cancel to close it.
AboutDialog::AboutDialog() : Dialog({resources::kAboutDialog, resources::kAboutMenuBar}) {}

}  // namespace quillo
