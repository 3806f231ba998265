#include "app/ReaderApp.h"

#include <cstdio>

#include "app/ReaderWindow.h"
#include "browser/FileBrowser.h"
#include "platform/Device.h"
#include "platform/system/CloseSignals.h"
#include "platform/system/SingleInstance.h"
#include "platform/tts/EspeakProvider.h"
#include "platform/ui/Post.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"
#include "text/CodePage.h"

namespace quillo {

int RunReaderWindow(const std::function<void(ReaderWindow&)>& prepare) {
    // Each window reads its books with a code page of its own, so a second run in the same
    // process (tests) starts with books read unchanged.
    ReaderWindow window;
    // "Open..." and the converter's Browse choose with the reader's own browser, over whichever
    // dialog is active; a driver may put another one in its place.
    window.SetFileBrowser([](const WideString& initialPath) { return BrowseForFile(initialPath); });
    if (prepare) prepare(window);
    return window.RunModal(nullptr, 0);
}

namespace {

// A reader that has not ended after this many close requests will not end from them.
constexpr int kSignalCloseLimit = 100;

// Closes what is on top, as the window's close button does, and asks again at the top of the next
// round of the loop until the reader has ended: an open menu, dialog or message box takes the
// first requests. Safe from any thread.
void RequestClose(platform::WindowSystem& system, int round = 0) {
    system.PostAutomation([&system, round] {
        platform::InputEvent close;
        close.kind = platform::InputKind::kClose;
        system.RouteInput(close);
        if (round + 1 < kSignalCloseLimit) RequestClose(system, round + 1);
    });
}

}  // namespace

int RunReaderProgram(const ReaderProgram& program) {
    platform::SingleInstanceLock lock(platform::kInstanceName, program.lockFolder);
    switch (lock.Status()) {
        case platform::InstanceStatus::kFailed:
            std::fprintf(stderr, "%s: %s\n", program.programName.c_str(), lock.Failure().c_str());
            return kExitLockFailed;
        // The running reader keeps the screen; this one leaves without a trace.
        case platform::InstanceStatus::kAlreadyRunning: return kExitAlreadyRunning;
        case platform::InstanceStatus::kFirst: break;
    }
    int exitCode = 0;
    std::unique_ptr<platform::Device> device = program.openDevice ? program.openDevice(exitCode) : nullptr;
    if (!device) return exitCode;
    platform::WindowSystem system(*device, resources::Catalog());
    // Declared after the window system, so that it stops before the system goes.
    platform::CloseSignalWatch signals([&system] { RequestClose(system); });
    return RunReaderWindow([&](ReaderWindow& window) {
        // The reader speaks through espeak-ng on the device's own sound; a driver may hand it
        // another provider in prepare.
        window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(device->Audio(), &platform::Post));
        if (program.prepare) program.prepare(window, *device);
    });
}

}  // namespace quillo
