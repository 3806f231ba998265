#include "convert/XmlHtmlConverter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "convert/MarkupScanner.h"
#include "convert/Utf8Converter.h"
#include "convert/XmlTags.h"
#include "text/CharClasses.h"

namespace quillo {

namespace {

struct Entity {
    std::string_view text;
    std::uint8_t byte;
};

// Entities that have a plain ASCII stand-in. Every other entity is dropped.
constexpr Entity kEntities[] = {
    {"&nbsp;", ' '},     {"&laquo;", '"'},    {"&raquo;", '"'},    {"&#710;", '^'},
    {"&#8216;", '\''},   {"&#8217;", '\''},   {"&#8220;", '"'},    {"&#8221;", '"'},
    {"&#8249;", '{'},    {"&#8250;", '}'},    {"&#8211;", '-'},    {"&#8212;", '-'},
    {"&#732;", '~'},
};

enum class TagRole { kNone, kLineFeed, kBlock, kCell, kRawText, kHead };

struct TagMeaning {
    std::string_view name;  // lower case
    TagRole role;
};

// What an element means for the plain text, by its name in any case. A line feed is given even at
// a line start (two line breaks make a blank line); a block only ends the line it is on.
constexpr TagMeaning kTagMeanings[] = {
    {"br", TagRole::kLineFeed},       {"p", TagRole::kBlock},         {"div", TagRole::kBlock},
    {"h1", TagRole::kBlock},          {"h2", TagRole::kBlock},        {"h3", TagRole::kBlock},
    {"h4", TagRole::kBlock},          {"h5", TagRole::kBlock},        {"h6", TagRole::kBlock},
    {"li", TagRole::kBlock},          {"ul", TagRole::kBlock},        {"ol", TagRole::kBlock},
    {"dl", TagRole::kBlock},          {"dt", TagRole::kBlock},        {"dd", TagRole::kBlock},
    {"tr", TagRole::kBlock},          {"table", TagRole::kBlock},     {"caption", TagRole::kBlock},
    {"blockquote", TagRole::kBlock},  {"pre", TagRole::kBlock},       {"hr", TagRole::kBlock},
    {"title", TagRole::kBlock},       {"body", TagRole::kBlock},      {"section", TagRole::kBlock},
    {"article", TagRole::kBlock},     {"header", TagRole::kBlock},    {"footer", TagRole::kBlock},
    {"nav", TagRole::kBlock},         {"aside", TagRole::kBlock},     {"figure", TagRole::kBlock},
    {"figcaption", TagRole::kBlock},  {"address", TagRole::kBlock},   {"main", TagRole::kBlock},
    {"td", TagRole::kCell},           {"th", TagRole::kCell},
    {"style", TagRole::kRawText},     {"script", TagRole::kRawText},
    {"head", TagRole::kHead},
};

constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::string_view kInstructionEnd = "?>";

bool IsTagNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The tag's element name in lower case ("h1" of "/H1 class=x"), empty when it has none.
std::string TagName(std::string_view tagText) {
    std::size_t i = tagText.starts_with('/') ? 1 : 0;
    std::string name;
    for (; i < tagText.size() && !IsTagNameEnd(tagText[i]) && name.size() < 16; ++i) name += Lower(tagText[i]);
    return name;
}

TagRole RoleOf(const std::string& name) {
    for (const TagMeaning& meaning : kTagMeanings) {
        if (meaning.name == name) return meaning.role;
    }
    return TagRole::kNone;
}

// The first place in b[from..n) where `needle` begins, compared without case; n when none.
std::size_t FindNoCase(const std::uint8_t* b, std::size_t from, std::size_t n, std::string_view needle) {
    for (std::size_t i = from; i + needle.size() <= n; ++i) {
        std::size_t k = 0;
        while (k < needle.size() && Lower(static_cast<char>(b[i + k])) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return n;
}

// The bytes at the end of a block to read again when a marker of `length` bytes is looked for: a
// marker cut by the block end is then seen whole.
std::size_t MarkerCarry(std::size_t scanned, std::size_t length, bool lastBlock) {
    return lastBlock ? 0 : std::min(scanned, length - 1);
}

}  // namespace

std::optional<std::uint8_t> XmlHtmlConverter::EntityByte(std::string_view entity) {
    for (const Entity& known : kEntities) {
        if (known.text == entity) return known.byte;
    }
    return std::nullopt;
}

void XmlHtmlConverter::AppendEntity(std::vector<std::uint8_t>& output, std::string_view entity) const {
    if (const auto byte = EntityByte(entity)) {
        output.push_back(*byte);
        return;
    }
    if (!xmlEntitiesDecoded_) return;
    const std::string utf8 = DecodeXmlEntities(entity);
    if (utf8 == entity) return;  // not one XML knows
    // Decoding never lengthens the entity, which is at most kEntitySearchSpan bytes long.
    std::uint8_t working[kEntitySearchSpan];
    if (utf8.size() > sizeof working) return;
    const std::size_t n = Utf8ToWorking(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), working);
    for (std::size_t k = 0; k < n; ++k) {
        if (working[k] >= 0x20 || working[k] == '\t' || working[k] == '\n') output.push_back(working[k]);
    }
}

void XmlHtmlConverter::StartInput() {
    mode_ = Mode::kText;
    rawEnd_ = {};
    lastWritten_ = '\n';
}

void XmlHtmlConverter::PrepareForWrite(std::vector<std::uint8_t>& output) {
    if (!output.empty()) lastWritten_ = output.back();
}

bool XmlHtmlConverter::AtLineStart(const std::vector<std::uint8_t>& output) const {
    return (output.empty() ? lastWritten_ : output.back()) == '\n';
}

void XmlHtmlConverter::EndLine(std::vector<std::uint8_t>& output) const {
    while (!output.empty() && (output.back() == ' ' || output.back() == '\t')) output.pop_back();
    if (!AtLineStart(output)) output.push_back('\n');
}

void XmlHtmlConverter::AppendBeforeMarkup(std::vector<std::uint8_t>& output, const std::uint8_t* first,
                                          const std::uint8_t* last) const {
    // White space between two pieces of markup at a line start is only the file's layout (the
    // indentation and line ends between elements); the text gets its line ends from the elements.
    if (AtLineStart(output) &&
        std::all_of(first, last, [](std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; })) {
        return;
    }
    AppendBytes(output, first, last);
}

void XmlHtmlConverter::OnTag(std::string_view tagText, std::vector<std::uint8_t>& output) {
    const bool closing = tagText.starts_with('/');
    const std::string name = TagName(tagText);
    switch (RoleOf(name)) {
        case TagRole::kNone: return;
        case TagRole::kLineFeed: output.push_back('\n'); return;
        case TagRole::kBlock:
            // A closing p always gave its own line feed; it still does.
            if (closing && name == "p") {
                output.push_back('\n');
            } else {
                EndLine(output);
            }
            return;
        case TagRole::kCell:
            if (closing && !AtLineStart(output) && output.back() != ' ') output.push_back(' ');
            return;
        case TagRole::kRawText:
            if (!closing && !tagText.ends_with('/')) {
                mode_ = Mode::kRawText;
                rawEnd_ = name == "style" ? "</style" : "</script";
            }
            return;
        case TagRole::kHead:
            if (headDropped_ && !closing && !tagText.ends_with('/')) {
                mode_ = Mode::kRawText;
                rawEnd_ = "</head";
            }
            return;
    }
}

BlockOutcome XmlHtmlConverter::ProcessBlock(const std::uint8_t* b, std::size_t n, bool lastBlock,
                                            std::vector<std::uint8_t>& output) {
    using markup_detail::View;
    std::size_t pending = 0;  // first byte not yet copied or dropped
    std::size_t i = 0;
    while (i < n) {
        // Inside a construct that is dropped whole, only its end is looked for.
        if (mode_ != Mode::kText) {
            const std::string_view end = mode_ == Mode::kComment       ? kCommentEnd
                                         : mode_ == Mode::kInstruction ? kInstructionEnd
                                                                       : rawEnd_;
            const std::size_t found = FindNoCase(b, i, n, end);
            if (found == n) return {MarkerCarry(n - i, end.size(), lastBlock), false};
            // The end tag of raw text is an ordinary tag, read next; the other ends are dropped.
            i = mode_ == Mode::kRawText ? found : found + end.size();
            pending = i;
            mode_ = Mode::kText;
            continue;
        }

        i = static_cast<std::size_t>(markup_detail::FindTextStop(b + i, b + n, true) - b);
        if (i == n) break;

        if (b[i] == '&') {
            const std::size_t limit = std::min(i + kEntitySearchSpan, n);
            const void* found = std::memchr(b + i + 1, ';', limit - (i + 1));
            if (found) {
                const std::size_t semicolon = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - b);
                AppendBytes(output, b + pending, b + i);
                AppendEntity(output, View(b + i, b + semicolon + 1));
                pending = i = semicolon + 1;
                continue;
            }
            if (i + kEntitySearchSpan > n && !lastBlock) {
                AppendBytes(output, b + pending, b + i);
                return {n - i, false};
            }
            ++i;  // no entity: the "&" is text
            continue;
        }

        // b[i] is "<". What follows it decides; when the block ends too soon to tell, it is read
        // again with the next block.
        const std::size_t left = n - i;
        const std::uint8_t next = left > 1 ? b[i + 1] : 0;
        if (next == '!' && left < kCommentStart.size() && !lastBlock) {
            AppendBytes(output, b + pending, b + i);
            return {left, false};
        }
        if (next == '!' && View(b + i, b + i + std::min(left, kCommentStart.size())) == kCommentStart) {
            AppendBeforeMarkup(output, b + pending, b + i);
            mode_ = Mode::kComment;
            pending = i = i + kCommentStart.size();
            continue;
        }
        if (next == '?') {
            AppendBeforeMarkup(output, b + pending, b + i);
            mode_ = Mode::kInstruction;
            pending = i = i + 2;
            continue;
        }
        if (left == 1) {
            if (!lastBlock) {
                AppendBytes(output, b + pending, b + i);
                return {1, false};
            }
            ++i;
            continue;
        }
        if (!IsLatinLetter(next) && next != '/' && next != '!') {
            ++i;  // "<" before a space or a digit is text
            continue;
        }
        const void* found = std::memchr(b + i + 1, '>', n - i - 1);
        if (!found) {
            // An unfinished tag is read again from its "<", unless it began at the block's first
            // byte: then it is longer than a block can hold, and it is kept as text.
            if (i > 0 && !lastBlock) {
                AppendBytes(output, b + pending, b + i);
                return {n - i, false};
            }
            break;
        }
        const std::size_t close = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - b);
        AppendBeforeMarkup(output, b + pending, b + i);
        OnTag(View(b + i + 1, b + close), output);
        pending = i = close + 1;
    }
    AppendBytes(output, b + pending, b + n);
    return {0, false};
}

}  // namespace quillo
