// The gallery's tour: the gallery run headless, driven by queued keys, taps and menu choices
// through every control, the menus, both message boxes, the wait cursor and a nested dialog,
// with a screenshot of each step.
#pragma once

#include <string>

#include "platform/headless/HeadlessDevice.h"

namespace quillo::gallery {

// Runs the tour and writes NN-name.png files into the folder (which must exist). Gives the
// gallery's result: 1 when the tour got to its end.
int RunTour(platform::HeadlessDevice& device, const std::string& folder);

}  // namespace quillo::gallery
