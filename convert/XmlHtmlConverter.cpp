#include "convert/XmlHtmlConverter.h"

#include "convert/MarkupScanner.h"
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

// Only two tags mean something in the text: a line break and the end of a paragraph. The
// comparison is exact, so "BR", "br/" or a br with attributes mean nothing.
struct HtmlRules {
    static constexpr bool kEntities = true;
    static bool OpensTag(std::uint8_t next) { return IsLatinLetter(next) || next == '/' || next == '!'; }
    static bool OnTag(std::string_view tagText, std::vector<std::uint8_t>& output) {
        if (tagText == "br" || tagText == "/p") output.push_back('\n');
        return true;
    }
    static std::optional<std::uint8_t> Entity(std::string_view entity) {
        return XmlHtmlConverter::EntityByte(entity);
    }
};

}  // namespace

std::optional<std::uint8_t> XmlHtmlConverter::EntityByte(std::string_view entity) {
    for (const Entity& known : kEntities) {
        if (known.text == entity) return known.byte;
    }
    return std::nullopt;
}

BlockOutcome XmlHtmlConverter::ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                                            std::vector<std::uint8_t>& output) {
    HtmlRules rules;
    return ScanMarkupBlock(block, n, lastBlock, output, rules);
}

}  // namespace quillo
