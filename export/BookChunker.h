// The book cut into the chunks an export speaks: the same chunks the reader hands its speech
// engine when it reads the book aloud (at most 1000 bytes, cut after the last sentence end, NUL
// bytes spoken as spaces), read one after another from the file, never the whole book at once.
// With chapters on, a chunk also ends before each chapter heading, so that the next one, which
// begins the chapter, can begin a sound file of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/Strings.h"

namespace quillo {

struct Book;

struct ExportChunk {
    std::int64_t offset = 0;  // in the book file
    NarrowString text;        // cp1251, as long as the chunk
    bool endsSentence = false;  // its last bytes end a sentence (or a chapter, or the range)
    bool startsChapter = false;
    NarrowString heading;  // the heading line, trimmed, when it starts a chapter
};

// True when text ends with ".", "!" or "?" and a space, tab, CR or LF (or CR LF): a chunk that was
// cut at a sentence end, not one that went out whole.
bool EndsAtSentence(std::string_view text);

class BookChunker {
public:
    // Chunks of book bytes [from, to); the book must stay open while the chunker is used.
    BookChunker(Book& book, std::int64_t from, std::int64_t to, bool chapters);
    // The next chunk; false after the last one.
    bool Next(ExportChunk& chunk);
    // Where the next chunk begins.
    std::int64_t Position() const { return position_; }

private:
    Book& book_;
    std::int64_t position_;
    const std::int64_t end_;
    const bool chapters_;
    bool startsChapter_ = false;
};

}  // namespace quillo
