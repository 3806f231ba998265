#include "platform/ui/ScreenCompositor.h"

#include <algorithm>

#include "platform/Device.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

ScreenCompositor::ScreenCompositor(WindowSystem& system, Device& device) : system_(system), device_(device) {
    MarkScreenDirty();
}

void ScreenCompositor::MarkScreenDirty() { dirty_ = device_.Screen().Bounds(); }

void ScreenCompositor::AddDirty(const Rect& area) {
    if (area.IsEmpty()) return;
    if (dirty_.IsEmpty()) {
        dirty_ = area;
        return;
    }
    dirty_ = {std::min(dirty_.left, area.left), std::min(dirty_.top, area.top), std::max(dirty_.right, area.right),
              std::max(dirty_.bottom, area.bottom)};
}

// ---- Stacking

void ScreenCompositor::AddTopLevel(Window& window, WindowBand band) {
    window.band_ = band;
    window.backing_ = Bitmap(std::max(0, window.rect_.Width()), std::max(0, window.rect_.Height()),
                             window.BackgroundColor());
    // Keep the bands in order: a new window goes on top of its own band.
    auto position = std::find_if(topLevels_.begin(), topLevels_.end(),
                                 [band](const Window* w) { return w->band_ > band; });
    topLevels_.insert(position, &window);
    MarkScreenDirty();
}

void ScreenCompositor::PlaceAbove(Window& window, Window& below) {
    auto it = std::find(topLevels_.begin(), topLevels_.end(), &window);
    if (it == topLevels_.end() || window.band_ != below.band_) return;
    topLevels_.erase(it);
    auto at = std::find(topLevels_.begin(), topLevels_.end(), &below);
    topLevels_.insert(at == topLevels_.end() ? at : at + 1, &window);
    MarkScreenDirty();
}

void ScreenCompositor::ForgetWindow(Window& window) {
    if (!window.parent_) std::erase(topLevels_, &window);
    window.backing_ = Bitmap();
    MarkScreenDirty();
}

// ---- Painting

bool ScreenCompositor::PaintTree(Window& window, bool force) {
    if (!window.IsCreated() || !window.visible_) return false;
    bool painted = false;
    const bool self = force || window.needsPaint_;
    if (self) {
        // A child painted because its parent was is erased too: the parent drew over its place.
        const bool erase = window.needsErase_ || force;
        window.needsPaint_ = false;
        window.needsErase_ = false;
        PaintSession session = window.BeginPaint();
        if (erase) system_.Send(window, kMsgEraseBackground, CanvasParam(session.canvas));
        if (window.IsCreated()) system_.Send(window, kMsgPaint);
        painted = true;
    }
    // By index, without a copy: a paint handler may add or remove windows, and a frame is painted
    // without the heap.
    for (std::size_t i = 0; i < window.children_.size(); ++i) {
        Window* child = window.children_[i];
        if (child->IsCreated() && child->parent_ == &window) painted = PaintTree(*child, self) || painted;
    }
    return painted;
}

void ScreenCompositor::PaintAll() {
    for (std::size_t i = 0; i < topLevels_.size(); ++i) {
        Window* top = topLevels_[i];
        if (top->handle_ == 0 || system_.FromHandle(top->handle_) != top) continue;
        if (PaintTree(*top, false) && top->visible_) AddDirty(top->rect_);
    }
}

void ScreenCompositor::PaintWindow(Window& window) {
    if (!window.IsCreated()) return;
    Window& top = *window.TopLevel();
    if (PaintTree(top, false) && top.visible_) AddDirty(top.rect_);
}

void ScreenCompositor::ShowAreas(std::span<const Rect> screenAreas) {
    for (const Rect& area : screenAreas) AddDirty(area);
    UpdateScreen();
}

void ScreenCompositor::UpdateScreen() {
    PaintAll();
    if (!dirty_.IsEmpty()) Compose(dirty_);
}

void ScreenCompositor::Compose(const Rect& area) {
    Bitmap& screen = device_.Screen();
    const Rect changed = area.Intersect(screen.Bounds());
    dirty_ = {};
    if (changed.IsEmpty()) return;
    Canvas canvas(screen);
    canvas.SetClip(changed);
    // The desktop shows only where no window covers the area; a page turn's area is the reader's.
    const bool covered = std::any_of(topLevels_.begin(), topLevels_.end(), [&](const Window* top) {
        return top->visible_ && !top->backing_.IsEmpty() && top->rect_.Intersect(changed) == changed;
    });
    if (!covered) canvas.FillRect(changed, theme::kDesktop);
    for (const Window* top : topLevels_) {
        if (!top->visible_ || top->backing_.IsEmpty() || top->rect_.Intersect(changed).IsEmpty()) continue;
        canvas.CopyBitmap(top->backing_, Point{top->rect_.left, top->rect_.top});
    }
    if (waitCount_ > 0) DrawWaitMark(screen);
    device_.PresentArea(changed.left, changed.top, changed.right, changed.bottom);
}

// ---- Wait cursor

void ScreenCompositor::BeginWait() {
    if (++waitCount_ == 1) {
        // Only the mark is added: windows are not painted in the middle of the work that waits.
        Compose(device_.Screen().Bounds());
    }
}

void ScreenCompositor::EndWait() {
    if (waitCount_ == 0) return;
    if (--waitCount_ == 0) {
        waitProgress_ = -1;
        Compose(device_.Screen().Bounds());
    }
}

void ScreenCompositor::SetWaitProgress(int permille) {
    permille = std::clamp(permille, -1, 1000);
    if (permille == waitProgress_) return;
    waitProgress_ = permille;
    if (waitCount_ > 0) Compose(device_.Screen().Bounds());
}

// The busy mark: an hourglass in a framed square in the middle of the screen.
void ScreenCompositor::DrawWaitMark(Bitmap& screen) const {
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
    // Long work that knows how far it has come shows it in a bar under the mark.
    if (waitProgress_ >= 0) {
        constexpr int kBarWidth = 160;
        constexpr int kBarHeight = 14;
        const int barLeft = (screen.Width() - kBarWidth) / 2;
        const int barTop = top + kSize + 8;
        const Rect bar{barLeft, barTop, barLeft + kBarWidth, barTop + kBarHeight};
        canvas.FillRect(bar, kWhite);
        const int filled = (kBarWidth - 6) * waitProgress_ / 1000;
        canvas.FillRect({barLeft + 3, barTop + 3, barLeft + 3 + filled, barTop + kBarHeight - 3}, kBlack);
        canvas.FrameRect(bar, kBlack, 2);
    }
}

}  // namespace quillo::platform
