/*
 * Plays a fixed list of steps against the gallery with no user present. Each time the device falls
 * idle, the hook runs one step, so the input pushed by a step is handled before the next one takes
 * its picture. Once the list is used up, every further idle call asks the device to close, so the
 * dialog cannot wait for input for ever.
 */
#include "tools/quillo-gallery/GalleryTour.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/Keys.h"
#include "platform/ui/WindowSystem.h"
#include "tools/quillo-gallery/GalleryDialog.h"

namespace quillo::gallery {

using namespace platform;

int RunTour(HeadlessDevice& device, const std::string& folder) {
    WindowSystem system(device, GalleryResources());
    GalleryDialog dialog;
    int shot = 0;
    // The counter rises before it is used, so the first file is /01-gallery.png. A failed write is
    // only printed, and the tour goes on.
    const auto snap = [&](const char* name) {
        char file[64];
        std::snprintf(file, sizeof file, "/%02d-%s.png", ++shot, name);
        if (!device.WriteScreenPng(folder + file)) std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), file);
    };
    // The key code is captured by value, because the step runs long after this call has returned;
    // the menu path below is copied for the same reason.
    const auto key = [&](int k) { return [&device, k] { device.PushKey(k); }; };
    const auto menu = [&](std::vector<std::u16string> path) {
        return [&system, path] { system.Automation().ChooseMenuPath(path); };
    };
    std::vector<std::function<void()>> steps = {
        [&] { snap("gallery"); },
        key(kKeySoftRight),
        [&] { snap("menu"); },
        key(kKeyDown), key(kKeyDown), key(kKeyDown), key(kKeyDown), key(kKeyRight), key(kKeyDown), key(kKeyRight),
        [&] { snap("nested-menu"); },
        key(kKeyBack), key(kKeyBack), key(kKeyBack),
        menu({u"Error box"}),
        [&] { snap("error-box"); },
        key(kKeyBack),
        menu({u"Message box"}),
        [&] { snap("message-box"); },
        key(kKeyAction),
        key(kKeyDown), key(kKeyRight), key(kKeyRight), key(kKeyRight),
        [&] { snap("spin"); },
        key(kKeyDown), key(kKeyRight),
        [&] { snap("list"); },
        key(kKeyDown), key(kKeyAction), key(kKeyDown), key(kKeyDown), key(kKeyDown),
        [&] { snap("notes"); },
        [&] { device.PushTap(120, 26 + 300); },
        [&] { snap("list-view"); },
        menu({u"Wait"}),
        [&] { snap("wait"); },
        [&] { device.AdvanceClock(1500); },
        menu({u"Nested dialog"}),
        [&] { device.PushText(u"hello"); },
        [&] { snap("nested-dialog"); },
        key(kKeySoftLeft),
        [&] { snap("end"); },
        key(kKeySoftLeft),
    };
    std::size_t next = 0;
    device.SetIdleHook([&] {
        if (next < steps.size()) {
            // The index moves on before the step is called, so a step that leads back into this
            // hook gets the next step and not itself again.
            steps[next++]();
        } else {
            device.PushClose();
        }
    });
    const int result = dialog.RunModal(system);
    // The hook refers to locals of this function, so it has to go before they do.
    device.SetIdleHook({});
    return result;
}

}  // namespace quillo::gallery
