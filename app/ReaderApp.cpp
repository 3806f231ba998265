#include "app/ReaderApp.h"

#include "app/ReaderWindow.h"
#include "platform/Device.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"
#include "text/CodePage.h"

namespace quillo {

int RunReaderWindow(const std::function<void(ReaderWindow&)>& prepare) {
    // Each window reads its books with a code page of its own, so a second run in the same
    // process (tests) starts with books read unchanged.
    ReaderWindow window;
    if (prepare) prepare(window);
    return window.RunModal(nullptr, 0);
}

int RunReaderProgram(const ReaderProgram& program) {
    platform::SingleInstanceLock lock(platform::kInstanceName, program.lockFolder);
    switch (lock.Status()) {
        case platform::InstanceStatus::kFailed: return kExitLockFailed;
        // The running reader keeps the screen; this one leaves without a trace.
        case platform::InstanceStatus::kAlreadyRunning: return kExitAlreadyRunning;
        case platform::InstanceStatus::kFirst: break;
    }
    int exitCode = 0;
    std::unique_ptr<platform::Device> device = program.openDevice ? program.openDevice(exitCode) : nullptr;
    if (!device) return exitCode;
    platform::WindowSystem system(*device, resources::Catalog());
    return RunReaderWindow([&](ReaderWindow& window) {
        if (program.prepare) program.prepare(window, *device);
    });
}

}  // namespace quillo
