/*
 * Gives windows their handles, ties them into a parent and child tree, delivers messages to them
 * and takes them apart again. Creation goes through Register, which makes the handle valid, and
 * then the window is placed in the stacking or under its parent before kMsgCreate is sent. Both
 * ways of ending a window run through Destroy, which works down the tree and lets Forget remove
 * each window from the rooms and the handle map. The map holds plain pointers, so a window must be
 * forgotten here before its object goes away.
 */
#include "platform/ui/WindowSystem.h"

#include <atomic>
#include <vector>

#include "platform/ui/AutomationHooks.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/Post.h"
#include "platform/ui/ScreenCompositor.h"
#include "platform/ui/ShellServices.h"

namespace quillo::platform {

namespace {

// The process's window system, for the program's start and the tools alone.
std::atomic<WindowSystem*> gCurrent{nullptr};

}  // namespace

// The rooms receive a reference to a system that is still being built, so the shell is opened only
// in the body, when every room exists.
WindowSystem::WindowSystem(Device& device, const ResourceCatalog& resources)
    : device_(device),
      resources_(resources),
      loop_(std::make_unique<EventLoop>(*this, device)),
      compositor_(std::make_unique<ScreenCompositor>(*this, device)),
      fonts_(std::make_unique<FontCache>()),
      menus_(std::make_unique<MenuTracker>(*this)),
      input_(std::make_unique<InputRouter>(*this)),
      shell_(std::make_unique<ShellServices>(*this, device)),
      automation_(std::make_unique<AutomationHooks>(*this)) {
    gCurrent = this;
    shell_->Open();
}

WindowSystem::~WindowSystem() {
    // The rooms are closed while all of them still exist, since they reach one another through the
    // system.
    menus_->Close();
    shell_->Close();
    input_->Close();
    // Windows whose objects outlive the system are only let go of: they cannot be reached anymore.
    std::vector<Window*> remaining;
    for (auto& [handle, window] : windows_) remaining.push_back(window);
    for (Window* window : remaining) {
        window->system_ = nullptr;
        window->handle_ = 0;
        window->children_.clear();
    }
    WindowSystem* self = this;
    // Clears the pointer only if it still names this system; one made later has replaced it and
    // stays current.
    gCurrent.compare_exchange_strong(self, nullptr);
}

WindowSystem* WindowSystem::Current() { return gCurrent.load(); }

// ---- Windows

bool WindowSystem::Register(Window& window, Window* parent, Window* owner, const Rect& rect) {
    if (window.IsCreated()) return false;
    window.system_ = this;
    window.handle_ = nextHandle_++;
    // 0 means not created, so a counter that wraps round goes on at 1.
    if (nextHandle_ == 0) nextHandle_ = 1;
    window.parent_ = parent;
    window.owner_ = owner;
    window.rect_ = rect;
    window.needsPaint_ = true;
    window.needsErase_ = true;
    windows_[window.handle_] = &window;
    loop_->AddWindow(window.handle_);
    compositor_->MarkScreenDirty();
    return true;
}

bool WindowSystem::CreateTopLevel(Window& window, Window* owner, const Rect& rect, WindowBand band) {
    if (!Register(window, nullptr, owner, rect)) return false;
    compositor_->AddTopLevel(window, band);
    Send(window, kMsgCreate);
    return true;
}

bool WindowSystem::CreateChild(Window& window, Window& parent, const Rect& rect, int id) {
    if (!parent.IsCreated()) return false;
    if (!Register(window, &parent, nullptr, rect)) return false;
    window.id_ = id;
    // Children are kept in the order they were made, which Destroy relies on to end the last one
    // first.
    parent.children_.push_back(&window);
    Send(window, kMsgCreate);
    return true;
}

void WindowSystem::DestroyWindow(Window& window) { Destroy(window, true); }

void WindowSystem::ReleaseWindow(Window& window) { Destroy(window, false); }

// With children A and B made in that order, the window hears kMsgDestroy first, then B is told and
// forgotten, then A, and the window itself is forgotten last. Without notify the order is the same
// but no message is sent.
void WindowSystem::Destroy(Window& window, bool notify) {
    if (!window.IsCreated() || window.system_ != this) return;
    menus_->DropMenuOf(window);
    if (notify) Send(window, kMsgDestroy);
    // Children go after their parent heard of its end, last made first.
    while (!window.children_.empty()) {
        Window* child = window.children_.back();
        Destroy(*child, notify);
        // Forget normally has removed the child already. This covers a child for which Destroy
        // returned early, which would otherwise keep the loop running forever.
        if (!window.children_.empty() && window.children_.back() == child) window.children_.pop_back();
    }
    // The soft-key bars that belong to the window go with it.
    shell_->DestroyBarsOf(window, notify);
    Forget(window);
}

// The rooms let go while the handle and parent are still set; clearing those first would leave
// nothing to look the window up by.
void WindowSystem::Forget(Window& window) {
    const WindowHandle handle = window.handle_;
    loop_->ForgetWindow(handle);
    input_->ForgetWindow(window);
    compositor_->ForgetWindow(window);
    if (window.parent_) std::erase(window.parent_->children_, &window);
    windows_.erase(handle);
    window.handle_ = 0;
    window.system_ = nullptr;
    window.parent_ = nullptr;
    window.owner_ = nullptr;
    shell_->ActiveTitleChanged();
}

// Null for a handle that is not in the map, which includes 0, as that is never given out.
Window* WindowSystem::FromHandle(WindowHandle handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second;
}

Window* WindowSystem::FindWindow(std::u16string_view className, std::u16string_view title) const {
    for (Window* window : compositor_->TopLevelWindows()) {
        if (window->ClassName() == className && window->Text() == title) return window;
    }
    return nullptr;
}

// Calls the handler directly, without the queue. An answer of 0 is still an answer; only an empty
// optional leads to DefaultHandling.
std::intptr_t WindowSystem::Send(Window& window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!window.IsCreated()) return 0;
    const Message m{window.handle_, message, wParam, lParam};
    std::optional<std::intptr_t> answer = window.OnMessage(m);
    if (answer) return *answer;
    // The handler may have destroyed the window; then there is nothing left to default.
    if (!window.IsCreated()) return 0;
    return window.DefaultHandling(m);
}

}  // namespace quillo::platform
