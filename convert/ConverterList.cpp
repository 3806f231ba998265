/*
 * One fixed table drives the converter choice: the dialog lists its rows, finds the chosen one
 * again by its text, and preselects the row that suits the input's detected kind and encoding.
 * Each row carries a factory, so a converter is built only when it is to run.
 */
#include "convert/ConverterList.h"

#include "convert/BookConverter.h"
#include "convert/Fb2Converter.h"
#include "convert/Utf8Converter.h"
#include "convert/XmlHtmlConverter.h"

namespace quillo {

namespace {

template <class T>
std::unique_ptr<Converter> Make() {
    return std::make_unique<T>();
}

std::unique_ptr<Converter> MakeEpub() { return std::make_unique<BookConverter>(BookKind::kEpub); }

// Row order is the dialog's list order, and FittingConverterIndex returns a position in it.
constexpr ConverterEntry kEntries[] = {
    {"From XML/HTML to TXT", "html", &Make<XmlHtmlConverter>},
    {"From FB2 to TXT", "fb2", &Make<Fb2Converter>},
    {"From UTF8 to WIN", "utf8", &Make<Utf8Converter>},
    {"From EPUB to TXT", "epub", &MakeEpub},
    {"Any book to TXT", "auto", &Make<BookConverter>},
};

}  // namespace

std::span<const ConverterEntry> ConverterEntries() { return kEntries; }

const ConverterEntry* FindConverterByListText(std::string_view listText) {
    for (const ConverterEntry& entry : kEntries) {
        if (entry.listText == listText) return &entry;
    }
    return nullptr;
}

const ConverterEntry* FindConverterByKind(std::string_view kindName) {
    for (const ConverterEntry& entry : kEntries) {
        if (entry.kindName == kindName) return &entry;
    }
    return nullptr;
}

std::size_t FittingConverterIndex(const WideString& inputPath) {
    const BookKindGuess guess = DetectBookKind(inputPath);
    // FB2 and HTML in another encoding go to "auto": a kWin1251 FB2 file gives row 1, any other
    // FB2 file row 4.
    const bool eightBit = guess.encoding == SourceEncoding::kWin1251;
    std::string_view kind = "html";
    switch (guess.kind) {
        case BookKind::kEpub: kind = "epub"; break;
        case BookKind::kFb2: kind = eightBit ? "fb2" : "auto"; break;
        case BookKind::kHtml: kind = eightBit ? "html" : "auto"; break;
        case BookKind::kUtf8Text: kind = "utf8"; break;
        case BookKind::kZippedFb2:
        case BookKind::kUtf16Text: kind = "auto"; break;
        case BookKind::kPlainText:
        // Both keep "html", row 0.
        case BookKind::kOther: break;
    }
    const ConverterEntry* entry = FindConverterByKind(kind);
    return entry ? static_cast<std::size_t>(entry - kEntries) : 0;
}

// The suffix is added, not swapped: "a.fb2" gives "a.fb2.txt". The dialog recomputes this name to
// tell a proposed output from a typed one.
WideString DefaultOutputPath(const WideString& inputPath) { return inputPath + u".txt"; }

}  // namespace quillo
