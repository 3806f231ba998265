// XmlTags: the little XML reading the EPUB converter needs for its package files (container,
// package document, navigation document, NCX): tags one after another with their attributes, and
// the text between two places with the markup taken out. Not a validating parser: it reads what
// well-formed files hold and never fails on what they do not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillo {

struct XmlTag {
    std::string_view name;        // the local name, without a namespace prefix ("rootfile")
    std::string_view attributes;  // everything after the name, up to the closing "/>" or ">"
    bool closing = false;         // "</name>"
    bool selfClosing = false;     // "<name/>"
    std::size_t begin = 0;        // offset of "<"
    std::size_t end = 0;          // offset just past ">"
};

// The next start or end tag at or after `from`; comments, processing instructions, the doctype
// and CDATA sections are stepped over. Nothing when there is none.
std::optional<XmlTag> NextXmlTag(std::string_view document, std::size_t from);

// The value of the attribute with this local name (any prefix), entities decoded.
std::optional<std::string> XmlAttribute(const XmlTag& tag, std::string_view localName);

// The text of document[from..to) without its tags, with entities decoded and every run of white
// space made one space, trimmed.
std::string XmlText(std::string_view document, std::size_t from, std::size_t to);

// The five predefined entities and numeric references decoded (to UTF-8); others are kept.
std::string DecodeXmlEntities(std::string_view text);

// The text of the element whose start tag is `start`, up to its matching end tag.
std::string XmlElementText(std::string_view document, const XmlTag& start);

}  // namespace quillo
