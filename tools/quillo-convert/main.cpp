// quillo-convert: runs one of the reader's converters on a file from the command line, the same
// conversion the converter dialog runs.
//
//   quillo-convert [--verbose] KIND INPUT [OUTPUT]
//
// Exit status 0 on success; a mistake in the command line gives the usage line and a pointer to
// --help on standard error and status 2; any other failure one line on standard error and status 1.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/BookConverter.h"
#include "convert/ConverterList.h"
#include "platform/system/NativePath.h"
#include "support/Version.h"

namespace {

constexpr char kHelp[] =
    "Usage: quillo-convert [--verbose] KIND INPUT [OUTPUT]\n"
    "Converts INPUT into an 8-bit text file the reader can show.\n"
    "\n"
    "KIND is one of:\n"
    "  html   XML or HTML to text: tags removed, <br> and </p> end lines, common entities\n"
    "         become ASCII characters; the text keeps its code page\n"
    "  fb2    FictionBook 2 to text: labelled description, lines and blank lines for\n"
    "         paragraphs and titles, stops at the first binary object; keeps the encoding\n"
    "  utf8   UTF-8 text to windows-1251; characters it lacks become spaces\n"
    "  epub   EPUB 2 or 3 book to windows-1251 text: title and authors, then the documents in\n"
    "         reading order with the chapter titles of the table of contents on lines of their own\n"
    "  auto   any of these by content: EPUB, FB2 (also zipped: .fb2.zip), HTML/XHTML, UTF-8 or\n"
    "         UTF-16 text; the input's encoding (byte-order mark, declared, or detected) becomes\n"
    "         windows-1251. Anything else (a PDF, an image, another archive) is refused\n"
    "\n"
    "OUTPUT defaults to INPUT with \".txt\" appended (book.htm gives book.htm.txt). An existing\n"
    "OUTPUT is replaced: the text is written to a temporary file beside it, renamed over it at the\n"
    "end. OUTPUT may not be INPUT itself, under any name. INPUT and OUTPUT must be regular files\n"
    "(not a FIFO, a device or a folder); an OUTPUT given that is a link must lead to a regular file\n"
    "of yours, and a link under the default name is replaced, never written through. A name that\n"
    "is not UTF-8 is used by its bytes.\n"
    "\n"
    "Options:\n"
    "  -h, --help   show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --verbose    say on standard error what was converted (auto: the kind and the encoding)\n"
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

// The usage line names the kinds, so that a wrong one is mended from it alone.
int UsageMistake() {
    std::string kinds;
    for (const quillo::ConverterEntry& entry : quillo::ConverterEntries()) {
        if (!kinds.empty()) kinds += "|";
        kinds += entry.kindName;
    }
    std::fprintf(stderr, "Usage: quillo-convert [--verbose] %s INPUT [OUTPUT]\nTry 'quillo-convert --help'.\n", kinds.c_str());
    return kUsageExitCode;
}


}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> operands;
    bool optionsEnded = false;
    bool verbose = false;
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
        } else if (arg == "--verbose" || arg == "-v") {
            verbose = true;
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
    // The reader's form of a name keeps the bytes of one that is not UTF-8 (NativePath), so the
    // files read and written are always the ones named.
    const quillo::WideString inputPath = quillo::platform::FromNativePath(operands[1]);
    const quillo::WideString outputPath =
        operands.size() == 3 ? quillo::platform::FromNativePath(operands[2]) : quillo::DefaultOutputPath(inputPath);
    // A FIFO or a device would read as nothing and convert into an empty file; the reader
    // converts files only. (A missing input is told apart by the conversion itself.)
    struct stat inputInfo {};
    if (::stat(operands[1], &inputInfo) == 0 && !S_ISREG(inputInfo.st_mode)) {
        return Fail("not a regular file: " + input);
    }
    const std::string output = quillo::platform::ToNativePath(outputPath);

    const auto converter = entry->make();
    const quillo::OutputName outputName =
        operands.size() == 3 ? quillo::OutputName::kGiven : quillo::OutputName::kProposed;
    const quillo::ConvertResult result = converter->ConvertFile(inputPath, outputPath, outputName);
    const auto* book = dynamic_cast<const quillo::BookConverter*>(converter.get());
    if (verbose && book && !book->Report().empty()) {
        std::fprintf(stderr, "quillo-convert: %s: %s\n", input.c_str(), book->Report().c_str());
    }
    if (result) {
        if (verbose) std::fprintf(stderr, "quillo-convert: wrote %s\n", output.c_str());
        return 0;
    }

    std::string message = quillo::ConvertStatusText(result.status);
    switch (result.status) {
        case quillo::ConvertStatus::kInputNotOpened:
            message += ": " + input;
            break;
        case quillo::ConvertStatus::kOutputNotOpened:
        case quillo::ConvertStatus::kWriteFailed:
        case quillo::ConvertStatus::kOutputNotRegular:
        case quillo::ConvertStatus::kOutputIsLink:
            message += ": " + output;
            break;
        case quillo::ConvertStatus::kNotConvertible:
        case quillo::ConvertStatus::kInputRefused:
            message = input + ": " + (result.detail.empty() ? message : result.detail);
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
