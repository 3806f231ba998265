// The parts the catalog is made of, one file each. Internal to resources/.
#pragma once

#include <span>

#include "platform/ui/Message.h"
#include "platform/ui/Resources.h"
#include "resources/ResourceIds.h"

namespace quillo::resources {

std::span<const platform::DialogTemplate> Dialogs();
std::span<const platform::MenuTemplate> Menus();
std::span<const platform::MenuBarTemplate> MenuBars();
std::span<const platform::StringResource> Strings();
std::span<const platform::ImageResource> Images();

}  // namespace quillo::resources
