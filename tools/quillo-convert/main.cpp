// quillo-convert: runs one of the reader's converters on a file from the command line, the same
// conversion the converter dialog runs.
//
//   quillo-convert KIND INPUT [OUTPUT]
//
// Exit status 0 on success; a mistake in the command line gives the usage line and a pointer to
// --help on standard error and status 2; any other failure one line on standard error and status 1.
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConverterList.h"
#include "platform/system/NativePath.h"
#include "support/Version.h"

namespace {

constexpr char kHelp[] =
    "Usage: quillo-convert KIND INPUT [OUTPUT]\n"
    "Converts INPUT into an 8-bit text file the reader can show.\n"
    "\n"
    "KIND is one of:\n"
    "  html   XML or HTML to text: tags removed, <br> and </p> end lines, common entities\n"
    "         become ASCII characters; the text keeps its code page\n"
    "  fb2    FictionBook 2 to text: labelled description, lines and blank lines for\n"
    "         paragraphs and titles, stops at the first binary object; keeps the encoding\n"
    "  utf8   UTF-8 text to windows-1251; characters it lacks become spaces\n"
    "\n"
    "OUTPUT defaults to INPUT with \".txt\" appended (book.htm gives book.htm.txt). An existing\n"
    "OUTPUT is replaced; OUTPUT may not be INPUT itself, under any name. INPUT must be a regular\n"
    "file (not a FIFO, a device or a folder). File names are UTF-8, as the reader names them.\n"
    "\n"
    "Options:\n"
    "  -h, --help   show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --           every later argument is KIND, INPUT or OUTPUT, even when it begins with '-'\n"
    "\n"
    "Exit status: 0 on success, 1 on failure (with a one-line message on standard error),\n"
    "2 for a mistake in the command line.\n";

constexpr int kFailureExitCode = 1;
constexpr int kUsageExitCode = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "quillo-convert: %s\n", message.c_str());
    return kFailureExitCode;
}

// The reader names files in UTF-8. A name that is not would come back from the conversion to
// UTF-16 with replacement characters, naming another file than the one given, so it is refused.
std::optional<quillo::WideString> PathArgument(const char* native) {
    quillo::WideString path = quillo::platform::FromNativePath(native);
    if (quillo::platform::ToNativePath(path) != native) return std::nullopt;
    return path;
}

// The usage line names the kinds, so that a wrong one is mended from it alone.
int UsageMistake() {
    std::string kinds;
    for (const quillo::ConverterEntry& entry : quillo::ConverterEntries()) {
        if (!kinds.empty()) kinds += "|";
        kinds += entry.kindName;
    }
    std::fprintf(stderr, "Usage: quillo-convert %s INPUT [OUTPUT]\nTry 'quillo-convert --help'.\n", kinds.c_str());
    return kUsageExitCode;
}


}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(argv[i]);
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("quillo-convert %s\n", quillo::kVersion);
            return 0;
        } else if (arg == "--") {
            optionsEnded = true;
        } else {
            return UsageMistake();
        }
    }
    if (operands.size() < 2 || operands.size() > 3) return UsageMistake();

    const quillo::ConverterEntry* entry = quillo::FindConverterByKind(operands[0]);
    if (!entry) return UsageMistake();

    const std::string input = operands[1];
    const std::optional<quillo::WideString> inputPath = PathArgument(operands[1]);
    if (!inputPath) return Fail("the file name is not valid UTF-8: " + input);
    const std::optional<quillo::WideString> outputPath =
        operands.size() == 3 ? PathArgument(operands[2]) : quillo::DefaultOutputPath(*inputPath);
    if (!outputPath) return Fail("the file name is not valid UTF-8: " + std::string(operands[2]));
    // A FIFO or a device would read as nothing and convert into an empty file; the reader
    // converts files only. (A missing input is told apart by the conversion itself.)
    struct stat inputInfo {};
    if (::stat(operands[1], &inputInfo) == 0 && !S_ISREG(inputInfo.st_mode)) {
        return Fail("not a regular file: " + input);
    }
    const std::string output = quillo::platform::ToNativePath(*outputPath);

    const auto converter = entry->make();
    const quillo::ConvertResult result = converter->ConvertFile(*inputPath, *outputPath);
    if (result) return 0;

    std::string message = quillo::ConvertStatusText(result.status);
    switch (result.status) {
        case quillo::ConvertStatus::kInputNotOpened:
            message += ": " + input;
            break;
        case quillo::ConvertStatus::kOutputNotOpened:
        case quillo::ConvertStatus::kWriteFailed:
            message += ": " + output;
            break;
        case quillo::ConvertStatus::kSameFile:
            message += " (" + input + " and " + output + "); nothing was changed";
            break;
        default:
            message += ": " + input;
            break;
    }
    return Fail(message);
}
