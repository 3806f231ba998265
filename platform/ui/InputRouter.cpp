/*
 * Decides which window gets each input event and sends it there as a message. A lock screen has
 * first claim on presses and taps; after it, keys try the hot keys, an open menu, the soft-key
 * bar, the focused control and last the active window. The focus and the modal stack are plain
 * pointers, so ForgetWindow must run before a window object goes, while hot keys store handles.
 * Handlers may move the focus or destroy windows, so state is checked again after a send where it
 * is still needed.
 */
#include "platform/ui/InputRouter.h"

#include <algorithm>

#include "platform/Keys.h"
#include "platform/ui/Control.h"
#include "platform/ui/LockScreen.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/ScreenCompositor.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {

// The character a device key types, for keys that type one (digits, '*' and '#').
char16_t TypedCharacter(int key) {
    // Relies on the digit keys having consecutive codes: kKey0 + 7 gives '7'. The 0 returned for
    // other keys is also the value of swallowText_ that swallows nothing.
    if (key >= kKey0 && key <= kKey9) return static_cast<char16_t>(u'0' + (key - kKey0));
    if (key == kKeyStar) return u'*';
    if (key == kKeyHash) return u'#';
    return 0;
}

}  // namespace

InputRouter::InputRouter(WindowSystem& system) : system_(system) {}

InputRouter::~InputRouter() = default;

void InputRouter::Close() {
    // The window system lets go of the window before the object is destroyed. Unlike Unlock, this
    // announces no kUnlocked.
    if (lockScreen_) system_.ReleaseWindow(*lockScreen_);
    lockScreen_.reset();
}

void InputRouter::ActiveTitleChanged() { system_.Shell().ActiveTitleChanged(); }

// ---- Modal stack and focus

void InputRouter::PushModal(Window& window) {
    modal_.push_back(&window);
    ActiveTitleChanged();
}

void InputRouter::PopModal(Window& window) {
    // Erased by value, not from the end, so modal windows may end in any order and one already
    // forgotten does no harm.
    std::erase(modal_, &window);
    ActiveTitleChanged();
}

void InputRouter::SetFocus(Window* window) {
    // Null is accepted and clears the focus. A window that is not created, or belongs to another
    // system, leaves the focus as it was.
    if (window && (!window->IsCreated() || window->System() != &system_)) return;
    if (window == focus_) return;
    Window* old = focus_;
    // Set before either message goes out, so a handler that calls SetFocus itself starts from the
    // new state.
    focus_ = window;
    // Only a window with a parent is remembered, for Activate to return to; focus on the top-level
    // window itself keeps the older memory.
    if (window && window->parent_) window->TopLevel()->lastFocus_ = window;
    if (old) system_.Send(*old, kMsgKillFocus, window ? window->handle_ : 0);
    // The kill-focus handler may have moved the focus elsewhere; then that move stands.
    if (window && focus_ == window) system_.Send(*window, kMsgSetFocus, old && old->IsCreated() ? old->handle_ : 0);
    // Clearing the focus is announced too, but a change that a handler has overridden is not.
    if (focus_ == window) system_.Events().Tell(InterfaceChange::kFocus, window);
}

void InputRouter::Activate(Window& topLevel) {
    Window* target = topLevel.lastFocus_;
    // The remembered control may have been destroyed or disabled since; then the top-level window
    // takes the focus itself.
    if (!target || !target->IsCreated() || !IsInside(target, &topLevel) || !target->IsEnabled()) target = &topLevel;
    SetFocus(target);
}

void InputRouter::ForgetWindow(Window& window) {
    const WindowHandle handle = window.handle_;
    std::erase_if(hotKeys_, [handle](const HotKey& h) { return h.window == handle; });
    // Cleared directly, so the departing window gets no kill-focus message.
    if (focus_ == &window) focus_ = nullptr;
    for (Window* top : system_.Compositor().TopLevelWindows()) {
        if (top->lastFocus_ == &window) top->lastFocus_ = nullptr;
    }
    window.lastFocus_ = nullptr;
    std::erase(modal_, &window);
}

// ---- Hot keys

bool InputRouter::RegisterHotKey(Window& window, int id, int modifiers, int key) {
    if (!window.IsCreated()) return false;
    for (const HotKey& hotKey : hotKeys_) {
        // A key combination has one holder across all windows, and an id is unique within its
        // window. Even the holder is refused when it asks again without unregistering first.
        if (hotKey.modifiers == modifiers && hotKey.key == key) return false;
        if (hotKey.window == window.handle_ && hotKey.id == id) return false;
    }
    hotKeys_.push_back({window.handle_, id, modifiers, key});
    return true;
}

