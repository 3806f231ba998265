/*
 * Four rectangles are worked out from the windows' normal placement, and the switch then moves the
 * windows between them. Measure before entering the mode, because leaving it restores exactly what
 * was measured.
 */
#include "app/FullScreen.h"

#include "platform/ui/Shell.h"
#include "platform/ui/Window.h"

namespace quillo {

FullScreenRects MeasureFullScreenRects(const platform::Rect& windowRect, const platform::Rect& menuBarRect,
                                       const platform::Rect& screenRect) {
    FullScreenRects rects;
    rects.normalWindowRect = windowRect;
    rects.menuBarRect = menuBarRect;
    rects.screenRect = {0, 0, screenRect.Width(), screenRect.Height()};
    // On a screen 320 high, a bar 26 high is parked from 320 to 346, its width and height
    // unchanged.
    rects.hiddenMenuBarRect = {menuBarRect.left, rects.screenRect.bottom, menuBarRect.right,
                               rects.screenRect.bottom + menuBarRect.Height()};
    return rects;
}

void ApplyFullScreen(bool enter, platform::Window& readerWindow, platform::Window* menuBar,
                     const FullScreenRects& rects) {
    readerWindow.Move(enter ? rects.screenRect : rects.normalWindowRect, true);
    if (menuBar) menuBar->Move(enter ? rects.hiddenMenuBarRect : rects.menuBarRect, true);
    if (platform::Window* taskBar = platform::FindWindow(readerWindow, u"Tray", u"Tray")) taskBar->Show(!enter);
}

}  // namespace quillo
