// quillo: the book reader in a window on the desktop. The command line is not used: which book is
// shown, and every setting, comes from quillo.cfg beside the program (or ~/.config/quillo when the
// program's folder cannot be written). Without a display it says so and names quillo-script,
// which runs the same reader headless.
#include <cstdio>

#include "app/ReaderApp.h"
#include "platform/Device.h"
#include "platform/sdl/SdlDevice.h"

int main() {
    quillo::ReaderProgram program;
    program.openDevice = [](int& exitCode) -> std::unique_ptr<quillo::platform::Device> {
        quillo::platform::SdlDeviceResult opened = quillo::platform::OpenSdlDevice();
        if (!opened.device) {
            std::fprintf(stderr, "%s\n", opened.error.c_str());
            exitCode = quillo::platform::kNoDisplayExitCode;
        }
        return std::move(opened.device);
    };
    return quillo::RunReaderProgram(program);
}
