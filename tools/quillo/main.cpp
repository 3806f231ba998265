// quillo: the book reader in a window on the desktop. Every setting, and the book shown at start,
// comes from quillo.cfg beside the program (or ~/.config/quillo when the program's folder cannot
// be written); a book named on the command line is opened after that one, or handed to the reader
// that already runs. Without a display it says so and names quillo-script, which runs the same
// reader headless.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "platform/Device.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "support/Version.h"

namespace {

constexpr int kUsageExitCode = 2;

void Usage() {
    std::fputs(
        "Usage: quillo [BOOK]\n"
        "\n"
        "Shows plain-text books page by page in a window, and reads them aloud. The book read last\n"
        "comes back at its page; with BOOK the reader then opens that file (the last book's place\n"
        "is kept, and BOOK joins the recent books). When a reader already runs, BOOK is handed to\n"
        "it: it opens the book and comes to the front, and this command ends at once.\n"
        "\n"
        "Settings live in quillo.cfg beside the program, or in $XDG_CONFIG_HOME/quillo/quillo.cfg\n"
        "(~/.config/quillo/quillo.cfg) when that folder cannot be written. Each book keeps its page\n"
        "and bookmarks in BOOK.trc beside it, or, when the book's folder cannot be written, in\n"
        "$XDG_STATE_HOME/quillo/books (~/.local/state/quillo/books). Without a display,\n"
        "quillo-script runs the same reader on a headless screen.\n"
        "\n"
        "Options:\n"
        "  -h, --help       show this text and exit\n"
        "  --version        show the version and exit\n"
        "\n"
        "Exit code: 1 after Exit, 2 after a close or cancel (and for a mistake in the command\n"
        "line), 0 when another reader runs, 3 without a display.\n",
        stdout);
    const std::string config = quillo::platform::ToNativePath(quillo::platform::ConfigFilePathToShow());
    const std::string states = quillo::platform::ToNativePath(quillo::platform::BookStateFolderPath());
    std::printf("\nThis reader's configuration: %s\nState of books in folders it cannot write: %s\n",
                config.c_str(), states.empty() ? "(none: no home folder)" : states.c_str());
}

int UsageMistake() {
    std::fputs("Usage: quillo [BOOK]\nTry 'quillo --help'.\n", stderr);
    return kUsageExitCode;
}

// The reader keeps full paths (the recent books, the hand-over to a reader started elsewhere), so
// a relative BOOK is taken from the current folder. Dots are folded away by the names alone unless
// the path climbs with "..", which only the disk can answer through links.
std::string FullPath(const std::string& book) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(book, error);
    if (error) return book;
    for (const auto& part : std::filesystem::path(book)) {
        if (part == "..") {
            const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
            return error ? path.string() : resolved.string();
        }
    }
    return path.lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string book;
    bool haveBook = false;
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!operandsOnly && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
            Usage();
            return 0;
        }
        if (!operandsOnly && std::strcmp(arg, "--version") == 0) {
            std::printf("quillo %s\n", quillo::kVersion);
            return 0;
        }
        if (!operandsOnly && std::strcmp(arg, "--") == 0) {
            operandsOnly = true;
        } else if ((operandsOnly || arg[0] != '-') && !haveBook && arg[0] != '\0') {
            book = arg;
            haveBook = true;
        } else {
            return UsageMistake();
        }
    }

    quillo::ReaderProgram program;
    if (haveBook) program.bookPath = quillo::platform::FromNativePath(FullPath(book));
    program.openDevice = [](int& exitCode) -> std::unique_ptr<quillo::platform::Device> {
        quillo::platform::SdlDeviceResult opened = quillo::platform::OpenSdlDevice();
        if (!opened.device) {
            std::fprintf(stderr, "%s\n", opened.error.c_str());
            exitCode = quillo::platform::kNoDisplayExitCode;
        }
        return std::move(opened.device);
    };
    // Escape on the page of a desktop program does not end it.
    program.prepare = [](quillo::ReaderWindow& window, quillo::platform::Device&) { window.SetBackKeyEndsReader(false); };
    return quillo::RunReaderProgram(program);
}
