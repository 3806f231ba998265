#include "app/HotKeys.h"

#include <array>

#include "command/ReaderContext.h"
#include "platform/Keys.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSystem.h"
#include "settings/Settings.h"

namespace quillo {

namespace {

constexpr int kNoModifiers = 0;

constexpr std::array<const char16_t*, 3> kDialogActions = {u"Open file", u"Find", u"All bookmarks"};

bool IsBound(const KeyBinding& binding) { return binding.actionName != kNoAction; }

}  // namespace

void RegisterKeyMapHotKeys(platform::Window& window, const KeyMap& keyMap) {
    platform::WindowSystem* system = window.System();
    for (const KeyBinding& binding : keyMap) {
        if (!IsBound(binding)) continue;
        const int key = binding.virtualKey;
        if (window.RegisterHotKey(key, kNoModifiers, key)) continue;
        window.UnregisterHotKey(key);
        if (window.RegisterHotKey(key, kNoModifiers, key)) continue;
        // Another window (the shell, say) holds the key: take it from there and try a last time.
        if (system) system->Input().ReleaseHotKey(kNoModifiers, key);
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

void OnHotKey(ReaderContext& context, int virtualKey) {
    ReaderServices& services = context.services;
    if (services.IsFullScreen() && ActionOpensDialog(context.settings.keyMap, virtualKey)) services.ToggleFullScreen();
    if (virtualKey == platform::kKeyBack) {
        // In full-screen mode the soft-key bar hands the Back key (Escape) to the window: it
        // leaves the mode, as Escape does in every desktop program.
        if (services.IsFullScreen()) {
            services.ToggleFullScreen();
            return;
        }
        platform::NavigateBack(services.DialogOwner());
        return;
    }
    if (const KeyBinding* binding = BoundKey(context.settings.keyMap, virtualKey)) {
        // A copy: the action may change the key map the binding lives in.
        const WideString action = binding->actionName;
        RunAction(context, action);
    }
}

void RunAction(ReaderContext& context, const WideString& actionName) {
    const ActionInfo* action = FindAction(actionName);
    if (!action) return;
    if (actionName == kLockAction) {
        context.services.LockDevice();
    } else if (action->command != 0) {
        context.services.RunCommand(action->command);
    }
}

}  // namespace quillo
