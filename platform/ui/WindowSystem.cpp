#include "platform/ui/WindowSystem.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>

#include "platform/Keys.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/LockScreen.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Post.h"
#include "platform/ui/TaskBar.h"
#include "platform/ui/Theme.h"

namespace quillo::platform {

namespace {

// The process's window system. Post reads it from other threads and must not see it go away
// half-way, so Post holds the mutex; the UI thread's many lookups only read the pointer.
std::mutex gCurrentMutex;
std::atomic<WindowSystem*> gCurrent{nullptr};

LogFont BoldStockFont() {
    LogFont font = StockDialogFont();
    font.weight = LogFont::kBoldWeight;
    return font;
}

// The character a device key types, for keys that type one (digits, '*' and '#').
char16_t TypedCharacter(int key) {
    if (key >= kKey0 && key <= kKey9) return static_cast<char16_t>(u'0' + (key - kKey0));
    if (key == kKeyStar) return u'*';
    if (key == kKeyHash) return u'#';
    return 0;
}

}  // namespace

bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::lock_guard lock(gCurrentMutex);
    WindowSystem* system = gCurrent.load();
    return system && system->Post(window, message, wParam, lParam);
}

WindowSystem::WindowSystem(Device& device, const ResourceCatalog& resources)
    : device_(device), resources_(resources), systemFont_(StockDialogFont()), boldFont_(BoldStockFont()) {
    {
        std::lock_guard lock(gCurrentMutex);
        gCurrent = this;
    }
    taskBar_ = std::make_unique<TaskBar>();
    const Rect screen = ScreenBounds();
    CreateTopLevel(*taskBar_, nullptr, {0, 0, screen.right, theme::kBarHeight}, WindowBand::kTaskBar);
}

WindowSystem::~WindowSystem() {
    if (menu_) menu_->Drop();
    menu_.reset();
    while (!menuBars_.empty()) {
        std::unique_ptr<MenuBar> bar = std::move(menuBars_.back());
        menuBars_.pop_back();
        Destroy(*bar, false);
    }
    if (lockScreen_) Destroy(*lockScreen_, false);
    lockScreen_.reset();
    if (taskBar_) Destroy(*taskBar_, false);
    taskBar_.reset();
    // Windows whose objects outlive the system are only let go of: they cannot be reached anymore.
    std::vector<Window*> remaining;
    for (auto& [handle, window] : windows_) remaining.push_back(window);
    for (Window* window : remaining) {
        window->system_ = nullptr;
        window->handle_ = 0;
        window->children_.clear();
    }
    std::lock_guard lock(gCurrentMutex);
    if (gCurrent.load() == this) gCurrent.store(nullptr);
}

WindowSystem* WindowSystem::Current() { return gCurrent.load(); }

Rect WindowSystem::ScreenBounds() const {
    const DeviceProfile& profile = device_.Profile();
    return {0, 0, profile.width, profile.height};
}

Rect WindowSystem::WorkArea() const {
    const Rect screen = ScreenBounds();
    return {0, theme::kBarHeight, screen.right, screen.bottom - theme::kBarHeight};
}

Rect WindowSystem::SoftKeyBarRect() const {
    const Rect screen = ScreenBounds();
    return {0, screen.bottom - theme::kBarHeight, screen.right, screen.bottom};
}

// ---- Windows

bool WindowSystem::Register(Window& window, Window* parent, Window* owner, const Rect& rect) {
    if (window.IsCreated()) return false;
    window.system_ = this;
    window.handle_ = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    window.parent_ = parent;
    window.owner_ = owner;
    window.rect_ = rect;
    window.needsPaint_ = true;
    window.needsErase_ = true;
    windows_[window.handle_] = &window;
    {
        std::lock_guard lock(queueMutex_);
        liveHandles_.insert(window.handle_);
    }
    screenDirty_ = true;
    return true;
}

bool WindowSystem::CreateTopLevel(Window& window, Window* owner, const Rect& rect, WindowBand band) {
    if (!Register(window, nullptr, owner, rect)) return false;
    window.band_ = band;
    window.backing_ = Bitmap(std::max(0, rect.Width()), std::max(0, rect.Height()), window.BackgroundColor());
    // Keep the bands in order: a new window goes on top of its own band.
    auto position = std::find_if(topLevels_.begin(), topLevels_.end(),
                                 [band](const Window* w) { return w->band_ > band; });
    topLevels_.insert(position, &window);
    Send(window, kMsgCreate);
    return true;
}

