// The wait cursor: a busy mark in the middle of the screen while long work runs on the UI thread.
// Showing it puts the mark on the screen at once (the work that follows blocks the loop);
// restoring it takes the mark away. Calls nest: the mark goes when the last one is restored.
#pragma once

namespace quillo::platform {

void ShowWaitCursor();
void RestoreCursor();
bool IsWaitCursorShown();

// Shows the wait cursor for the life of the object.
class WaitCursor {
public:
    WaitCursor() { ShowWaitCursor(); }
    ~WaitCursor() { RestoreCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace quillo::platform
