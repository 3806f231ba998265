// The compositor: the stacking of the top-level windows (bands: ordinary windows, the task bar,
// open menus, the lock screen), painting what was invalidated, and putting the screen together
// and presenting it.
//
// Windows paint into the backing bitmap of their top-level window, and the screen is put together
// from those bitmaps in stacking order. Keeping one bitmap per top-level window means a menu or a
// message box over a dialog never has to be repainted when the dialog below it paints. Painting
// happens when the loop is idle (UpdateScreen), or at once for one window (Window::Update).
//
// Only what changed is put together again: the top-level windows that painted, or the whole screen
// after a window moved, showed, hid or changed places; the device is told which part of the screen
// changed, so that it shows only that part anew. A page turn thus costs one copy of the reader's
// frame into the screen and the device's one copy of it onto the display.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/Window.h"

namespace quillo::platform {

class Bitmap;
class Device;
class WindowSystem;

class ScreenCompositor {
public:
    ScreenCompositor(WindowSystem& system, Device& device);
    ScreenCompositor(const ScreenCompositor&) = delete;
    ScreenCompositor& operator=(const ScreenCompositor&) = delete;

    // ---- Stacking
    // Top-level windows, bottom to top.
    const std::vector<Window*>& TopLevelWindows() const { return topLevels_; }
    // Puts a new top-level window on top of its band, with a backing bitmap of its size.
    void AddTopLevel(Window& window, WindowBand band);
    // Puts a top-level window right above another one of its band (a soft-key bar above its dialog).
    void PlaceAbove(Window& window, Window& below);
    void ForgetWindow(Window& window);

    // ---- Painting
    // Paints the window (and its children) if it needs painting.
    void PaintWindow(Window& window);
    // Paints what needs it, puts every visible window on the screen and presents it.
    void UpdateScreen();
    // The whole screen is put together again at the next update.
    void MarkScreenDirty();
    // A window drew into its bitmap at `screenAreas` without being asked to paint: those parts of
    // the screen are put together again and presented (with whatever else waits to be shown).
    void ShowAreas(std::span<const Rect> screenAreas);

    // ---- Wait cursor: a busy mark in the middle of the screen while the count is above zero.
    // The mark goes on the screen at once, without painting any window.
    void BeginWait();
    void EndWait();
    bool IsWaiting() const { return waitCount_ > 0; }
    // How far the work the mark stands for has come, in thousandths, shown as a bar under the
    // mark at once; -1 (the default, and again when the mark goes) shows none.
    void SetWaitProgress(int permille);
    int WaitProgress() const { return waitProgress_; }

private:
    void PaintAll();
    bool PaintTree(Window& window, bool force);
    // Puts the part of the screen together and presents it.
    void Compose(const Rect& area);
    void AddDirty(const Rect& area);
    void DrawWaitMark(Bitmap& screen) const;

    WindowSystem& system_;
    Device& device_;
    std::vector<Window*> topLevels_;
    // What changed since the screen was last put together, in screen pixels.
    Rect dirty_{};
    int waitCount_ = 0;
    int waitProgress_ = -1;
};

}  // namespace quillo::platform
