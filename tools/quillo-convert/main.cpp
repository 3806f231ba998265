// quillo-convert: runs one of the reader's converters on a file from the command line, the same
// conversion the converter dialog runs.
//
//   quillo-convert KIND INPUT [OUTPUT]
//
// Exit status 0 on success; on any failure one line on standard error and status 1.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "convert/ConverterList.h"
#include "platform/system/NativePath.h"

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
    "OUTPUT is replaced; OUTPUT may not be INPUT itself, under any name. File names are UTF-8,\n"
    "as the reader names them.\n"
    "\n"
    "Exit status: 0 on success, 1 on failure (with a one-line message on standard error).\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "quillo-convert: %s\n", message.c_str());
    return 1;
}

// The reader names files in UTF-8. A name that is not would come back from the conversion to
// UTF-16 with replacement characters, naming another file than the one given, so it is refused.
std::optional<quillo::WideString> PathArgument(const char* native) {
    quillo::WideString path = quillo::platform::FromNativePath(native);
    if (quillo::platform::ToNativePath(path) != native) return std::nullopt;
    return path;
}

std::string Kinds() {
    std::string kinds;
    for (const quillo::ConverterEntry& entry : quillo::ConverterEntries()) {
        if (!kinds.empty()) kinds += ", ";
        kinds += entry.kindName;
    }
    return kinds;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    if (argc < 3 || argc > 4) {
        return Fail("expected KIND INPUT [OUTPUT]; see quillo-convert --help");
    }

    const quillo::ConverterEntry* entry = quillo::FindConverterByKind(argv[1]);
    if (!entry) return Fail("unknown kind '" + std::string(argv[1]) + "' (use " + Kinds() + ")");

    const std::string input = argv[2];
    const std::optional<quillo::WideString> inputPath = PathArgument(argv[2]);
    if (!inputPath) return Fail("the file name is not valid UTF-8: " + input);
    const std::optional<quillo::WideString> outputPath =
        argc == 4 ? PathArgument(argv[3]) : quillo::DefaultOutputPath(*inputPath);
    if (!outputPath) return Fail("the file name is not valid UTF-8: " + std::string(argv[3]));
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
