// Where a book's chapters begin, for exporting each chapter into a sound file of its own: a line
// that is a chapter heading, "Глава 3", "ЧАСТЬ II", "Chapter 12. The road", "Part IV" (the word in
// any case, then a number or a Roman numeral), or a title line as the converters write one: a
// short line of its own between blank lines.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillo {

// Lines longer than this are paragraphs, never headings.
inline constexpr std::size_t kMaxHeadingLength = 80;

// line: cp1251, without its line end. blankBefore / blankAfter: whether the line before and the
// line after it are empty (or missing: the start and the end of the text count as blank).
bool IsChapterHeading(std::string_view line, bool blankBefore, bool blankAfter);

// The offsets in text (cp1251) where a heading line starts, at or after from and before to,
// judged with the lines around it. A line that does not end within text is not judged, nor is
// the line after it, so the caller gives some text beyond to. The start of text counts as a line
// start when atTextStart holds (the start of the book), otherwise the line start must follow a
// line feed inside text.
std::size_t FindHeadingStart(std::string_view text, std::size_t from, std::size_t to, bool atTextStart);

}  // namespace quillo
