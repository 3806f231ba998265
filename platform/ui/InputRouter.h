// Input routing: the modal stack (the active window on top), the focus, the hot keys and the lock,
// and where each of the device's key presses, typed texts and taps goes.
//
// In order: while the device is locked, the lock screen takes every key and tap; a registered
// hot key goes to its window; an open menu takes keys and taps; the soft keys (F1, F2) and the
// Back key go to the active window's soft-key bar; every other key goes to the window with the
// focus, and what the focused control does not use the dialog turns into focus moves (Up, Down),
// OK (Action) and Cancel (Back). A close request (the desktop window's close button) reaches the
// active window even while the device is locked; a resize goes to the shell; a file dropped on the
// window goes to the drop handler, unless the device is locked.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/ui/Message.h"

namespace quillo::platform {

class LockScreen;
class Window;
class WindowSystem;

class InputRouter {
public:
    explicit InputRouter(WindowSystem& system);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Takes one event of the device to where it belongs.
    void RouteInput(const InputEvent& event);

    // What to do with a file dropped on the screen (its path); nothing (the default) drops it.
    void SetDropHandler(std::function<void(const std::u16string&)> handler) { dropHandler_ = std::move(handler); }

    // ---- Modal stack: dialogs and message boxes being run, the active one on top.
    Window* ActiveWindow() const { return modal_.empty() ? nullptr : modal_.back(); }
    const std::vector<Window*>& ModalStack() const { return modal_; }
    void PushModal(Window& window);
    void PopModal(Window& window);

    // ---- Focus
    Window* Focus() const { return focus_; }
    // Moves the focus: kMsgKillFocus to the window that had it, then kMsgSetFocus to the new one.
    void SetFocus(Window* window);
    // Gives the focus back to a top-level window: to the window inside it that had it last, or to
    // the window itself.
    void Activate(Window& topLevel);

    // ---- Hot keys: while registered, a press of the key reaches its window as kMsgHotKey,
    // whatever window has the focus. Registering fails when any window holds the key already.
    bool RegisterHotKey(Window& window, int id, int modifiers, int key);
    bool UnregisterHotKey(Window& window, int id);
    // Frees the key from whichever window holds it, for a program that must take a key the shell
    // holds. True when a registration was removed.
    bool ReleaseHotKey(int modifiers, int key);
    // The window holding the key, or nothing.
    Window* HotKeyHolder(int modifiers, int key) const;

    // ---- The lock: the lock screen covers the whole screen and takes every key and tap until
    // the unlock gesture; timers, posted messages and painting go on underneath. Locking a locked
    // device does nothing.
    void Lock();
    void Unlock();
    bool IsLocked() const { return lockScreen_ != nullptr; }

    // Forgets what the window held: hot keys, the focus, its place on the modal stack.
    void ForgetWindow(Window& window);
    // Lets go of the lock screen without messages, when the system goes.
    void Close();

private:
    struct HotKey {
        WindowHandle window;
        int id;
        int modifiers;
        int key;
    };

    void RouteKeyDown(int key);
    bool RouteSoftKey(Window& active, int key);
    void RouteText(const std::u16string& text);
    void RouteTap(int x, int y);
    void RouteClose();
    Window* TopLevelAt(int x, int y) const;
    Window* DeepestChildAt(Window& topLevel, int x, int y) const;
    void ActiveTitleChanged();

    WindowSystem& system_;
    std::vector<Window*> modal_;
    Window* focus_ = nullptr;
    std::vector<HotKey> hotKeys_;
    std::unique_ptr<LockScreen> lockScreen_;
    // After a key press went to a hot key, the character it types is not typed.
    char16_t swallowText_ = 0;
    std::function<void(const std::u16string&)> dropHandler_;
};

}  // namespace quillo::platform
