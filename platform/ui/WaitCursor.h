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

// Takes every busy mark away for the life of the object and puts them back after, for a message
// box that waits for the user in the middle of long work: the mark would sit over its button.
class WaitCursorPause {
public:
    WaitCursorPause() {
        for (; IsWaitCursorShown(); ++marks_) RestoreCursor();
    }
    ~WaitCursorPause() {
        for (; marks_ > 0; --marks_) ShowWaitCursor();
    }
    WaitCursorPause(const WaitCursorPause&) = delete;
    WaitCursorPause& operator=(const WaitCursorPause&) = delete;

private:
    int marks_ = 0;
};

}  // namespace quillo::platform
