// Fb2Converter: turns a FictionBook 2 file into readable plain text. The description becomes
// labelled lines ("Author:", "First name: "...), paragraphs, titles, poems, epigraphs and citations
// become lines and blank lines, all other markup is dropped, and the conversion ends at the first
// embedded binary object (pictures follow the text in an FB2 file). Text bytes are copied
// unchanged, so the output keeps the input's encoding; entities are not decoded.
#pragma once

#include "convert/Converter.h"
#include "convert/Fb2Labels.h"

namespace quillo {

class Fb2Converter : public Converter {
public:
    // Inside the buffer a paragraph break is two of these; they become line feeds when written.
    // Keeping them apart from copied line feeds lets the break rules see where a break already is.
    static constexpr std::uint8_t kBreakMarker = 0x01;

    // Adds a tag's label to the buffer. Breaks first remove the white space at the end of the
    // buffer and are not added after a break that is already there, so they never pile up.
    static void AddLabel(const Fb2Label& label, std::vector<std::uint8_t>& output);

protected:
    BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                              std::vector<std::uint8_t>& output) override;
    void PrepareForWrite(std::vector<std::uint8_t>& output) override;
};

}  // namespace quillo
