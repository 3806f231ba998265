/*
 * Reads XML by scanning it forward, with no tree and no state kept between calls. A caller steps
 * through the tags by passing one tag's end offset as the next starting point, then asks for an
 * attribute or for the text between two offsets. Tag stepping and text extraction share one helper
 * that passes over comments, CDATA sections, processing instructions and declarations. Tags hold
 * views and offsets into the document, so the document has to outlive them and the same one has to
 * be passed along with them.
 */
#include "convert/XmlTags.h"

#include <cstdint>

namespace quillo {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Zero, surrogates and values past 0x10FFFF become U+FFFD, so the bytes are well-formed UTF-8
// whatever cp holds. The first byte carries the top bits and each later one six more: 0x20AC gives
// 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that is E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct Named {
    std::string_view name;
    char value;
};
constexpr Named kPredefined[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// Steps over a construct that starts at `at` and is no tag; the offset after it, or npos when
// `at` starts a tag (or nothing recognised).
std::size_t SkipNonTag(std::string_view doc, std::size_t at) {
    // A construct left open runs to the end of the document, so its inside is not read as tags.
    const auto skipTo = [&](std::string_view end) {
        const std::size_t found = doc.find(end, at);
        return found == std::string_view::npos ? doc.size() : found + end.size();
    };
    const std::string_view rest = doc.substr(at);
    // Comments and CDATA sections are tested before the plain "<!" case, which would end them at
    // the first ">" they hold.
    if (rest.starts_with("<!--")) return skipTo("-->");
    if (rest.starts_with("<![CDATA[")) return skipTo("]]>");
    if (rest.starts_with("<?")) return skipTo("?>");
    if (rest.starts_with("<!")) return skipTo(">");
    return std::string_view::npos;
}

}  // namespace

// Works in one pass and does not look at decoded characters again, so "&amp;lt;" gives "&lt;" and
// not "<". What cannot be decoded keeps its "&", and the characters after it are copied as
// ordinary text.
std::string DecodeXmlEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semicolon = text.find(';', i);
        // Leaves at most 11 characters for the name, so a bare "&" in running text does not claim
        // a distant semicolon.
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            out += '&';
            continue;
        }
        const std::string_view name = text.substr(i + 1, semicolon - i - 1);
        bool done = false;
        if (name.starts_with('#') && name.size() > 1) {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            std::uint32_t cp = 0;
            // At least one digit must follow "#" or "#x": "&#x;" stays as written.
            bool valid = name.size() > (hex ? 2u : 1u);
            for (std::size_t k = hex ? 2 : 1; k < name.size() && valid; ++k) {
                const char c = name[k];
                int digit = -1;
                if (c >= '0' && c <= '9') digit = c - '0';
                if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
                if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
                if (digit < 0) valid = false;
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
                // Checked after each digit, so cp cannot wrap round on a long number: 0x10FFFF *
                // 16 + 15 still fits in 32 bits. For "&#x41;" cp goes 4, then 4 * 16 + 1 = 65, the
                // letter A.
                if (cp > 0x10FFFF) valid = false;
            }
            if (valid) {
                AppendUtf8(out, cp);
                done = true;
            }
        } else {
            for (const Named& named : kPredefined) {
                if (named.name == name) {
                    out += named.value;
                    done = true;
                }
            }
        }
        if (done) {
            i = semicolon;
        } else {
            out += '&';
        }
    }
    return out;
}

std::optional<XmlTag> NextXmlTag(std::string_view doc, std::size_t from) {
    std::size_t at = doc.find('<', from);
    while (at != std::string_view::npos) {
        const std::size_t skipped = SkipNonTag(doc, at);
        if (skipped != std::string_view::npos) {
            at = doc.find('<', skipped);
            continue;
        }
        // The tag ends at the first ">" outside a quoted attribute value.
        std::size_t i = at + 1;
        char quote = 0;
        for (; i < doc.size(); ++i) {
            if (quote) {
                if (doc[i] == quote) quote = 0;
            } else if (doc[i] == '"' || doc[i] == '\'') {
                quote = doc[i];
            } else if (doc[i] == '>') {
                break;
            }
        }
        // A tag without its ">", or with a quote left open, ends the search even if another "<"
        // follows.
        if (i >= doc.size()) return std::nullopt;
        XmlTag tag;
        tag.begin = at;
        tag.end = i + 1;
        std::size_t p = at + 1;
        if (p < i && doc[p] == '/') {
            tag.closing = true;
            ++p;
        }
        std::size_t inner = i;
        // The test against p keeps the slash of "</>" from counting twice. In "<a/>" at offset 0,
        // i is 3 and inner drops to 2, which leaves the name "a".
        if (inner > p && doc[inner - 1] == '/') {
            tag.selfClosing = true;
            --inner;
        }
        std::size_t nameEnd = p;
        while (nameEnd < inner && !IsSpace(doc[nameEnd])) ++nameEnd;
        std::string_view name = doc.substr(p, nameEnd - p);
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        tag.name = name;
        tag.attributes = doc.substr(nameEnd, inner - nameEnd);
        if (!tag.name.empty()) return tag;
        at = doc.find('<', i + 1);
    }
    return std::nullopt;
}

