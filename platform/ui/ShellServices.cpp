#include "platform/ui/ShellServices.h"

#include <utility>

#include "platform/Device.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenCompositor.h"
#include "platform/ui/TaskBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

ShellServices::ShellServices(WindowSystem& system, Device& device) : system_(system), device_(device) {}

ShellServices::~ShellServices() = default;

void ShellServices::Open() {
    taskBar_ = std::make_unique<TaskBar>();
    const Rect screen = ScreenBounds();
    system_.CreateTopLevel(*taskBar_, nullptr, {0, 0, screen.right, theme::kBarHeight}, WindowBand::kTaskBar);
}

void ShellServices::Close() {
    while (!menuBars_.empty()) {
        std::unique_ptr<MenuBar> bar = std::move(menuBars_.back());
        menuBars_.pop_back();
        system_.ReleaseWindow(*bar);
    }
    if (taskBar_) system_.ReleaseWindow(*taskBar_);
    taskBar_.reset();
}

// ---- Screen

Rect ShellServices::ScreenBounds() const {
    const DeviceProfile& profile = device_.Profile();
    return {0, 0, profile.width, profile.height};
}

Rect ShellServices::WorkArea() const {
    const Rect screen = ScreenBounds();
    return {0, theme::kBarHeight, screen.right, screen.bottom - theme::kBarHeight};
}

Rect ShellServices::SoftKeyBarRect() const {
    const Rect screen = ScreenBounds();
    return {0, screen.bottom - theme::kBarHeight, screen.right, screen.bottom};
}

bool ShellServices::ResizeScreen(int width, int height) {
    const DeviceProfile before = device_.Profile();
    if (!device_.ResizeScreen(width, height)) return false;
    if (device_.Profile().width != before.width || device_.Profile().height != before.height) ScreenResized();
    return true;
}

void ShellServices::ScreenResized() {
    // A menu hangs from a soft key that is about to move: it closes, as a menu does when its window
    // is resized.
    system_.Menus().DropMenu();
    const Rect screen = ScreenBounds();
    if (taskBar_ && taskBar_->IsCreated()) taskBar_->Move({0, 0, screen.right, theme::kBarHeight}, true);
    for (const auto& bar : menuBars_) bar->Move(SoftKeyBarRect(), true);
    ResizeDialogs();
    // The whole screen is put together again, once: a window that paints at once on the display
    // change (the reader lays its page out again and shows it) takes everything with it, so the
    // new size comes up as one frame.
    system_.Compositor().MarkScreenDirty();
    const std::vector<Window*> tops = system_.Compositor().TopLevelWindows();
    for (Window* top : tops) {
        if (top->IsCreated()) system_.Send(*top, kMsgDisplayChange, 32, MakeLong(screen.right, screen.bottom));
    }
}

// The dialogs sized to the full screen are laid out again from their templates; a message box is
// centred again.
void ShellServices::ResizeDialogs() {
    const std::vector<Window*> tops = system_.Compositor().TopLevelWindows();
    for (Window* top : tops) {
        if (!top->IsCreated()) continue;
        if (auto* dialog = dynamic_cast<Dialog*>(top); dialog && dialog->IsSizedToFullScreen()) {
            dialog->Move(WorkArea(), true);
            dialog->LayOutFromTemplate();
        } else if (auto* box = dynamic_cast<MessageBoxWindow*>(top)) {
            box->Move(box->Layout(WorkArea(), system_.Fonts().SystemFont()), true);
        }
    }
}

// ---- Task bar

void ShellServices::ActiveTitleChanged() {
    if (taskBar_ && taskBar_->IsCreated()) taskBar_->Invalidate(false);
}

// ---- Soft-key bars

void ShellServices::SetBarColors(const theme::BarColors& colors) {
    if (colors == barColors_) return;
    barColors_ = colors;
    if (taskBar_ && taskBar_->IsCreated()) taskBar_->Invalidate(true);
    for (const auto& bar : menuBars_) bar->Invalidate(true);
}

MenuBar* ShellServices::AttachMenuBar(Window& owner, std::unique_ptr<MenuBar> bar) {
    if (!bar || !owner.IsCreated() || !owner.IsTopLevel()) return nullptr;
    // A window has one bar: a new one replaces the old.
    for (std::size_t i = 0; i < menuBars_.size(); ++i) {
        if (menuBars_[i]->Owner() == &owner) {
            std::unique_ptr<MenuBar> old = std::move(menuBars_[i]);
            menuBars_.erase(menuBars_.begin() + static_cast<std::ptrdiff_t>(i));
            system_.DestroyWindow(*old);
            break;
        }
    }
    if (!system_.CreateTopLevel(*bar, &owner, SoftKeyBarRect(), WindowBand::kNormal)) return nullptr;
    system_.Compositor().PlaceAbove(*bar, owner);
    menuBars_.push_back(std::move(bar));
    return menuBars_.back().get();
}

MenuBar* ShellServices::MenuBarOf(const Window& owner) const {
    for (const auto& bar : menuBars_) {
        if (bar->Owner() == &owner) return bar.get();
    }
    return nullptr;
}

void ShellServices::DestroyBarsOf(Window& owner, bool notify) {
    for (std::size_t i = 0; i < menuBars_.size();) {
        if (menuBars_[i]->Owner() != &owner) {
            ++i;
            continue;
        }
        std::unique_ptr<MenuBar> bar = std::move(menuBars_[i]);
        menuBars_.erase(menuBars_.begin() + static_cast<std::ptrdiff_t>(i));
        if (notify) {
            system_.DestroyWindow(*bar);
        } else {
            system_.ReleaseWindow(*bar);
        }
    }
}

// ---- Failures

void ShellServices::SetFailure(ShellOperation operation, bool fail) {
    if (operation == ShellOperation::kInitDialog) failInitDialog_ = fail;
    if (operation == ShellOperation::kCreateMenuBar) failCreateMenuBar_ = fail;
}

bool ShellServices::Fails(ShellOperation operation) const {
    return operation == ShellOperation::kInitDialog ? failInitDialog_ : failCreateMenuBar_;
}

}  // namespace quillo::platform
