// How the PC keyboard stands in for the device's keys: a fixed table from SDL key codes to the
// device's virtual keys (platform/Keys.h), plus the two shifted digits that give '*' and '#' on a
// US keyboard. Keys outside the table do not reach the reader. The desktop's paging keys (Page Up,
// Page Down, Space) and F11 are in the table too, and the mouse wheel turns into Page Up and Page
// Down.
#pragma once

#include <cstdint>
#include <optional>

namespace quillo::platform {

// The virtual key for an SDL key code (SDL_Keycode) with the modifier state (SDL_Keymod);
// nothing for keys the device does not have.
std::optional<int> DeviceKeyFor(std::int32_t sdlKey, std::uint16_t sdlModifiers);

// Ctrl+Q, the desktop's key for closing a program's window: the same close request as the window's
// close button.
bool IsQuitKey(std::int32_t sdlKey, std::uint16_t sdlModifiers);

// The key a turn of the mouse wheel stands for: Page Down for a turn towards the user (a negative
// `wheelY`, SDL's "down"), Page Up for one away; nothing for a sideways turn. `flipped` is SDL's
// mark for a wheel whose directions the system swapped ("natural scrolling").
std::optional<int> DeviceKeyForWheel(std::int32_t wheelY, bool flipped);

}  // namespace quillo::platform
