// The display lines of one laid-out text window. Every character of a line carries the window
// index of the book byte it shows, so pagination can turn lines back into byte offsets and the
// find highlight can map offsets onto screen columns. Characters that layout adds (the smart
// indent, a hyphen) repeat a neighbour's index. A justified line keeps its own characters and
// carries the pixels its gaps are widened by (Justification.h says how they are shared out).
#pragma once

#include <cstdint>
#include <vector>

#include "support/Strings.h"

namespace quillo {

struct LayoutLine {
    NarrowString text;                   // cp1251, never a line feed once layout is finished
    std::vector<std::int16_t> offsets;   // one per byte of text
    std::int32_t spread = 0;             // pixels added over the gaps by justification; 0 ragged

    bool operator==(const LayoutLine&) const = default;
};

struct LayoutResult {
    std::vector<LayoutLine> lines;       // in display order
    // For each line, the window index at which the next line's source text begins (just after the
    // line feed for the last line of a paragraph).
    std::vector<std::int32_t> lineEnds;

    void Clear() {
        lines.clear();
        lineEnds.clear();
    }
    bool operator==(const LayoutResult&) const = default;
};

// Lines kept for their storage from one layout to the next: a layout takes its lines from here and
// gives the lines of the layout it replaces back, so that turning pages needs no heap once the
// lines have grown to the lengths a page needs.
class LinePool {
public:
    // A line without characters, with the storage of one given back when there is one.
    LayoutLine Take() {
        if (spare_.empty()) return {};
        LayoutLine line = std::move(spare_.back());
        spare_.pop_back();
        line.text.clear();
        line.offsets.clear();
        line.spread = 0;
        return line;
    }
    // Takes the lines of `result` back and leaves it empty.
    void Recycle(LayoutResult& result) {
        for (LayoutLine& line : result.lines) spare_.push_back(std::move(line));
        result.Clear();
    }
    void Recycle(LayoutLine&& line) { spare_.push_back(std::move(line)); }

private:
    std::vector<LayoutLine> spare_;
};

}  // namespace quillo
