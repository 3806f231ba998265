#include "platform/ui/WaitCursor.h"

#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

void ShowWaitCursor(const Window& window) {
    if (WindowSystem* system = window.System()) system->Compositor().BeginWait();
}

void RestoreCursor(const Window& window) {
    if (WindowSystem* system = window.System()) system->Compositor().EndWait();
}

void SetWaitProgress(const Window& window, int permille) {
    if (WindowSystem* system = window.System()) system->Compositor().SetWaitProgress(permille);
}

bool IsWaitCursorShown(const Window& window) {
    WindowSystem* system = window.System();
    return system && system->Compositor().IsWaiting();
}

// The system is kept, so that the mark goes from the screen it was put on even when the window
// has been destroyed in the meantime.
WaitCursor::WaitCursor(const Window& window) : system_(window.System()) {
    if (system_) system_->Compositor().BeginWait();
}

WaitCursor::~WaitCursor() {
    if (system_) system_->Compositor().EndWait();
}

WaitCursorPause::WaitCursorPause(const Window& window) : system_(window.System()) {
    for (; system_ && system_->Compositor().IsWaiting(); ++marks_) system_->Compositor().EndWait();
}

WaitCursorPause::~WaitCursorPause() {
    for (; marks_ > 0; --marks_) system_->Compositor().BeginWait();
}

}  // namespace quillo::platform
