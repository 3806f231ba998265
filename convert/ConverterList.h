// ConverterList: the converters the reader offers, in the order the converter dialog lists them,
// with the text of their list entry and the short name command-line tools use: the three 8-bit
// converters (XML/HTML, FB2, UTF-8), then EPUB and the one that reads any book by its content.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "convert/Converter.h"

namespace quillo {

struct ConverterEntry {
    std::string_view listText;  // "From XML/HTML to TXT"
    std::string_view kindName;  // "html"
    std::unique_ptr<Converter> (*make)();
};

// "From XML/HTML to TXT", "From FB2 to TXT", "From UTF8 to WIN", "From EPUB to TXT",
// "Any book to TXT".
std::span<const ConverterEntry> ConverterEntries();

// The entry whose list text, or kind name, is the given one; nullptr when none is.
const ConverterEntry* FindConverterByListText(std::string_view listText);
const ConverterEntry* FindConverterByKind(std::string_view kindName);

// The entry that fits the input best, for the dialog to select: EPUB for an EPUB book, the 8-bit
// HTML and FB2 converters for pages and books in cp1251, UTF-8 for UTF-8 text, the one that reads
// any book for the rest it can read (a zipped FB2, pages and books in other encodings, UTF-16);
// the first entry for anything else.
std::size_t FittingConverterIndex(const WideString& inputPath);

// Where a conversion writes by default: the whole input name with ".txt" added, so book.htm gives
// book.htm.txt.
WideString DefaultOutputPath(const WideString& inputPath);

}  // namespace quillo
