// XmlHtmlConverter: strips the markup from an XML or HTML file and keeps its text. Tags are
// removed; "<br>" and "</p>" become line feeds; a dozen character entities become plain ASCII
// characters and every other entity vanishes. It scans bytes rather than parsing, so it works on
// any 8-bit file, and the text keeps the code page it had.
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

protected:
    BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                              std::vector<std::uint8_t>& output) override;
};

}  // namespace quillo
