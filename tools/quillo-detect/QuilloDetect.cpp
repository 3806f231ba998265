// quillo-detect: names the code page of book files the way the reader's automatic detection does,
// one line per file. It reads each file through the reader's own file wrapper and detects on the
// same first 1000 bytes, so its answer is the reader's answer.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/NativePath.h"
#include "support/TextFile.h"
#include "text/Book.h"
#include "text/CodePage.h"

namespace quillo {
namespace {

constexpr const char kHelp[] =
    "Usage: quillo-detect FILE...\n"
    "\n"
    "Detects the code page of each FILE as the Quillo reader does when its code page setting is\n"
    "Auto, from the file's first 1000 bytes, and prints one line per file:\n"
    "\n"
    "    NAME<TAB>PATH\n"
    "\n"
    "NAME is one of Win (cp1251), DOS (cp866), KOI8R, ISO (ISO-8859-5), UTF8 (the text looks like\n"
    "UTF-8 and must be converted first) or UnknownCodePage (no reading wins; the reader shows such\n"
    "a book as cp1251). A file without any Russian letter is Win.\n"
    "\n"
    "A missing or unreadable file gets a one-line message on standard error naming it; the other\n"
    "files are still done. Files are named in UTF-8, as the reader names them.\n"
    "\n"
    "Options:\n"
    "    --help    show this text and exit\n"
    "    --        every later argument is a FILE, even when it begins with '-'\n"
    "\n"
    "Exit status: 0 when every file was read, 1 when a file could not be read, 2 for a usage error.\n";

// The name printed for a detection result: the settings name, except that the UTF-8 result,
// which has no settings name, is written UTF8.
std::string ResultName(CodePage codePage) { return codePage == kUtf8 ? "UTF8" : CodePageName(codePage); }

// Detects one file and prints its line; false (with a message on standard error) when it cannot
// be read.
bool DetectFile(const char* nativePath, std::vector<std::uint8_t>& sample) {
    const WideString path = platform::FromNativePath(nativePath);
    if (platform::ToNativePath(path) != nativePath) {
        std::fprintf(stderr, "quillo-detect: %s: the file name is not valid UTF-8\n", nativePath);
        return false;
    }
    TextFile file;
    if (!file.Open(path, u"rb")) {
        std::fprintf(stderr, "quillo-detect: %s: cannot open the file\n", nativePath);
        return false;
    }
    file.ReadBytes(sample, kDetectionSampleSize);
    if (file.HasError()) {
        std::fprintf(stderr, "quillo-detect: %s: cannot read the file\n", nativePath);
        return false;
    }
    const std::string name = ResultName(DetectCodePage(sample));
    std::fputs(name.c_str(), stdout);
    std::fputc('\t', stdout);
    std::fputs(nativePath, stdout);
    std::fputc('\n', stdout);
    return true;
}

int Run(int argc, char** argv) {
    std::vector<const char*> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "quillo-detect: unknown option %s (try --help)\n", arg);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::fputs("Usage: quillo-detect FILE... (try --help)\n", stderr);
        return 2;
    }
    // One process often looks at many files: print through a large buffer.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    bool allRead = true;
    std::vector<std::uint8_t> sample;
    for (const char* file : files) allRead = DetectFile(file, sample) && allRead;
    if (std::fflush(stdout) != 0) return 1;
    return allRead ? 0 : 1;
}

}  // namespace
}  // namespace quillo

int main(int argc, char** argv) { return quillo::Run(argc, argv); }
