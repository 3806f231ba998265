// BookConverter: turns a book of any kind the reader knows into cp1251 text, choosing by content
// (BookKind): an EPUB book (its documents in spine order, the title and authors first, chapter
// titles from its table of contents as lines of their own, blank lines around them; a document
// that opens with the same heading keeps one of the two), an FB2 file or a ZIP holding one,
// an HTML or XHTML page, UTF-8 or UTF-16 text. Whatever the encoding of the input (declared,
// marked or detected), the text comes out in cp1251; the markup goes through the XML/HTML and
// FB2 converters' rules. Anything else is refused with kNotConvertible and a few words on what it
// is. The "auto" kind of quillo-convert, the reader's one-step opening and the converter dialog's
// EPUB entry use it.
#pragma once

#include <optional>
#include <string>

#include "convert/BookKind.h"
#include "convert/Converter.h"
#include "convert/Fb2Converter.h"
#include "convert/XmlHtmlConverter.h"

namespace quillo {

class ZipArchive;

class BookConverter : public Converter {
public:
    // With `only`, every other kind is refused (the dialog's EPUB entry reads EPUB books only).
    explicit BookConverter(std::optional<BookKind> only = std::nullopt) : only_(only) {}

    // What the last conversion read, in a few words ("EPUB book, 12 documents, UTF-8"), for
    // --verbose.
    const std::string& Report() const { return report_; }

    // Chapters the book's spine lists but its archive lacks, skipped by the last conversion.
    const std::vector<std::string>& Skipped() const { return skipped_; }

protected:
    ConvertResult ConvertInto(const WideString& inputPath, TextFile& input, TextFile& output) override;
    // Text is copied as it comes from the decoding.
    BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                              std::vector<std::uint8_t>& output) override;

private:
    ConvertResult ConvertEpub(const WideString& inputPath, TextFile& output);
    ConvertResult ConvertZippedFb2(const WideString& inputPath, const std::string& entryName, TextFile& output);
    // Decodes the source and runs it through the converter into the output, whole.
    ConvertResult Decode(ByteSource& source, Converter& converter, TextFile& output);
    // Counts bytes read for the progress handler.
    void Count(std::size_t bytes);

    std::optional<BookKind> only_;
    std::string report_;
    std::vector<std::string> skipped_;
    std::uint64_t progressDone_ = 0;
    std::uint64_t progressTotal_ = 0;
    XmlHtmlConverter html_;
    Fb2Converter fb2_;
};

}  // namespace quillo
