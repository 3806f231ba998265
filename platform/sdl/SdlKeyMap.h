// How the PC keyboard stands in for the device's keys: a fixed table from SDL key codes to the
// device's virtual keys (platform/Keys.h), plus the two shifted digits that give '*' and '#' on a
// US keyboard. Keys outside the table do not reach the reader.
#pragma once

#include <cstdint>
#include <optional>

namespace quillo::platform {

// The virtual key for an SDL key code (SDL_Keycode) with the modifier state (SDL_Keymod);
// nothing for keys the device does not have.
std::optional<int> DeviceKeyFor(std::int32_t sdlKey, std::uint16_t sdlModifiers);

}  // namespace quillo::platform
