#include "app/ReaderApp.h"

#include <atomic>
#include <cstdio>
#include <optional>

#include "app/BookOpening.h"
#include "app/DesktopVoices.h"
#include "app/ReaderWindow.h"
#include "browser/FileBrowser.h"
#include "platform/Device.h"
#include "platform/system/CloseSignals.h"
#include "platform/system/InstanceChannel.h"
#include "platform/system/NativePath.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"
#include "speech/SpeechCommands.h"
#include "text/CodePage.h"

namespace quillo {

int RunReaderWindow(const std::function<void(ReaderWindow&)>& prepare) {
    // Each window reads its books with a code page of its own, so a second run in the same
    // process (tests) starts with books read unchanged.
    ReaderWindow window;
    // "Open..." and the converter's Browse choose with the reader's own browser, over whichever
    // dialog is active; a driver may put another one in its place.
    window.SetFileBrowser([&window](const WideString& initialPath) -> std::optional<WideString> {
        platform::WindowSystem* system = window.System();
        if (!system) return std::nullopt;
        return BrowseForFile(initialPath, *system);
    });
    if (prepare) prepare(window);
    platform::WindowSystem* system = platform::WindowSystem::Current();
    return system ? window.RunModal(*system, 0) : -1;
}

namespace {

// A reader that has not ended after this many close requests will not end from them.
constexpr int kSignalCloseLimit = 100;

// Closes what is on top, as the window's close button does, and asks again at the top of the next
// round of the loop until the reader has ended: an open menu, dialog or message box takes the
// first requests. Safe from any thread.
void RequestClose(platform::WindowSystem& system, int round = 0) {
    system.Automation().PostStep([&system, round] {
        system.Automation().RequestClose();
        if (round + 1 < kSignalCloseLimit) RequestClose(system, round + 1);
    });
}

// Opens the book that waits in the channel (named on the command line or handed by a second
// start), on the UI thread. While a menu, a dialog or a message box is in front, whose work the
// book must not cut into, the book goes on waiting: the channel tells again a little later.
void OpenWaitingBook(platform::WindowSystem& system, ReaderWindow& window, platform::InstanceChannelListener& channel) {
    // A reader that is ending drops the book.
    if (!window.IsCreated() || window.HasEnded()) {
        channel.TakeLatest();
        return;
    }
    if (system.Input().ActiveWindow() != &window || system.Menus().OpenMenu()) return;
    const std::optional<std::u16string> path = channel.TakeLatest();
    if (!path) return;
    system.GetDevice().BringToFront();
    ReaderContext context = window.Context();
    StopSpeech(context);
    OpenChosenBook(context, *path);
}

// Opens a file dropped on the window as one chosen with "Open...", when the reader is in front; a
// drop on a menu, a dialog or a message box is not taken.
void OpenDroppedBook(platform::WindowSystem& system, ReaderWindow& window, const std::u16string& path) {
    if (!window.IsCreated() || window.HasEnded()) return;
    if (system.Input().ActiveWindow() != &window || system.Menus().OpenMenu()) return;
    ReaderContext context = window.Context();
    StopSpeech(context);
    OpenChosenBook(context, path);
}

}  // namespace

int RunReaderProgram(const ReaderProgram& program) {
    platform::SingleInstanceLock lock(platform::kInstanceName, program.lockFolder);
    switch (lock.Status()) {
        case platform::InstanceStatus::kFailed:
            std::fprintf(stderr, "%s: %s\n", program.programName.c_str(), lock.Failure().c_str());
            return kExitLockFailed;
        // The running reader keeps the screen; this one leaves without a trace, or hands it the book.
        case platform::InstanceStatus::kAlreadyRunning:
            if (!program.bookPath.empty() &&
                !platform::HandPathToRunningInstance(program.bookPath, platform::kInstanceName, program.lockFolder)) {
                std::fprintf(stderr, "%s: the running reader did not take %s\n", program.programName.c_str(),
                             platform::ToNativePath(program.bookPath).c_str());
            }
            return kExitAlreadyRunning;
        case platform::InstanceStatus::kFirst: break;
    }
    // Listening before the window opens, so that a second start that comes early is not turned away.
    platform::InstanceChannelListener channel(platform::kInstanceName, program.lockFolder);
    int exitCode = 0;
    std::unique_ptr<platform::Device> device = program.openDevice ? program.openDevice(exitCode) : nullptr;
    if (!device) return exitCode;
    platform::WindowSystem system(*device, resources::Catalog());
    // Declared after the window system, so that it stops before the system goes.
    platform::CloseSignalWatch signals([&system] { RequestClose(system); });
    // One step at a time waits in the window system's queue for the channel, however often the
    // channel tells: the reader may be held by a message box for long.
    std::atomic<bool> stepPosted{false};
    const int result = RunReaderWindow([&](ReaderWindow& window) {
        // The reader speaks through espeak-ng on the device's own sound, or through the desktop's
        // speech-dispatcher; a driver may hand it another provider in prepare.
        window.SetSpeechProvider(MakeReaderSpeechProvider(system, window, device->Audio()));
        if (program.prepare) program.prepare(window, *device);
        channel.Start([&system, &window, &channel, &stepPosted] {
            if (stepPosted.exchange(true)) return;
            system.Automation().PostStep([&system, &window, &channel, &stepPosted] {
                stepPosted = false;
                OpenWaitingBook(system, window, channel);
            });
        });
        system.Input().SetDropHandler([&system, &window](const std::u16string& path) { OpenDroppedBook(system, window, path); });
        // The book of the command line comes after the one start-up restores, the same way.
        if (!program.bookPath.empty()) channel.Offer(program.bookPath);
    });
    // The channel's thread reaches the window system; it ends before that goes.
    channel.Stop();
    system.Input().SetDropHandler({});
    return result;
}

}  // namespace quillo