bool WindowSystem::CreateChild(Window& window, Window& parent, const Rect& rect, int id) {
    if (!parent.IsCreated()) return false;
    if (!Register(window, &parent, nullptr, rect)) return false;
    window.id_ = id;
    parent.children_.push_back(&window);
    Send(window, kMsgCreate);
    return true;
}

void WindowSystem::PlaceAbove(Window& window, Window& below) {
    auto it = std::find(topLevels_.begin(), topLevels_.end(), &window);
    if (it == topLevels_.end() || window.band_ != below.band_) return;
    topLevels_.erase(it);
    auto at = std::find(topLevels_.begin(), topLevels_.end(), &below);
    topLevels_.insert(at == topLevels_.end() ? at : at + 1, &window);
    screenDirty_ = true;
}

void WindowSystem::DestroyWindow(Window& window) { Destroy(window, true); }

void WindowSystem::Destroy(Window& window, bool notify) {
    if (!window.IsCreated() || window.system_ != this) return;
    if (menu_ && (&menu_->Owner() == &window || IsInside(&menu_->Owner(), &window))) {
        menu_->Drop();
        if (!menu_->IsTracked()) menu_.reset();
    }
    if (notify) Send(window, kMsgDestroy);
    // Children go after their parent heard of its end, last made first.
    while (!window.children_.empty()) {
        Window* child = window.children_.back();
        Destroy(*child, notify);
        if (!window.children_.empty() && window.children_.back() == child) window.children_.pop_back();
    }
    // The soft-key bars that belong to the window go with it.
    for (std::size_t i = 0; i < menuBars_.size();) {
        if (menuBars_[i]->Owner() == &window) {
            std::unique_ptr<MenuBar> bar = std::move(menuBars_[i]);
            menuBars_.erase(menuBars_.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(*bar, notify);
        } else {
            ++i;
        }
    }
    Forget(window);
}

void WindowSystem::Forget(Window& window) {
    const WindowHandle handle = window.handle_;
    std::erase_if(timers_, [handle](const Timer& t) { return t.window == handle; });
    std::erase_if(hotKeys_, [handle](const HotKey& h) { return h.window == handle; });
    if (focus_ == &window) focus_ = nullptr;
    for (Window* top : topLevels_) {
        if (top->lastFocus_ == &window) top->lastFocus_ = nullptr;
    }
    if (window.parent_) {
        std::erase(window.parent_->children_, &window);
    } else {
        std::erase(topLevels_, &window);
    }
    std::erase(modal_, &window);
    windows_.erase(handle);
    {
        std::lock_guard lock(queueMutex_);
        liveHandles_.erase(handle);
    }
    window.handle_ = 0;
    window.system_ = nullptr;
    window.parent_ = nullptr;
    window.owner_ = nullptr;
    window.lastFocus_ = nullptr;
    window.backing_ = Bitmap();
    screenDirty_ = true;
    ActiveTitleChanged();
}

Window* WindowSystem::FromHandle(WindowHandle handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second;
}

Window* WindowSystem::FindWindow(std::u16string_view className, std::u16string_view title) const {
    for (Window* window : topLevels_) {
        if (window->ClassName() == className && window->Text() == title) return window;
    }
    return nullptr;
}

// ---- Messages

bool WindowSystem::Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    {
        std::lock_guard lock(queueMutex_);
        if (!liveHandles_.contains(window)) return false;
        queue_.push_back({window, message, wParam, lParam});
    }
    device_.Wake();
    return true;
}

std::intptr_t WindowSystem::Send(Window& window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!window.IsCreated()) return 0;
    const Message m{window.handle_, message, wParam, lParam};
    std::optional<std::intptr_t> answer = window.OnMessage(m);
    if (answer) return *answer;
    // The handler may have destroyed the window; then there is nothing left to default.
    if (!window.IsCreated()) return 0;
    return window.DefaultHandling(m);
}

std::size_t WindowSystem::PendingMessages() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

bool WindowSystem::DeliverOnePosted() {
    Message message;
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.empty()) return false;
        message = queue_.front();
        queue_.pop_front();
    }
    if (Window* window = FromHandle(message.window)) Send(*window, message.id, message.wParam, message.lParam);
    return true;
}

