// Full-screen mode: the page gets the whole screen. Entering it moves the reader window over the
// whole screen, moves its soft-key bar just below the screen and hides the shell's task bar;
// leaving it puts both windows back where the shell placed them at start-up and shows the task
// bar again. The rectangles are taken once, at start-up.
#pragma once

#include "platform/gfx/Bitmap.h"

namespace quillo::platform {
class Window;
}

namespace quillo {

struct FullScreenRects {
    platform::Rect normalWindowRect;   // the reader window as the shell sized it
    platform::Rect menuBarRect;        // its soft-key bar as the shell placed it
    platform::Rect screenRect;         // (0, 0, screen width, screen height)
    platform::Rect hiddenMenuBarRect;  // the bar moved down so that its top is the screen's bottom

    bool operator==(const FullScreenRects&) const = default;
};

FullScreenRects MeasureFullScreenRects(const platform::Rect& windowRect, const platform::Rect& menuBarRect,
                                       const platform::Rect& screenRect);

// Moves the windows into full-screen mode (enter) or back (leave), repainting both, and hides or
// shows the task bar (the top-level window of class "Tray" titled "Tray") when there is one.
// Without a soft-key bar only the reader window moves.
void ApplyFullScreen(bool enter, platform::Window& readerWindow, platform::Window* menuBar,
                     const FullScreenRects& rects);

}  // namespace quillo