// Walks the name and value pairs from the left and returns the first match. Each value is stepped
// over whole, so an "=" inside quotes is not taken for another attribute.
std::optional<std::string> XmlAttribute(const XmlTag& tag, std::string_view localName) {
    const std::string_view a = tag.attributes;
    std::size_t i = 0;
    while (i < a.size()) {
        while (i < a.size() && IsSpace(a[i])) ++i;
        const std::size_t nameStart = i;
        while (i < a.size() && a[i] != '=' && !IsSpace(a[i])) ++i;
        std::string_view name = a.substr(nameStart, i - nameStart);
        while (i < a.size() && IsSpace(a[i])) ++i;
        // A name with no "=" is passed over; i already stands on the next name, so in "hidden
        // id='x'" the scan goes on with id.
        if (i >= a.size() || a[i] != '=') {
            if (name.empty()) ++i;
            continue;
        }
        ++i;
        while (i < a.size() && IsSpace(a[i])) ++i;
        if (i >= a.size()) break;
        std::string_view value;
        if (a[i] == '"' || a[i] == '\'') {
            const char quote = a[i];
            const std::size_t close = a.find(quote, i + 1);
            // Without its closing quote a value takes the rest of the attributes; i then ends up
            // past a.size(), which stops the loop.
            const std::size_t end = close == std::string_view::npos ? a.size() : close;
            value = a.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const std::size_t start = i;
            while (i < a.size() && !IsSpace(a[i])) ++i;
            value = a.substr(start, i - start);
        }
        if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
        if (name == localName) return DecodeXmlEntities(value);
    }
    return std::nullopt;
}

// Markup goes first and entities are decoded afterwards, so "&lt;b&gt;" comes out as the text
// "<b>" instead of being removed as a tag. Nothing takes a tag's place: "a<i>b</i>" gives "ab".
// The offset `to` must not exceed doc.size(), since doc[i] is not range-checked.
std::string XmlText(std::string_view doc, std::size_t from, std::size_t to) {
    std::string raw;
    std::size_t i = from;
    while (i < to) {
        if (doc[i] == '<') {
            const std::size_t skipped = SkipNonTag(doc, i);
            std::size_t next = skipped;
            if (next == std::string_view::npos) {
                const std::size_t close = doc.find('>', i);
                next = close == std::string_view::npos ? to : close + 1;
            }
            i = next;
            continue;
        }
        raw += doc[i++];
    }
    const std::string decoded = DecodeXmlEntities(raw);
    std::string text;
    // White space is folded after decoding, so a numeric reference to a line feed counts as well.
    for (const char c : decoded) {
        if (IsSpace(c)) {
            if (!text.empty() && text.back() != ' ') text += ' ';
        } else {
            text += c;
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Counts nested elements of the same local name to find the matching end: after the first tag of
// "<li>a<li>b</li>c</li>" depth goes 1, 2, 1, 0 and the text is "abc". Self-closing tags leave the
// depth alone.
std::string XmlElementText(std::string_view doc, const XmlTag& start) {
    if (start.selfClosing) return {};
    int depth = 1;
    std::size_t at = start.end;
    while (const auto tag = NextXmlTag(doc, at)) {
        if (tag->name == start.name && !tag->selfClosing) depth += tag->closing ? -1 : 1;
        if (depth == 0) return XmlText(doc, start.end, tag->begin);
        at = tag->end;
    }
    // With no matching end tag the element is taken to run to the end of the document.
    return XmlText(doc, start.end, doc.size());
}

}  // namespace quillo
