// The hardware keys of the key map as hot keys of the reader window. While the window has the
// focus and no menu is open, every bound key is registered, so that a press reaches the window as
// a hot-key message whatever else would have taken it; the window then runs the key's action.
// Unbound keys ("None") are never registered and keep their usual meaning.
#pragma once

#include "settings/KeyMap.h"

namespace quillo::platform {
class Window;
}

namespace quillo {

// Registers a hot key (id = key = the virtual key, no modifiers) for every binding whose action
// is not "None", in key-map order. A key that cannot be registered is tried again after dropping
// the window's own registration of that id, and once more after freeing the key from whichever
// window holds it; one that still fails is left unregistered.
void RegisterKeyMapHotKeys(platform::Window& window, const KeyMap& keyMap);
// Unregisters the hot key of every binding whose action is not "None".
void UnregisterKeyMapHotKeys(platform::Window& window, const KeyMap& keyMap);

// The first binding, in key-map order, of the virtual key whose action is not "None"; nothing
// when the key is unbound.
const KeyBinding* BoundKey(const KeyMap& keyMap, int virtualKey);

// True when some binding of the virtual key runs an action that opens a dialog: "Open file",
// "Find" or "All bookmarks".
bool ActionOpensDialog(const KeyMap& keyMap, int virtualKey);

}  // namespace quillo
