// Line breaking: turns one window of book text (at most 1000 bytes, converted to cp1251, its line
// breaks normalised) into display lines that fit the line width, with Russian hyphenation,
// justification and the smart three-space paragraph indent. Each character keeps the window index
// of the book byte it shows.
#pragma once

#include <cstddef>
#include <string_view>

#include "layout/LayoutResult.h"
#include "layout/LineFormat.h"

namespace quillo {

// Offsets are 16-bit, so a window longer than this is laid out only up to this length. The reader
// lays out windows of at most 1000 bytes.
constexpr int kMaxLayoutWindow = 32767;

// startsParagraph: the window's first byte begins a paragraph. hyphenAtWindowEnd: a word goes on
// after the window (used when laying out backwards); the last line then ends with a "-" when the
// window's last byte is a letter.
//
// Every line holds at least one character of the window, even when the line width is narrower
// than that character, so a layout always comes to the end of its window. With maxLines above 0
// it stops once it has that many lines: a page needs only its own, and a window large enough to
// fill a big page holds far more.
//
// A window that ends inside a paragraph ends its last line only because the text runs out there;
// that line is never justified (the caller may justify it when it knows the text after the window
// would not have fitted on it).
LayoutResult LayOutWindow(std::string_view window, bool startsParagraph, bool hyphenAtWindowEnd,
                          const LineFormat& format, std::size_t maxLines = 0);
// The same into `result`, whose lines go back to the pool first, with the lines taken from it.
void LayOutWindow(std::string_view window, bool startsParagraph, bool hyphenAtWindowEnd, const LineFormat& format,
                  std::size_t maxLines, LayoutResult& result, LinePool& pool);

}  // namespace quillo
