// Fb2Labels: what each FictionBook 2 tag stands for in the converted text. A tag gives either a
// text label ("Author:\n", "First name: "), a line break, a paragraph break (a blank line) or
// nothing. Tag texts are matched whole and case-sensitively; a tag text no row matches falls back
// on three substring rules (links, dates, custom information).
#pragma once

#include <string_view>

namespace quillo {

enum class Fb2LabelKind { kNone, kText, kLineBreak, kParagraphBreak };

struct Fb2Label {
    Fb2LabelKind kind = Fb2LabelKind::kNone;
    std::string_view text;  // only for kText
};

// The label of a tag text, the text between "<" and ">".
Fb2Label Fb2LabelOf(std::string_view tagText);

}  // namespace quillo
