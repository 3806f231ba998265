// quillo-gallery: the window system's gallery dialog, in a desktop window, or headless with a
// tour that writes screenshots. The exit code is the dialog's result (1 Ok, 2 Cancel).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/headless/HeadlessDevice.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/ui/WindowSystem.h"
#include "tools/quillo-gallery/GalleryDialog.h"
#include "tools/quillo-gallery/GalleryTour.h"

namespace {

void Usage() {
    std::printf(
        "usage: quillo-gallery [--shots DIR]\n"
        "  Without options the gallery opens in a window: F1 and F2 are the soft keys, Escape is\n"
        "  Back, Enter is Action, the mouse is the stylus.\n"
        "  --shots DIR  runs headless: takes the tour (menus, a message box, the wait cursor, every\n"
        "               control) and writes a PNG of each step into DIR.\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillo;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        // Needs a folder after it: as the last argument, --shots falls to the usage branch. Given
        // twice, the later folder wins.
        if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
            shots = argv[++i];
        } else {
            Usage();
            // Any other argument stops the program at once, even after a valid --shots: --help
            // gives 0, anything else 64.
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 64;
        }
    }
    // A folder selects the headless run, so no desktop window is opened on this path.
    if (!shots.empty()) {
        platform::HeadlessDevice device;
        return gallery::RunTour(device, shots);
    }
    platform::SdlDeviceOptions options;
    options.windowTitle = "Quillo gallery";
    platform::SdlDeviceResult opened = platform::OpenSdlDevice(options);
    // Without a device there is no dialog result to give, so the cause goes to stderr and a code
    // of its own is returned.
    if (!opened.device) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return platform::kNoDisplayExitCode;
    }
    // Declared after the opened device and before the dialog: locals are destroyed in reverse
    // order, so the window system goes while its device still exists.
    platform::WindowSystem system(*opened.device, gallery::GalleryResources());
    gallery::GalleryDialog dialog;
    return dialog.RunModal(system);
}