bool InputRouter::UnregisterHotKey(Window& window, int id) {
    const auto before = hotKeys_.size();
    std::erase_if(hotKeys_, [&](const HotKey& h) { return h.window == window.handle_ && h.id == id; });
    return hotKeys_.size() != before;
}

bool InputRouter::ReleaseHotKey(int modifiers, int key) {
    const auto before = hotKeys_.size();
    // Goes by the combination, whichever window holds it, where UnregisterHotKey goes by window
    // and id.
    std::erase_if(hotKeys_, [&](const HotKey& h) { return h.modifiers == modifiers && h.key == key; });
    return hotKeys_.size() != before;
}

Window* InputRouter::HotKeyHolder(int modifiers, int key) const {
    for (const HotKey& hotKey : hotKeys_) {
        if (hotKey.modifiers == modifiers && hotKey.key == key) return system_.FromHandle(hotKey.window);
    }
    return nullptr;
}

// ---- The lock

void InputRouter::Lock() {
    if (lockScreen_) return;
    auto screen = std::make_unique<LockScreen>();
    if (!system_.CreateTopLevel(*screen, nullptr, system_.Shell().ScreenBounds(), WindowBand::kLock)) return;
    // Kept only once the window exists, so a failed creation leaves the router unlocked and
    // nothing is announced.
    lockScreen_ = std::move(screen);
    system_.Events().Tell(InterfaceChange::kLocked, nullptr);
}

void InputRouter::Unlock() {
    if (!lockScreen_) return;
    // Moved to a local first, so code that runs during the destruction already finds the router
    // unlocked, while the object itself lives until this method returns.
    std::unique_ptr<LockScreen> screen = std::move(lockScreen_);
    system_.DestroyWindow(*screen);
    system_.Events().Tell(InterfaceChange::kUnlocked, nullptr);
}

// ---- Routing

void InputRouter::RouteInput(const InputEvent& event) {
    // The lock takes what the user presses and taps; what the desktop itself sends (a close
    // request) still goes its way.
    const bool pressed = event.kind == InputKind::kKeyDown || event.kind == InputKind::kKeyUp ||
                         event.kind == InputKind::kText || event.kind == InputKind::kTap;
    if (lockScreen_ && pressed) {
        // Unlock destroys the lock screen, so it has to wait until TakeInput has returned.
        if (lockScreen_->TakeInput(event) == LockInput::kUnlock) Unlock();
        return;
    }
    switch (event.kind) {
        case InputKind::kKeyDown: RouteKeyDown(event.key); break;
        case InputKind::kKeyUp: break;
        case InputKind::kText: RouteText(event.text); break;
        case InputKind::kTap: RouteTap(event.x, event.y); break;
        case InputKind::kClose: RouteClose(); break;
        case InputKind::kResize: system_.Shell().ScreenResized(); break;
        case InputKind::kDrop:
            // A locked screen takes no book either.
            if (dropHandler_ && !lockScreen_) dropHandler_(event.text);
            break;
    }
    // A menu opened without a loop waiting for it (the automation's way) ends with the input
    // that closed it.
    system_.Menus().ReleaseClosedMenu();
}

void InputRouter::RouteKeyDown(int key) {
    // A new key press drops any leftover, so an old hot key cannot eat text typed later.
    swallowText_ = 0;
    for (const HotKey& hotKey : hotKeys_) {
        // Hot keys registered with modifiers are held but do not fire from here.
        if (hotKey.modifiers != 0 || hotKey.key != key) continue;
        const int id = hotKey.id;
        if (Window* holder = system_.FromHandle(hotKey.window)) {
            // Set before the send, because the handler may run a nested loop in which the key's
            // text already arrives.
            swallowText_ = TypedCharacter(key);
            system_.Send(*holder, kMsgHotKey, static_cast<std::uintptr_t>(id), MakeHotKeyParam(0, key));
            // Returning at once matters: the handler may have changed hotKeys_, and going on with
            // the loop would use a stale iterator.
            return;
        }
    }
    // Comes after the hot keys, so those work even while a menu is open.
    if (MenuSession* menu = system_.Menus().OpenMenu()) {
        menu->HandleKey(key);
        return;
    }
    Window* active = ActiveWindow();
    if (!active || RouteSoftKey(*active, key)) return;
    // Focus left in a window below a dialog does not count; the key then goes to the dialog
    // itself.
    Window* target = focus_ && IsInside(focus_, active) ? focus_ : active;
    if (auto* control = dynamic_cast<Control*>(target); control && control->WantsKey(key)) {
        system_.Send(*control, kMsgKeyDown, static_cast<std::uintptr_t>(key));
        return;
    }
    // What the focused control does not use is the window's: a dialog moves the focus, turns
    // Action into OK and Back into Cancel.
    system_.Send(*active, kMsgKeyDown, static_cast<std::uintptr_t>(key),
                 static_cast<std::intptr_t>(target != active ? target->handle_ : 0));
}

