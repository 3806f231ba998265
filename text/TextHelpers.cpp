/*
 * Trimming and splitting are each written once as a template over the string type, and the narrow
 * and wide functions forward to it. Splitting and line reading trim through that same template, so
 * they agree on what counts as blank.
 */
#include "text/TextHelpers.h"

#include "support/TextFile.h"

namespace quillo {

namespace {

template <typename String>
String TrimOf(const String& text) {
    using Char = typename String::value_type;
    const auto isTrimmed = [](Char c) { return c == Char(' ') || c == Char('\n') || c == Char('\t'); };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    // When the text is all blanks, the first loop brings begin up to end and this gives an empty
    // string.
    return text.substr(begin, end - begin);
}

template <typename String>
std::vector<String> SplitOf(const String& text, typename String::value_type separator) {
    std::vector<String> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == String::npos) end = text.size();
        String piece = TrimOf(text.substr(start, end - start));
        if (!piece.empty()) pieces.push_back(std::move(piece));
        // Steps past the separator; after the last piece it exceeds text.size() and ends the loop.
        // For "a,,b" start goes 0, 2, 3, 5.
        start = end + 1;
    }
    return pieces;
}

}  // namespace

NarrowString Trim(const NarrowString& text) { return TrimOf(text); }

WideString TrimWide(const WideString& text) { return TrimOf(text); }

std::vector<NarrowString> Split(const NarrowString& text, char separator) { return SplitOf(text, separator); }

std::vector<WideString> SplitWide(const WideString& text, char16_t separator) { return SplitOf(text, separator); }

NarrowString ReplaceAll(const NarrowString& text, const NarrowString& pattern, const NarrowString& replacement) {
    // An empty pattern would be found at start itself, so the loop below would never advance.
    if (pattern.empty()) return text;
    NarrowString result;
    result.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t hit = text.find(pattern, start);
        if (hit == NarrowString::npos) break;
        result.append(text, start, hit - start);
        result += replacement;
        // Matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        start = hit + pattern.size();
    }
    result.append(text, start, NarrowString::npos);
    return result;
}

bool FileExists(const WideString& path) {
    TextFile file;
    return file.Open(path, u"rb");
}

std::vector<NarrowString> ReadLines(const WideString& path, char comment) {
    std::vector<NarrowString> lines;
    TextFile file;
    // The caller cannot tell a failed open from a file with no lines to keep.
    if (!file.Open(path, u"rt")) return lines;
    NarrowString line;
    while (!file.AtEnd() && !file.HasError()) {
        file.ReadLine(line);
        NarrowString trimmed = Trim(line);
        // Tested after trimming, so an indented comment is dropped too.
        if (!trimmed.empty() && trimmed[0] != comment) lines.push_back(std::move(trimmed));
    }
    return lines;
}

}  // namespace quillo
