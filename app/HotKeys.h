// The hardware keys of the key map as hot keys of the reader window, and what a pressed key does.
// While the window has the focus and no menu is open, every bound key is registered, so that a
// press reaches the window as a hot-key message whatever else would have taken it; the window then
// runs the key's action. Unbound keys ("None") are never registered and keep their usual meaning.
//
// An action is known by its name only: the key runs the handler of the action's menu command, as
// the menu would (speech stop and relayout included), or locks the device for "Lock" (through the
// window's services, as the shell's lock key does). A name that no action has, possible in a
// hand-edited configuration, is registered like any other but does nothing when pressed.
#pragma once

#include "settings/KeyMap.h"

namespace quillo::platform {
class Window;
}

namespace quillo {

struct ReaderContext;

// Registers a hot key (id = key = the virtual key, no modifiers) for every binding whose action
// is not "None", in key-map order. A key that cannot be registered is tried again after dropping
// the window's own registration of that id, and once more after freeing the key from whichever
// window holds it; one that still fails is left unregistered.
void RegisterKeyMapHotKeys(platform::Window& window, const KeyMap& keyMap);
// Unregisters the hot key of every binding whose action is not "None". It must be given the map
// the keys were registered with.
void UnregisterKeyMapHotKeys(platform::Window& window, const KeyMap& keyMap);

// The first binding, in key-map order, of the virtual key whose action is not "None"; nothing
// when the key is unbound.
const KeyBinding* BoundKey(const KeyMap& keyMap, int virtualKey);

// True when some binding of the virtual key runs an action that opens a dialog: "Open file",
// "Find" or "All bookmarks".
bool ActionOpensDialog(const KeyMap& keyMap, int virtualKey);

// A hot key pressed: leaves full-screen mode first when the key's action opens a dialog (which
// would end the mode anyway, and the page is then laid out for the window the dialog returns to);
// the Back key goes to the shell's navigate-back service; any other key runs the action of its
// first binding.
void OnHotKey(ReaderContext& context, int virtualKey);

// Runs the action whose name is exactly this one (same length, same characters, capitals
// counting); a name no action has does nothing.
void RunAction(ReaderContext& context, const WideString& actionName);

}  // namespace quillo
