// Makes the control a template line asks for.
#pragma once

#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/Resources.h"

namespace quillo::platform {

std::unique_ptr<Control> MakeControl(const ControlTemplate& controlTemplate, const ResourceCatalog& resources);

}  // namespace quillo::platform
