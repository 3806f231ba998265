// quillo-detect: names the code page of book files the way the reader's automatic detection does,
// one line per file. It reads each file through the reader's own file wrapper and detects on the
// same first 1000 bytes, so its answer is the reader's answer.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/NativePath.h"
#include "support/TextFile.h"
#include "support/Version.h"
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
    "PATH is the FILE as given, with each backslash written \\\\, each line feed \\n and each tab\n"
    "\\t, so that every file takes exactly one line whatever its name.\n"
    "\n"
    "NAME is one of Win (cp1251), DOS (cp866), KOI8R, ISO (ISO-8859-5), UTF8 (the text looks like\n"
    "UTF-8 and must be converted first) or UnknownCodePage (no reading wins; the reader shows such\n"
    "a book as cp1251). A file without any Russian letter is Win.\n"
    "\n"
    "A missing or unreadable file gets a one-line message on standard error naming it; the other\n"
    "files are still done. A name that is not UTF-8 is opened by its bytes.\n"
    "\n"
    "Options:\n"
    "    -h, --help   show this text and exit\n"
    "    --version    show the version and exit\n"
    "    --           every later argument is a FILE, even when it begins with '-'\n"
    "\n"
    "Exit status: 0 when every file was read, 1 when a file could not be read, 2 for a mistake in\n"
    "the command line (with the usage line on standard error).\n";

constexpr int kUsageExitCode = 2;

int UsageMistake() {
    std::fputs("Usage: quillo-detect FILE...\nTry 'quillo-detect --help'.\n", stderr);
    return kUsageExitCode;
}

// A file name as it is printed: a line feed or a tab in it would break the NAME<TAB>PATH lines,
// so those and the backslash that introduces the escapes are escaped.
std::string EscapedName(const char* name) {
    std::string escaped;
    for (const char* c = name; *c != '\0'; ++c) {
        switch (*c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\t': escaped += "\\t"; break;
            default: escaped += *c; break;
        }
    }
    return escaped;
}

// The name printed for a detection result: the settings name, except that the UTF-8 result,
// which has no settings name, is written UTF8.
std::string ResultName(CodePage codePage) { return codePage == kUtf8 ? "UTF8" : CodePageName(codePage); }

// Detects one file and prints its line; false (with a message on standard error) when it cannot
// be read.
bool DetectFile(const char* nativePath, std::vector<std::uint8_t>& sample) {
    const std::string shown = EscapedName(nativePath);
    // Opened by the name's own bytes, UTF-8 or not.
    const WideString path = platform::FromNativePath(nativePath);
    TextFile file;
    if (!file.Open(path, u"rb")) {
        std::fprintf(stderr, "quillo-detect: %s: cannot open the file (missing, unreadable or not a regular file)\n",
                     shown.c_str());
        return false;
    }
    file.ReadBytes(sample, kDetectionSampleSize);
    if (file.HasError()) {
        std::fprintf(stderr, "quillo-detect: %s: cannot read the file\n", shown.c_str());
        return false;
    }
    const std::string name = ResultName(DetectCodePage(sample));
    std::fputs(name.c_str(), stdout);
    std::fputc('\t', stdout);
    std::fputs(shown.c_str(), stdout);
    std::fputc('\n', stdout);
    return true;
}

int Run(int argc, char** argv) {
    std::vector<const char*> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            files.push_back(arg);
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("quillo-detect %s\n", kVersion);
            return 0;
        } else if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else {
            return UsageMistake();
        }
    }
    if (files.empty()) return UsageMistake();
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
