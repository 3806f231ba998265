#include "export/ChapterHeadings.h"

#include <string>

#include "support/Strings.h"
#include "text/CharClasses.h"

namespace quillo {

namespace {

// The heading words, cp1251, lower case: "глава", "часть", "chapter", "part".
constexpr std::string_view kHeadingWords[] = {
    "\xE3\xEB\xE0\xE2\xE0",
    "\xF7\xE0\xF1\xF2\xFC",
    "chapter",
    "part",
};

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\xA0'; }

std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && IsBlankByte(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlankByte(line.back())) line.remove_suffix(1);
    return line;
}

bool IsRomanDigit(char c) {
    switch (c) {
        case 'I': case 'V': case 'X': case 'L': case 'C': case 'D': case 'M':
        case 'i': case 'v': case 'x': case 'l': case 'c': case 'd': case 'm':
            return true;
        default:
            return false;
    }
}

// "Глава 3", "Part IV." and the like: the word, blanks, a number, then the end or no letter.
bool IsNumberedHeading(std::string_view line) {
    NarrowString lower(line);
    ToLowerText(lower);
    for (std::string_view word : kHeadingWords) {
        if (lower.compare(0, word.size(), word) != 0) continue;
        std::size_t i = word.size();
        if (i >= lower.size() || !IsBlankByte(lower[i])) continue;
        while (i < lower.size() && IsBlankByte(lower[i])) ++i;
        const std::size_t numberStart = i;
        const bool digits = i < lower.size() && lower[i] >= '0' && lower[i] <= '9';
        while (i < lower.size() && (digits ? (lower[i] >= '0' && lower[i] <= '9') : IsRomanDigit(line[i]))) ++i;
        if (i == numberStart) continue;
        // "Part one" is no number, and "Partisan" no heading word; "Глава 3. Дорога" is a heading.
        if (i == lower.size() || !IsLetter(static_cast<std::uint8_t>(lower[i]))) return true;
    }
    return false;
}

bool IsTitleLine(std::string_view line) {
    if (line.empty()) return false;
    bool hasLetter = false;
    for (char c : line) hasLetter = hasLetter || IsLetter(static_cast<std::uint8_t>(c));
    if (!hasLetter) return false;
    // A line that goes on (a comma, a colon) or ends a sentence is text, not a title.
    const char last = line.back();
    return last != ',' && last != ';' && last != ':' && last != '.' && last != '-';
}

}  // namespace

bool IsChapterHeading(std::string_view line, bool blankBefore, bool blankAfter) {
    const std::string_view trimmed = TrimLine(line);
    if (trimmed.empty() || trimmed.size() > kMaxHeadingLength) return false;
    if (IsNumberedHeading(trimmed)) return true;
    return blankBefore && blankAfter && IsTitleLine(trimmed);
}

std::size_t FindHeadingStart(std::string_view text, std::size_t from, std::size_t to, bool atTextStart) {
    const auto lineEnd = [&](std::size_t start) { return text.find('\n', start); };
    const auto isBlank = [&](std::size_t start, std::size_t end) { return TrimLine(text.substr(start, end - start)).empty(); };
    // Walk the lines from the first one that starts at or after from, remembering whether the
    // line before each was blank.
    std::size_t start;
    bool blankBefore;
    if (from == 0 && atTextStart) {
        start = 0;
        blankBefore = true;
    } else {
        const std::size_t feed = text.find('\n', from == 0 ? 0 : from - 1);
        if (feed == std::string_view::npos) return std::string_view::npos;
        start = feed + 1;
        const std::size_t previousFeed = feed == 0 ? std::string_view::npos : text.rfind('\n', feed - 1);
        const std::size_t previousStart = previousFeed == std::string_view::npos ? 0 : previousFeed + 1;
        // Without the whole line before, it is taken as not blank: no title is found by guessing.
        blankBefore = (previousFeed != std::string_view::npos || (atTextStart && previousStart == 0)) &&
                      isBlank(previousStart, feed);
    }
    while (start < to && start < text.size()) {
        const std::size_t end = lineEnd(start);
        if (end == std::string_view::npos) return std::string_view::npos;
        const std::size_t nextEnd = lineEnd(end + 1);
        const bool atEnd = end + 1 >= text.size();
        const bool blankAfter = !atEnd && nextEnd != std::string_view::npos && isBlank(end + 1, nextEnd);
        if (IsChapterHeading(text.substr(start, end - start), blankBefore, blankAfter)) return start;
        blankBefore = isBlank(start, end);
        start = end + 1;
    }
    return std::string_view::npos;
}

}  // namespace quillo
