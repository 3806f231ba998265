#include "app/HotKeys.h"

#include <array>

#include "platform/ui/Window.h"
#include "platform/ui/WindowSystem.h"

namespace quillo {

namespace {

constexpr int kNoModifiers = 0;

constexpr std::array<const char16_t*, 3> kDialogActions = {u"Open file", u"Find", u"All bookmarks"};

bool IsBound(const KeyBinding& binding) { return binding.actionName != kNoAction; }

}  // namespace

void RegisterKeyMapHotKeys(platform::Window& window, const KeyMap& keyMap) {
    platform::WindowSystem* system = platform::WindowSystem::Current();
    for (const KeyBinding& binding : keyMap) {
        if (!IsBound(binding)) continue;
        const int key = binding.virtualKey;
        if (window.RegisterHotKey(key, kNoModifiers, key)) continue;
        window.UnregisterHotKey(key);
        if (window.RegisterHotKey(key, kNoModifiers, key)) continue;
        // Another window (the shell, say) holds the key: take it from there and try a last time.
        if (system) system->ReleaseHotKey(kNoModifiers, key);
        window.RegisterHotKey(key, kNoModifiers, key);
    }
}

void UnregisterKeyMapHotKeys(platform::Window& window, const KeyMap& keyMap) {
    for (const KeyBinding& binding : keyMap) {
        if (IsBound(binding)) window.UnregisterHotKey(binding.virtualKey);
    }
}

const KeyBinding* BoundKey(const KeyMap& keyMap, int virtualKey) {
    for (const KeyBinding& binding : keyMap) {
        if (binding.virtualKey == virtualKey && IsBound(binding)) return &binding;
    }
    return nullptr;
}

bool ActionOpensDialog(const KeyMap& keyMap, int virtualKey) {
    for (const KeyBinding& binding : keyMap) {
        if (binding.virtualKey != virtualKey) continue;
        for (const char16_t* action : kDialogActions) {
            if (binding.actionName == action) return true;
        }
    }
    return false;
}

}  // namespace quillo
