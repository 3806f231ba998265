// The reader's resources as data — dialog templates, menus, soft-key bars, strings and the
// program icon — gathered in one catalog for the window system. Their numbers are in
// ResourceIds.h.
#pragma once

#include "platform/ui/Resources.h"
#include "resources/ResourceIds.h"

namespace quillo::resources {

const platform::ResourceCatalog& Catalog();

// The soft-key bar each dialog creates for itself; 0 for a dialog without one.
int MenuBarOfDialog(int dialogId);

}  // namespace quillo::resources
