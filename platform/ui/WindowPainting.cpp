// The painting half of the window system: windows paint into the backing bitmap of their
// top-level window, and the screen is put together from those bitmaps in stacking order. Keeping
// one bitmap per top-level window means a menu or a message box over a dialog never has to be
// repainted when the dialog below it paints.
#include <vector>

#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

bool WindowSystem::PaintTree(Window& window, bool force) {
    if (!window.IsCreated() || !window.visible_) return false;
    bool painted = false;
    const bool self = force || window.needsPaint_;
    if (self) {
        // A child painted because its parent was is erased too: the parent drew over its place.
        const bool erase = window.needsErase_ || force;
        window.needsPaint_ = false;
        window.needsErase_ = false;
        PaintSession session = window.BeginPaint();
        if (erase) Send(window, kMsgEraseBackground, CanvasParam(session.canvas));
        if (window.IsCreated()) Send(window, kMsgPaint);
        painted = true;
    }
    const std::vector<Window*> children = window.children_;
    for (Window* child : children) {
        if (child->IsCreated() && child->parent_ == &window) painted = PaintTree(*child, self) || painted;
    }
    return painted;
}

bool WindowSystem::PaintAll() {
    bool painted = false;
    const std::vector<Window*> tops = topLevels_;
    for (Window* top : tops) {
        if (windows_.contains(top->handle_) && top->handle_ != 0) painted = PaintTree(*top, false) || painted;
    }
    return painted;
}

void WindowSystem::PaintWindow(Window& window) {
    if (window.IsCreated()) PaintTree(*window.TopLevel(), false);
    screenDirty_ = true;
}

void WindowSystem::UpdateScreen() {
    const bool painted = PaintAll();
    if (painted || screenDirty_) {
        Compose();
        device_.Present();
    }
}

void WindowSystem::Compose() {
    Bitmap& screen = device_.Screen();
    Canvas canvas(screen);
    canvas.FillRect(screen.Bounds(), theme::kDesktop);
    for (const Window* top : topLevels_) {
        if (!top->visible_ || top->backing_.IsEmpty()) continue;
        canvas.CopyBitmap(top->backing_, Point{top->rect_.left, top->rect_.top});
    }
    if (waitCount_ > 0) DrawWaitMark(screen);
    screenDirty_ = false;
}

// The busy mark: an hourglass in a framed square in the middle of the screen.
void WindowSystem::DrawWaitMark(Bitmap& screen) const {
    Canvas canvas(screen);
    constexpr int kSize = 56;
    const int left = (screen.Width() - kSize) / 2;
    const int top = (screen.Height() - kSize) / 2;
    const Rect box{left, top, left + kSize, top + kSize};
    canvas.FillRect(box, kWhite);
    canvas.FrameRect(box, kBlack, 2);
    const int l = left + 14, r = left + kSize - 14, t = top + 10, b = top + kSize - 10;
    const int mx = left + kSize / 2, my = top + kSize / 2;
    canvas.Line({l, t}, {r + 1, t}, 3, kBlack);
    canvas.Line({l, b}, {r + 1, b}, 3, kBlack);
    canvas.Line({l + 2, t}, {mx, my}, 2, kBlack);
    canvas.Line({r - 2, t}, {mx, my}, 2, kBlack);
    canvas.Line({mx, my}, {l + 2, b}, 2, kBlack);
    canvas.Line({mx, my}, {r - 2, b}, 2, kBlack);
    // The sand: a small heap at the bottom.
    for (int row = 0; row < 8; ++row) {
        const int half = row + 1;
        canvas.FillRect({mx - half, b - 9 + row, mx + half, b - 8 + row}, kBlack);
    }
}

}  // namespace quillo::platform
