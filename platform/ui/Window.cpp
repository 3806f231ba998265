/*
 * Keeps a window's own state and hands whatever reaches beyond it to the window system: messages,
 * timers, focus and the screen. Setters store the new value first and stop there when the window
 * has no system; otherwise they also send the matching message and mark what must be repainted.
 * Marking only sets flags, and the painting comes later. A child's rectangle is relative to its
 * parent, and controls paint into the backing bitmap of their top-level window.
 */
#include "platform/ui/Window.h"

#include "platform/ui/EventLoop.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Post.h"
#include "platform/ui/ScreenCompositor.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

Window::Window() = default;

Window::~Window() {
    // By now the derived object is gone, so the window is let go of without messages.
    if (system_ && handle_ != 0) system_->ReleaseWindow(*this);
}

// A window counts as inside itself; a null window is inside nothing.
bool IsInside(const Window* window, const Window* ancestor) {
    for (const Window* w = window; w; w = w->Parent()) {
        if (w == ancestor) return true;
    }
    return false;
}

Window* Window::TopLevel() {
    Window* window = this;
    while (window->parent_) window = window->parent_;
    return window;
}

// Adds the origin of each parent on the way up: a control at (10, 20) in a dialog at (0, 26) lies
// at (10, 46) on the screen.
Rect Window::ScreenRect() const {
    Rect rect = rect_;
    for (const Window* p = parent_; p; p = p->parent_) rect = rect.Offset(p->rect_.left, p->rect_.top);
    return rect;
}

void Window::Move(const Rect& rect, bool repaint) {
    const bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    const bool moved = rect.left != rect_.left || rect.top != rect_.top;
    rect_ = rect;
    if (!system_) return;
    // The bitmap takes the new size before kMsgSize goes out, so a handler that paints at once
    // finds it ready. It holds nothing but background then, hence both flags. A move without a
    // resize keeps the pixels.
    if (!parent_ && resized) {
        backing_.Reset(rect.Width(), rect.Height(), BackgroundColor());
        needsPaint_ = true;
        needsErase_ = true;
    }
    system_->Compositor().MarkScreenDirty();
    if (parent_) {
        // A control that moves leaves its old place to be repainted by the dialog.
        parent_->Invalidate(true);
    }
    if (moved) system_->Send(*this, kMsgMove, 0, MakeLong(rect.left, rect.top));
    if (resized) system_->Send(*this, kMsgSize, 0, MakeLong(rect.Width(), rect.Height()));
    // A resize repaints even when the caller did not ask for it.
    if (repaint || resized) Invalidate(true);
}

void Window::SetText(std::u16string_view text) {
    if (text_ == text) return;
    text_ = std::u16string(text);
    if (!system_) return;
    system_->Send(*this, kMsgSetText);
    Invalidate(true);
    if (!parent_) system_->Shell().ActiveTitleChanged();
}

void Window::Enable(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the focus moves, so whoever picks the next control already sees this one as
    // disabled.
    enabled_ = enabled;
    if (!system_) return;
    // A window that loses its use while it has the focus gives the focus to its dialog, which
    // passes it on to the next control that can take it.
    if (!enabled && system_->Input().Focus() == this && parent_) system_->Input().SetFocus(parent_);
    system_->Send(*this, kMsgEnable, enabled ? 1 : 0);
    Invalidate(true);
}

void Window::Show(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    if (!system_) return;
    if (!visible && system_->Input().Focus() == this && parent_) system_->Input().SetFocus(parent_);
    system_->Send(*this, kMsgShowWindow, visible ? 1 : 0);
    system_->Compositor().MarkScreenDirty();
    // The parent is erased and painted too, since hiding a control uncovers the area behind it.
    if (parent_) parent_->Invalidate(true);
    Invalidate(true);
}

// The window's own flag is not enough: a visible control in a hidden dialog is not shown.
bool Window::IsShown() const {
    for (const Window* w = this; w; w = w->parent_) {
        if (!w->visible_) return false;
    }
    return true;
}

void Window::Invalidate(bool erase) {
    needsPaint_ = true;
    // An erase already asked for stays asked for; a later call with false does not cancel it.
    needsErase_ = needsErase_ || erase;
}

void Window::Update() {
    if (!system_) return;
    system_->Compositor().PaintWindow(*TopLevel());
    system_->Compositor().UpdateScreen();
}

void Window::UpdateArea(std::span<const Rect> clientRects) {
    if (!system_) return;
    const Rect screen = ScreenRect();
    std::vector<Rect> rects;
    // Clipped while still in client coordinates, and only then shifted to the screen's.
    for (const Rect& rect : clientRects) rects.push_back(rect.Intersect(ClientRect()).Offset(screen.left, screen.top));
    system_->Compositor().ShowAreas(rects);
}

PaintSession Window::BeginPaint() {
    // With no system or no bitmap yet, the caller still gets a canvas, over this empty bitmap, and
    // need not check for one.
    static Bitmap nothing;
    Window* top = TopLevel();
    if (!system_ || top->backing_.IsEmpty()) return {Canvas(nothing), ClientRect()};
    Canvas canvas(top->backing_);
    if (this == top) return {canvas, ClientRect()};
    const Rect topScreen = top->ScreenRect();
    // The control's place within the top-level bitmap: a dialog at (20, 60) and a control at (30,
    // 80) on the screen give (10, 20).
    const Rect mine = ScreenRect().Offset(-topScreen.left, -topScreen.top);
    return {canvas.Child(mine), ClientRect()};
}

std::intptr_t Window::Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // The 0 given without a system cannot be told from a handler's own 0.
    return system_ ? system_->Send(*this, message, wParam, lParam) : 0;
}

bool Window::PostMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const {
    return system_ && system_->Loop().Post(handle_, message, wParam, lParam);
}

MessagePoster Window::Poster() const { return system_ ? system_->Loop().PosterFor(handle_) : MessagePoster(); }

bool Window::SetTimer(int id, std::uint32_t periodMs) { return system_ && system_->Loop().SetTimer(handle_, id, periodMs); }

bool Window::KillTimer(int id) { return system_ && system_->Loop().KillTimer(handle_, id); }

bool Window::RegisterHotKey(int id, int modifiers, int key) {
    return system_ && system_->Input().RegisterHotKey(*this, id, modifiers, key);
}

bool Window::UnregisterHotKey(int id) { return system_ && system_->Input().UnregisterHotKey(*this, id); }

bool Window::HasFocus() const { return system_ && system_->Input().Focus() == this; }

void Window::SetFocus() {
    if (system_) system_->Input().SetFocus(this);
}

// Looks at direct children only; where two share an id, the first in the list is found.
Window* Window::ChildById(int id) const {
    for (Window* child : children_) {
        if (child->id_ == id) return child;
    }
    return nullptr;
}

std::intptr_t Window::DefaultHandling(const Message& message) {
    switch (message.id) {
        case kMsgEraseBackground: {
            auto* canvas = CanvasOf(message);
            if (canvas) canvas->FillRect(ClientRect(), BackgroundColor());
            return 1;
        }
        case kMsgPaint: {
            PaintSession paint = BeginPaint();
            Paint(paint.canvas);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace quillo::platform