void WindowSystem::PostAutomation(std::function<void()> step) {
    {
        std::lock_guard lock(queueMutex_);
        automation_.push_back(std::move(step));
    }
    device_.Wake();
}

bool WindowSystem::RunOneAutomation() {
    std::function<void()> step;
    {
        std::lock_guard lock(queueMutex_);
        if (automation_.empty()) return false;
        step = std::move(automation_.front());
        automation_.pop_front();
    }
    if (step) step();
    return true;
}

// ---- Loops

void WindowSystem::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (DeliverOnePosted()) continue;
        if (RunOneAutomation()) continue;
        if (FireDueTimers()) continue;
        UpdateScreen();
        if (done()) break;
        InputEvent event;
        const std::optional<std::uint64_t> delay = NextTimerDelay();
        const int timeout = delay ? static_cast<int>(std::min<std::uint64_t>(*delay, INT_MAX)) : -1;
        if (device_.WaitEvent(event, timeout)) RouteInput(event);
    }
}

void WindowSystem::ProcessPending() {
    while (DeliverOnePosted() || RunOneAutomation()) {
    }
    // Each due timer ticks once here, so a short period cannot keep this from returning.
    const std::uint64_t now = device_.NowMs();
    std::vector<std::pair<WindowHandle, int>> due;
    for (const Timer& timer : timers_) {
        if (timer.due <= now) due.emplace_back(timer.window, timer.id);
    }
    for (auto [handle, id] : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.window == handle && t.id == id; });
        if (it == timers_.end()) continue;
        it->due = now + it->period;
        if (Window* window = FromHandle(handle)) Send(*window, kMsgTimer, static_cast<std::uintptr_t>(id));
    }
    while (DeliverOnePosted() || RunOneAutomation()) {
    }
    UpdateScreen();
}

// ---- Modal stack and focus

void WindowSystem::PushModal(Window& window) {
    modal_.push_back(&window);
    ActiveTitleChanged();
}

void WindowSystem::PopModal(Window& window) {
    std::erase(modal_, &window);
    ActiveTitleChanged();
}

void WindowSystem::SetFocus(Window* window) {
    if (window && (!window->IsCreated() || window->system_ != this)) return;
    if (window == focus_) return;
    Window* old = focus_;
    focus_ = window;
    if (window && window->parent_) window->TopLevel()->lastFocus_ = window;
    if (old) Send(*old, kMsgKillFocus, window ? window->handle_ : 0);
    // The kill-focus handler may have moved the focus elsewhere; then that move stands.
    if (window && focus_ == window) Send(*window, kMsgSetFocus, old && old->IsCreated() ? old->handle_ : 0);
}

void WindowSystem::Activate(Window& topLevel) {
    Window* target = topLevel.lastFocus_;
    if (!target || !target->IsCreated() || !IsInside(target, &topLevel) || !target->IsEnabled()) target = &topLevel;
    SetFocus(target);
}

// ---- Timers

bool WindowSystem::SetTimer(Window& window, int id, std::uint32_t periodMs) {
    if (!window.IsCreated()) return false;
    // A period of 0 would tick on every round of the loop and starve input; one millisecond is
    // the shortest.
    const std::uint32_t period = std::max<std::uint32_t>(periodMs, 1);
    const std::uint64_t due = device_.NowMs() + period;
    for (Timer& timer : timers_) {
        if (timer.window == window.handle_ && timer.id == id) {
            timer.period = period;
            timer.due = due;
            return true;
        }
    }
    timers_.push_back({window.handle_, id, period, due});
    return true;
}

bool WindowSystem::KillTimer(Window& window, int id) {
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window.handle_ && t.id == id; });
    return timers_.size() != before;
}

std::optional<std::uint64_t> WindowSystem::NextTimerDelay() const {
    if (timers_.empty()) return std::nullopt;
    const std::uint64_t now = device_.NowMs();
    std::uint64_t next = UINT64_MAX;
    for (const Timer& timer : timers_) next = std::min(next, timer.due);
    return next <= now ? 0 : next - now;
}

bool WindowSystem::FireDueTimers() {
    const std::uint64_t now = device_.NowMs();
    Timer* first = nullptr;
    for (Timer& timer : timers_) {
        if (timer.due <= now && (!first || timer.due < first->due)) first = &timer;
    }
    if (!first) return false;
    first->due = now + first->period;
    const WindowHandle handle = first->window;
    const int id = first->id;
    if (Window* window = FromHandle(handle)) Send(*window, kMsgTimer, static_cast<std::uintptr_t>(id));
    return true;
}

