#include "platform/ui/WaitCursor.h"

#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

void ShowWaitCursor() {
    if (WindowSystem* system = WindowSystem::Current()) system->BeginWait();
}

void RestoreCursor() {
    if (WindowSystem* system = WindowSystem::Current()) system->EndWait();
}

bool IsWaitCursorShown() {
    WindowSystem* system = WindowSystem::Current();
    return system && system->IsWaiting();
}

}  // namespace quillo::platform
