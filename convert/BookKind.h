// BookKind: what a book file is, told by its content rather than its name: an EPUB book, a ZIP
// holding one FB2 file, an FB2 file, an HTML or XHTML page, UTF-8 or UTF-16 text, or 8-bit text
// the reader shows as it is; and anything else (a PDF, an image, another archive) named in a few
// words. The "auto" conversion and the reader's question before opening a book both go by it.
#pragma once

#include <cstdint>
#include <string>

#include "convert/TextEncoding.h"
#include "support/Strings.h"

namespace quillo {

enum class BookKind {
    kEpub,
    kZippedFb2,
    kFb2,
    kHtml,
    kUtf8Text,
    kUtf16Text,
    kPlainText,  // 8-bit (or ASCII) text: nothing to convert
    kOther,      // none of the above; `what` says what it looks like
};

struct BookKindGuess {
    BookKind kind = BookKind::kOther;
    std::string what;  // for kOther: "a PDF document", "a ZIP archive of something else"...
    std::string entry; // for kZippedFb2: the archive entry of the FB2 file
    // For a file that is not an archive: the encoding its text is in.
    SourceEncoding encoding = SourceEncoding::kWin1251;
};

// Looks at the start of the file (and, for a ZIP archive, at its list of entries).
BookKindGuess DetectBookKind(const WideString& path);
BookKindGuess DetectBookKindOfBytes(const std::uint8_t* head, std::size_t n);

// True for the kinds a conversion turns into text the reader shows.
bool IsConvertibleKind(BookKind kind);
// The kind as the reader names it in its question: "an EPUB book", "a zipped FB2 book".
const char* BookKindPhrase(BookKind kind);
// A short name for messages: "EPUB", "zipped FB2", "FB2", "HTML", "UTF-8 text".
const char* BookKindName(BookKind kind);

}  // namespace quillo