// ---- Hot keys

bool WindowSystem::RegisterHotKey(Window& window, int id, int modifiers, int key) {
    if (!window.IsCreated()) return false;
    for (const HotKey& hotKey : hotKeys_) {
        if (hotKey.modifiers == modifiers && hotKey.key == key) return false;
        if (hotKey.window == window.handle_ && hotKey.id == id) return false;
    }
    hotKeys_.push_back({window.handle_, id, modifiers, key});
    return true;
}

bool WindowSystem::UnregisterHotKey(Window& window, int id) {
    const auto before = hotKeys_.size();
    std::erase_if(hotKeys_, [&](const HotKey& h) { return h.window == window.handle_ && h.id == id; });
    return hotKeys_.size() != before;
}

bool WindowSystem::ReleaseHotKey(int modifiers, int key) {
    const auto before = hotKeys_.size();
    std::erase_if(hotKeys_, [&](const HotKey& h) { return h.modifiers == modifiers && h.key == key; });
    return hotKeys_.size() != before;
}

Window* WindowSystem::HotKeyHolder(int modifiers, int key) const {
    for (const HotKey& hotKey : hotKeys_) {
        if (hotKey.modifiers == modifiers && hotKey.key == key) return FromHandle(hotKey.window);
    }
    return nullptr;
}

// ---- Menus

MenuSession* WindowSystem::OpenMenu() const { return menu_ && menu_->IsOpen() ? menu_.get() : nullptr; }

void WindowSystem::ReleaseClosedMenu() {
    if (menu_ && !menu_->IsOpen() && !menu_->IsTracked()) menu_.reset();
}

MenuSession* WindowSystem::BeginMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft, MenuBar* source) {
    ReleaseClosedMenu();
    if (menu_) return nullptr;
    int position = 0;
    if (source) {
        // The position of the pop-up in the bar's menu, for kMsgInitMenuPopup.
        Menu& barMenu = source->GetMenu();
        for (int i = 0; i < barMenu.ItemCount(); ++i) {
            if (barMenu.SubMenu(i) == &menu) position = i;
        }
    }
    menu_ = std::make_unique<MenuSession>(*this, menu, owner, anchor, alignLeft, position);
    menu_->SetSourceBar(source);
    menu_->Open();
    return menu_.get();
}

int WindowSystem::TrackMenu(Menu& menu, Window& owner, const Rect& anchor, bool alignLeft, MenuBar* source) {
    MenuSession* session = BeginMenu(menu, owner, anchor, alignLeft, source);
    if (!session) return 0;
    session->SetTracked(true);
    RunUntil([this] { return !menu_ || !menu_->IsOpen(); });
    const int result = menu_ ? menu_->Result() : 0;
    menu_.reset();
    return result;
}

bool WindowSystem::ChooseMenuPath(const std::vector<std::u16string>& path) {
    // A locked device offers no menu.
    if (IsLocked()) return false;
    if (!OpenMenu()) {
        Window* active = ActiveWindow();
        MenuBar* bar = active ? MenuBarOf(*active) : nullptr;
        if (!bar || !bar->OpenDropDown()) return false;
    }
    MenuSession* menu = OpenMenu();
    const bool chosen = menu && menu->FollowPath(path);
    ReleaseClosedMenu();
    return chosen;
}

void WindowSystem::DropMenu() {
    if (!menu_) return;
    menu_->Drop();
    if (!menu_->IsTracked()) menu_.reset();
}

// ---- Screen size

bool WindowSystem::ResizeScreen(int width, int height) {
    const DeviceProfile before = device_.Profile();
    if (!device_.ResizeScreen(width, height)) return false;
    if (device_.Profile().width != before.width || device_.Profile().height != before.height) ScreenResized();
    return true;
}

