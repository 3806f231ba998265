// XmlHtmlConverter: strips the markup from an XML or HTML file and keeps its text. Tags are
// removed; a dozen character entities become plain ASCII characters and every other entity
// vanishes. It scans bytes rather than parsing, so it works on any 8-bit file, and the text keeps
// the code page it had.
//
// What is not text never reaches the text: the content of style and script elements, comments,
// the XML declaration and other processing instructions, the doctype. Block elements (headings,
// paragraphs, list items, table rows, div...) end a line, so a heading never runs into the words
// after it; "<br>" in any spelling and "</p>" always give a line feed of their own. A table cell
// is set off from the next by a space. White space that only lays the file out (between two
// pieces of markup, at a line start) is dropped.
#pragma once

#include <optional>
#include <string_view>

#include "convert/Converter.h"

namespace quillo {

class XmlHtmlConverter : public Converter {
public:
    // The byte an entity (from "&" to ";" inclusive) stands for, when it is one of the table's;
    // case and every character count.
    static std::optional<std::uint8_t> EntityByte(std::string_view entity);

    // When set, the head of a document (its title, its links, its meta data) is dropped with what
    // is not text: the documents of an EPUB book repeat the book's title there.
    void SetHeadDropped(bool dropped) { headDropped_ = dropped; }

    // When set, an entity the table lacks is decoded when it is one of XML's own ("&amp;", "&lt;",
    // "&gt;", "&quot;", "&apos;") or a numeric reference, to its character in cp1251 (a space when
    // cp1251 lacks it, nothing for a control character); other entities still vanish. The
    // documents of an EPUB book are XHTML, whose text escapes every "&" and "<" it holds.
    void SetXmlEntitiesDecoded(bool decoded) { xmlEntitiesDecoded_ = decoded; }

protected:
    void StartInput() override;
    BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                              std::vector<std::uint8_t>& output) override;
    void PrepareForWrite(std::vector<std::uint8_t>& output) override;

private:
    // Where the scan is between blocks: in text, or inside a construct whose end it looks for.
    enum class Mode { kText, kComment, kInstruction, kRawText };

    // A tag's meaning for the text: a line end, a cell gap, the start of raw text.
    void OnTag(std::string_view tagText, std::vector<std::uint8_t>& output);
    // Ends the line unless the text is at a line start already; spaces before the end go.
    void EndLine(std::vector<std::uint8_t>& output) const;
    bool AtLineStart(const std::vector<std::uint8_t>& output) const;
    // Appends the text before a piece of markup.
    void AppendBeforeMarkup(std::vector<std::uint8_t>& output, const std::uint8_t* first,
                            const std::uint8_t* last) const;
    // Appends what the entity (from "&" to ";" inclusive) stands for, or nothing.
    void AppendEntity(std::vector<std::uint8_t>& output, std::string_view entity) const;

    Mode mode_ = Mode::kText;
    std::string_view rawEnd_;       // "</style" or "</script" while in raw text
    std::uint8_t lastWritten_ = '\n';  // the last byte already written to the file
    bool headDropped_ = false;
    bool xmlEntitiesDecoded_ = false;
};

}  // namespace quillo
