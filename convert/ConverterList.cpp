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

WideString DefaultOutputPath(const WideString& inputPath) { return inputPath + u".txt"; }

}  // namespace quillo