void WindowSystem::ScreenResized() {
    // A menu hangs from a soft key that is about to move: it closes, as a menu does when its window
    // is resized.
    DropMenu();
    const Rect screen = ScreenBounds();
    if (taskBar_ && taskBar_->IsCreated()) taskBar_->Move({0, 0, screen.right, theme::kBarHeight}, true);
    for (const auto& bar : menuBars_) bar->Move(SoftKeyBarRect(), true);
    const std::vector<Window*> tops = topLevels_;
    for (Window* top : tops) {
        if (!top->IsCreated()) continue;
        if (auto* dialog = dynamic_cast<Dialog*>(top); dialog && dialog->IsSizedToFullScreen()) {
            dialog->Move(WorkArea(), true);
            dialog->LayOutFromTemplate();
        } else if (auto* box = dynamic_cast<MessageBoxWindow*>(top)) {
            box->Move(box->Layout(WorkArea(), systemFont_), true);
        }
    }
    for (Window* top : tops) {
        if (top->IsCreated()) Send(*top, kMsgDisplayChange, 32, MakeLong(screen.right, screen.bottom));
    }
    screenDirty_ = true;
}

// ---- Soft-key bars and shell

MenuBar* WindowSystem::AttachMenuBar(Window& owner, std::unique_ptr<MenuBar> bar) {
    if (!bar || !owner.IsCreated() || !owner.IsTopLevel()) return nullptr;
    // A window has one bar: a new one replaces the old.
    for (std::size_t i = 0; i < menuBars_.size(); ++i) {
        if (menuBars_[i]->Owner() == &owner) {
            std::unique_ptr<MenuBar> old = std::move(menuBars_[i]);
            menuBars_.erase(menuBars_.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(*old, true);
            break;
        }
    }
    if (!CreateTopLevel(*bar, &owner, SoftKeyBarRect(), WindowBand::kNormal)) return nullptr;
    PlaceAbove(*bar, owner);
    menuBars_.push_back(std::move(bar));
    return menuBars_.back().get();
}

MenuBar* WindowSystem::MenuBarOf(const Window& owner) const {
    for (const auto& bar : menuBars_) {
        if (bar->Owner() == &owner) return bar.get();
    }
    return nullptr;
}

void WindowSystem::ActiveTitleChanged() {
    if (taskBar_ && taskBar_->IsCreated()) taskBar_->Invalidate(false);
}

void WindowSystem::SetShellFailure(ShellOperation operation, bool fail) {
    if (operation == ShellOperation::kInitDialog) failInitDialog_ = fail;
    if (operation == ShellOperation::kCreateMenuBar) failCreateMenuBar_ = fail;
}

bool WindowSystem::ShellFails(ShellOperation operation) const {
    return operation == ShellOperation::kInitDialog ? failInitDialog_ : failCreateMenuBar_;
}

void WindowSystem::Lock() {
    if (lockScreen_) return;
    auto screen = std::make_unique<LockScreen>();
    if (!CreateTopLevel(*screen, nullptr, ScreenBounds(), WindowBand::kLock)) return;
    lockScreen_ = std::move(screen);
}

void WindowSystem::Unlock() {
    if (!lockScreen_) return;
    std::unique_ptr<LockScreen> screen = std::move(lockScreen_);
    Destroy(*screen, true);
}

// ---- Fonts

const Font& WindowSystem::GetFont(const LogFont& description) {
    for (const auto& [key, font] : fonts_) {
        if (key == description) return font;
    }
    fonts_.emplace_back(description, Font(description));
    return fonts_.back().second;
}

// ---- Wait cursor

void WindowSystem::BeginWait() {
    if (++waitCount_ == 1) {
        // Only the mark is added: windows are not painted in the middle of the work that waits.
        Compose();
        device_.Present();
    }
}

void WindowSystem::EndWait() {
    if (waitCount_ == 0) return;
    if (--waitCount_ == 0) {
        Compose();
        device_.Present();
    }
}

// ---- Input routing

void WindowSystem::RouteInput(const InputEvent& event) {
    // The lock takes what the user presses and taps; what the desktop itself sends (a close
    // request) still goes its way.
    const bool pressed = event.kind == InputKind::kKeyDown || event.kind == InputKind::kKeyUp ||
                         event.kind == InputKind::kText || event.kind == InputKind::kTap;
    if (lockScreen_ && pressed) {
        if (lockScreen_->TakeInput(event) == LockInput::kUnlock) Unlock();
        return;
    }
    switch (event.kind) {
        case InputKind::kKeyDown: RouteKeyDown(event.key); break;
        case InputKind::kKeyUp: break;
        case InputKind::kText: RouteText(event.text); break;
        case InputKind::kTap: RouteTap(event.x, event.y); break;
        case InputKind::kClose: RouteClose(); break;
        case InputKind::kResize: ScreenResized(); break;
    }
    // A menu opened without a loop waiting for it (the automation's way) ends with the input
    // that closed it.
    ReleaseClosedMenu();
}

void WindowSystem::RouteKeyDown(int key) {
    swallowText_ = 0;
    for (const HotKey& hotKey : hotKeys_) {
        if (hotKey.modifiers == 0 && hotKey.key == key) {
            const int id = hotKey.id;
            if (Window* holder = FromHandle(hotKey.window)) {
                swallowText_ = TypedCharacter(key);
                Send(*holder, kMsgHotKey, static_cast<std::uintptr_t>(id), MakeHotKeyParam(0, key));
                return;
            }
        }
    }
    if (MenuSession* menu = OpenMenu()) {
        menu->HandleKey(key);
        return;
    }
    Window* active = ActiveWindow();
    if (!active) return;
    MenuBar* bar = MenuBarOf(*active);
    if (key == kKeySoftLeft || key == kKeySoftRight) {
        if (bar) bar->Press(key == kKeySoftLeft ? MenuBar::kLeft : MenuBar::kRight);
        return;
    }
    if (key == kKeyBack && bar) {
        // The soft-key bar owns the Back key: it cancels, unless the window asked for the key.
        if (bar->OverridesBackKey()) {
            Send(*active, kMsgHotKey, static_cast<std::uintptr_t>(kKeyBack), MakeHotKeyParam(0, kKeyBack));
        } else {
            Send(*active, kMsgCommand, MakeCommandParam(kIdCancel), 0);
        }
        return;
    }
    Window* target = focus_ && IsInside(focus_, active) ? focus_ : active;
    if (auto* control = dynamic_cast<Control*>(target); control && control->WantsKey(key)) {
        Send(*control, kMsgKeyDown, static_cast<std::uintptr_t>(key));
        return;
    }
    // What the focused control does not use is the window's: a dialog moves the focus, turns
    // Action into OK and Back into Cancel.
    Send(*active, kMsgKeyDown, static_cast<std::uintptr_t>(key),
         static_cast<std::intptr_t>(target != active ? target->handle_ : 0));
}

void WindowSystem::RouteText(const std::u16string& text) {
    if (OpenMenu()) return;
    Window* active = ActiveWindow();
    if (!active) return;
    Window* target = focus_ && IsInside(focus_, active) ? focus_ : active;
    for (char16_t ch : text) {
        if (swallowText_ != 0 && ch == swallowText_) {
            swallowText_ = 0;
            continue;
        }
        swallowText_ = 0;
        if (!target->IsCreated()) break;
        Send(*target, kMsgChar, ch);
    }
}

Window* WindowSystem::TopLevelAt(int x, int y) const {
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
        Window* window = *it;
        if (window->IsVisible() && window->ScreenRect().Contains(x, y)) return window;
    }
    return nullptr;
}

