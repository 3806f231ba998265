#include "platform/ui/WaitCursor.h"

#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

void ShowWaitCursor(const Window& window) {
    if (WindowSystem* system = window.System()) system->BeginWait();
}

void RestoreCursor(const Window& window) {
    if (WindowSystem* system = window.System()) system->EndWait();
}

bool IsWaitCursorShown(const Window& window) {
    WindowSystem* system = window.System();
    return system && system->IsWaiting();
}

// The system is kept, so that the mark goes from the screen it was put on even when the window
// has been destroyed in the meantime.
WaitCursor::WaitCursor(const Window& window) : system_(window.System()) {
    if (system_) system_->BeginWait();
}

WaitCursor::~WaitCursor() {
    if (system_) system_->EndWait();
}

WaitCursorPause::WaitCursorPause(const Window& window) : system_(window.System()) {
    for (; system_ && system_->IsWaiting(); ++marks_) system_->EndWait();
}

WaitCursorPause::~WaitCursorPause() {
    for (; marks_ > 0; --marks_) system_->BeginWait();
}

}  // namespace quillo::platform