// The soft keys and the Back key belong to the active window's soft-key bar. True when the key
// was the bar's.
bool InputRouter::RouteSoftKey(Window& active, int key) {
    MenuBar* bar = system_.Shell().MenuBarOf(active);
    if (key == kKeySoftLeft || key == kKeySoftRight) {
        if (bar) bar->Press(key == kKeySoftLeft ? MenuBar::kLeft : MenuBar::kRight);
        // A soft key is used up even when there is no bar. Back without a bar goes on as an
        // ordinary key instead.
        return true;
    }
    if (key != kKeyBack || !bar) return false;
    // The bar cancels, unless the window asked for the key.
    if (bar->OverridesBackKey()) {
        system_.Send(active, kMsgHotKey, static_cast<std::uintptr_t>(kKeyBack), MakeHotKeyParam(0, kKeyBack));
    } else {
        system_.Send(active, kMsgCommand, MakeCommandParam(kIdCancel), 0);
    }
    return true;
}

void InputRouter::RouteText(const std::u16string& text) {
    if (system_.Menus().OpenMenu()) return;
    Window* active = ActiveWindow();
    if (!active) return;
    Window* target = focus_ && IsInside(focus_, active) ? focus_ : active;
    for (char16_t ch : text) {
        // After a hot key on 7, the text "7a" sends only 'a'. Another character in front clears
        // the mark, so "a7" sends both.
        if (swallowText_ != 0 && ch == swallowText_) {
            swallowText_ = 0;
            continue;
        }
        swallowText_ = 0;
        // The handler of the previous character may have destroyed the target.
        if (!target->IsCreated()) break;
        system_.Send(*target, kMsgChar, ch);
    }
}

Window* InputRouter::TopLevelAt(int x, int y) const {
    const std::vector<Window*>& tops = system_.Compositor().TopLevelWindows();
    // Walked from the back, so where windows overlap the later one in the list wins.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* window = *it;
        if (window->IsVisible() && window->ScreenRect().Contains(x, y)) return window;
    }
    return nullptr;
}

Window* InputRouter::DeepestChildAt(Window& topLevel, int x, int y) const {
    Window* found = nullptr;
    Window* level = &topLevel;
    while (level) {
        Window* next = nullptr;
        // Goes down one level per round, with later siblings first. For a button in a panel, found
        // is the panel, then the button, and the search ends when no child contains the point.
        for (auto it = level->children_.rbegin(); it != level->children_.rend(); ++it) {
            if ((*it)->IsVisible() && (*it)->ScreenRect().Contains(x, y)) {
                next = *it;
                break;
            }
        }
        if (next) found = next;
        level = next;
    }
    return found;
}

void InputRouter::RouteTap(int x, int y) {
    if (MenuSession* menu = system_.Menus().OpenMenu()) {
        menu->HandleTap(x, y);
        return;
    }
    Window* top = TopLevelAt(x, y);
    if (!top) return;
    Window* active = ActiveWindow();
    const auto local = [x, y](const Window& w) {
        const Rect r = w.ScreenRect();
        // Taps are sent in the window's own coordinates: a tap at 50, 80 on a window whose corner
        // is at 10, 30 becomes 40, 50.
        return MakeLong(x - r.left, y - r.top);
    };
    // Comes before the check against the active window, so the task bar takes taps even while a
    // dialog is open.
    if (top->Kind() == WindowKind::kTaskBar) {
        system_.Send(*top, kMsgTap, 0, local(*top));
        return;
    }
    if (top->Kind() == WindowKind::kMenuBar) {
        // The bar of a window below a dialog ignores taps, since its owner is not the active
        // window.
        if (top->Owner() == active) system_.Send(*top, kMsgTap, 0, local(*top));
        return;
    }
    // Windows below the active modal window take no input.
    if (top != active) return;
    Window* child = DeepestChildAt(*top, x, y);
    // A tap on a disabled child is not lost: it falls through to the top-level window.
    if (child && child->IsEnabled() && IsInside(child, top)) {
        if (child->IsFocusable()) SetFocus(child);
        // The focus handlers run by SetFocus may have destroyed the child.
        if (child->IsCreated()) system_.Send(*child, kMsgTap, 0, local(*child));
        return;
    }
    system_.Send(*top, kMsgTap, 0, local(*top));
}

void InputRouter::RouteClose() {
    if (MenuSession* menu = system_.Menus().OpenMenu()) menu->Cancel();
    // Looked up only after the menu is cancelled, so the request goes to the window that is active
    // by then.
    if (Window* active = ActiveWindow()) system_.Send(*active, kMsgClose);
}

}  // namespace quillo::platform