Window* WindowSystem::DeepestChildAt(Window& topLevel, int x, int y) const {
    Window* found = nullptr;
    Window* level = &topLevel;
    while (level) {
        Window* next = nullptr;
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

void WindowSystem::RouteTap(int x, int y) {
    if (MenuSession* menu = OpenMenu()) {
        menu->HandleTap(x, y);
        return;
    }
    Window* top = TopLevelAt(x, y);
    if (!top) return;
    Window* active = ActiveWindow();
    const auto local = [x, y](const Window& w) {
        const Rect r = w.ScreenRect();
        return MakeLong(x - r.left, y - r.top);
    };
    if (top->Kind() == WindowKind::kTaskBar) {
        Send(*top, kMsgTap, 0, local(*top));
        return;
    }
    if (top->Kind() == WindowKind::kMenuBar) {
        if (top->Owner() == active) Send(*top, kMsgTap, 0, local(*top));
        return;
    }
    // Windows below the active modal window take no input.
    if (top != active) return;
    Window* child = DeepestChildAt(*top, x, y);
    if (child && child->IsEnabled() && IsInside(child, top)) {
        if (child->IsFocusable()) SetFocus(child);
        if (child->IsCreated()) Send(*child, kMsgTap, 0, local(*child));
        return;
    }
    Send(*top, kMsgTap, 0, local(*top));
}

void WindowSystem::RouteClose() {
    if (MenuSession* menu = OpenMenu()) menu->Cancel();
    if (Window* active = ActiveWindow()) Send(*active, kMsgClose);
}

}  // namespace quillo::platform
