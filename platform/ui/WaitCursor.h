// The wait cursor: a busy mark in the middle of the screen while long work runs on the UI thread.
// Showing it puts the mark on the screen at once (the work that follows blocks the loop);
// restoring it takes the mark away. Calls nest: the mark goes when the last one is restored. The
// mark is shown on the window system of the window given; a window that is not created shows none.
#pragma once

namespace quillo::platform {

class Window;
class WindowSystem;

void ShowWaitCursor(const Window& window);
void RestoreCursor(const Window& window);
bool IsWaitCursorShown(const Window& window);
// How far the work under the wait cursor has come, in thousandths (a bar under the mark); -1 none.
void SetWaitProgress(const Window& window, int permille);

// Shows the wait cursor for the life of the object.
class WaitCursor {
public:
    explicit WaitCursor(const Window& window);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    WindowSystem* system_;
};

// Takes every busy mark away for the life of the object and puts them back after, for a message
// box that waits for the user in the middle of long work: the mark would sit over its button.
class WaitCursorPause {
public:
    explicit WaitCursorPause(const Window& window);
    ~WaitCursorPause();
    WaitCursorPause(const WaitCursorPause&) = delete;
    WaitCursorPause& operator=(const WaitCursorPause&) = delete;

private:
    WindowSystem* system_;
    int marks_ = 0;
};

}  // namespace quillo::platform
