#include "platform/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <iterator>

#include "platform/Keys.h"

namespace quillo::platform {

namespace {

struct KeyBinding {
    SDL_Keycode sdlKey;
    int deviceKey;
};

// F1 and F2 are the soft keys, the usual convention of device emulators on a PC.
constexpr KeyBinding kKeyTable[] = {
    {SDLK_F1, kKeySoftLeft},
    {SDLK_F2, kKeySoftRight},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_UP, kKeyUp},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_DOWN, kKeyDown},
    {SDLK_RETURN, kKeyAction},
    {SDLK_KP_ENTER, kKeyAction},
    {SDLK_ESCAPE, kKeyBack},
    {SDLK_ASTERISK, kKeyStar},
    {SDLK_KP_MULTIPLY, kKeyStar},
    {SDLK_HASH, kKeyHash},
    {SDLK_BACKSPACE, kKeyBackspace},
    {SDLK_DELETE, kKeyDelete},
    {SDLK_HOME, kKeyHome},
    {SDLK_END, kKeyEnd},
    {SDLK_TAB, kKeyTab},
    {SDLK_SPACE, kKeySpace},
    {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown},
    {SDLK_F11, kKeyF11},
    {SDLK_KP_0, kKey0 + 0},
    {SDLK_KP_1, kKey0 + 1},
    {SDLK_KP_2, kKey0 + 2},
    {SDLK_KP_3, kKey0 + 3},
    {SDLK_KP_4, kKey0 + 4},
    {SDLK_KP_5, kKey0 + 5},
    {SDLK_KP_6, kKey0 + 6},
    {SDLK_KP_7, kKey0 + 7},
    {SDLK_KP_8, kKey0 + 8},
    {SDLK_KP_9, kKey0 + 9},
};

// On a US keyboard '*' and '#' are Shift+8 and Shift+3; SDL reports the unshifted key.
constexpr KeyBinding kShiftedTable[] = {
    {SDLK_8, kKeyStar},
    {SDLK_3, kKeyHash},
};

// With Ctrl held, the arrows Left and Right have codes of their own, and so has Ctrl+A (select
// all in an edit box).
constexpr KeyBinding kControlTable[] = {
    {SDLK_LEFT, kKeyCtrlLeft},
    {SDLK_RIGHT, kKeyCtrlRight},
    {SDLK_a, kKeyCtrlA},
};

// With Shift held, the keys that move an edit box's caret select as they move.
constexpr KeyBinding kShiftedMoveTable[] = {
    {SDLK_LEFT, kKeyShiftLeft},
    {SDLK_RIGHT, kKeyShiftRight},
    {SDLK_HOME, kKeyShiftHome},
    {SDLK_END, kKeyShiftEnd},
};

// With Ctrl and Alt held, S, W and R.
constexpr KeyBinding kControlAltTable[] = {
    {SDLK_s, kKeyCtrlAltS},
    {SDLK_w, kKeyCtrlAltW},
    {SDLK_r, kKeyCtrlAltR},
};

}  // namespace

std::optional<int> DeviceKeyFor(std::int32_t sdlKey, std::uint16_t sdlModifiers) {
    if ((sdlModifiers & KMOD_CTRL) != 0 && (sdlModifiers & KMOD_ALT) != 0) {
        for (const KeyBinding& binding : kControlAltTable) {
            if (binding.sdlKey == sdlKey) {
                return binding.deviceKey;
            }
        }
    }
    if ((sdlModifiers & KMOD_CTRL) != 0) {
        for (const KeyBinding& binding : kControlTable) {
            if (binding.sdlKey == sdlKey) {
                return binding.deviceKey;
            }
        }
    }
    if ((sdlModifiers & KMOD_SHIFT) != 0) {
        for (const KeyBinding& binding : kShiftedMoveTable) {
            if (binding.sdlKey == sdlKey) {
                return binding.deviceKey;
            }
        }
        for (const KeyBinding& binding : kShiftedTable) {
            if (binding.sdlKey == sdlKey) {
                return binding.deviceKey;
            }
        }
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        return kKey0 + (sdlKey - SDLK_0);
    }
    for (const KeyBinding& binding : kKeyTable) {
        if (binding.sdlKey == sdlKey) {
            return binding.deviceKey;
        }
    }
    return std::nullopt;
}

bool IsQuitKey(std::int32_t sdlKey, std::uint16_t sdlModifiers) {
    return sdlKey == SDLK_q && (sdlModifiers & KMOD_CTRL) != 0;
}

std::optional<int> DeviceKeyForWheel(std::int32_t wheelY, bool flipped) {
    const std::int32_t up = flipped ? -wheelY : wheelY;
    if (up < 0) {
        return kKeyPageDown;
    }
    if (up > 0) {
        return kKeyPageUp;
    }
    return std::nullopt;
}

}  // namespace quillo::platform
