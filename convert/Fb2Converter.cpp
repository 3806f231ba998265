#include "convert/Fb2Converter.h"

#include <algorithm>

#include "convert/MarkupScanner.h"
#include "text/CharClasses.h"

namespace quillo {

namespace {

bool IsBreakSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Fb2Rules {
    static constexpr bool kEntities = false;
    // "?" opens a tag too, so the XML declaration and processing instructions are dropped.
    static bool OpensTag(std::uint8_t next) {
        return IsLatinLetter(next) || next == '/' || next == '!' || next == '?';
    }
    static bool OnTag(std::string_view tagText, std::vector<std::uint8_t>& output) {
        // Binary objects (the book's pictures, base64) come after the text; nothing past the
        // first one is converted.
        if (tagText.starts_with("binary")) return false;
        Fb2Converter::AddLabel(Fb2LabelOf(tagText), output);
        return true;
    }
};

}  // namespace

void Fb2Converter::AddLabel(const Fb2Label& label, std::vector<std::uint8_t>& output) {
    switch (label.kind) {
        case Fb2LabelKind::kNone:
            return;
        case Fb2LabelKind::kText:
            output.insert(output.end(), label.text.begin(), label.text.end());
            return;
        case Fb2LabelKind::kLineBreak:
        case Fb2LabelKind::kParagraphBreak:
            break;
    }
    while (!output.empty() && IsBreakSpace(output.back())) output.pop_back();
    if (!output.empty() && output.back() == kBreakMarker) return;
    if (label.kind == Fb2LabelKind::kLineBreak) {
        output.push_back('\n');
    } else {
        output.push_back(kBreakMarker);
        output.push_back(kBreakMarker);
    }
}

BlockOutcome Fb2Converter::ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                                        std::vector<std::uint8_t>& output) {
    Fb2Rules rules;
    return ScanMarkupBlock(block, n, lastBlock, output, rules);
}

void Fb2Converter::PrepareForWrite(std::vector<std::uint8_t>& output) {
    std::replace(output.begin(), output.end(), kBreakMarker, std::uint8_t{'\n'});
}

}  // namespace quillo
