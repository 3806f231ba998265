/*
 * Cuts a range of the book into speech chunks, one per call, so that only small windows of the
 * file are in memory. Next reads a window at position_, shortens it to a sentence cut and, with
 * chapters on, shortens it again at a heading inside it. position_ and startsChapter_ carry over
 * between calls: what one call finds at its chunk's end tells the next call whether it begins a
 * chapter.
 */
#include "export/BookChunker.h"

#include <algorithm>

#include "export/ChapterHeadings.h"
#include "speech/SpeechCommands.h"
#include "text/Book.h"

namespace quillo {

namespace {

// How much of the book around a chunk is looked at to judge its lines as headings: the line
// before the first one and the two after the last.
constexpr std::int64_t kHeadingContext = 2 * static_cast<std::int64_t>(kMaxHeadingLength) + 8;

bool IsSentenceEndByte(char c) { return c == '.' || c == '!' || c == '?'; }
bool IsBreakByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A last line without a line feed runs to the end of text. The CR of a CR LF goes with the
// trailing blanks.
std::string_view TrimmedLine(std::string_view text, std::size_t start) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

bool EndsAtSentence(std::string_view text) {
    const std::size_t n = text.size();
    if (n >= 2 && IsSentenceEndByte(text[n - 2]) && IsBreakByte(text[n - 1])) return true;
    // With CR LF the byte before the last is the CR, so the mark is third from the end, as in
    // "Yes.\r\n".
    return n >= 3 && IsSentenceEndByte(text[n - 3]) && text[n - 2] == '\r' && text[n - 1] == '\n';
}

BookChunker::BookChunker(Book& book, std::int64_t from, std::int64_t to, bool chapters)
    : book_(book), position_(from), end_(to), chapters_(chapters) {
    // No earlier call has looked at the first chunk's start, so it is judged here. The search
    // range is one byte wide and accepts only a heading that begins exactly at from. The window
    // starts up to 168 bytes earlier, so that the line before can be seen to be blank.
    if (chapters_ && position_ < end_) {
        const std::int64_t before = std::min<std::int64_t>(position_, kHeadingContext);
        const NarrowString text = ReadTextWindow(book_, position_ - before, before + kHeadingContext);
        const std::size_t start = static_cast<std::size_t>(before);
        startsChapter_ = FindHeadingStart(text, start, start + 1, position_ == before) == start;
    }
}

bool BookChunker::Next(ExportChunk& chunk) {
    if (position_ >= end_) return false;
    NarrowString window = ReadTextWindow(book_, position_, std::min<std::int64_t>(kSpeechChunkSize, end_ - position_));
    if (window.empty()) return false;  // the book is shorter than it was
    // One byte for one byte: the length must not change, as it also advances position_ in the
    // file.
    std::replace(window.begin(), window.end(), '\0', ' ');
    std::size_t length = SentenceCutLength(window);
    bool endsSentence = EndsAtSentence(std::string_view(window).substr(0, length));
    bool nextStartsChapter = false;

    chunk.startsChapter = startsChapter_;
    chunk.heading.clear();
    if (chapters_) {
        const std::int64_t before = std::min<std::int64_t>(position_, kHeadingContext);
        const NarrowString text = ReadTextWindow(book_, position_ - before, before + static_cast<std::int64_t>(length) + kHeadingContext);
        const std::size_t start = static_cast<std::size_t>(before);
        if (startsChapter_) chunk.heading = NarrowString(TrimmedLine(text, start));
        // A heading after the chunk's first byte ends the chunk before it; one right after the
        // chunk's end starts the next chunk as it is.
        const std::size_t heading = FindHeadingStart(text, start + 1, start + length + 1, position_ == before);
        // The search began one byte in, because finding the chunk's own heading again would give
        // length 0 and no progress. With start 168 and length 900, a heading at 568 cuts the chunk
        // to 400 bytes, and one at 1068 leaves it whole.
        if (heading != std::string_view::npos) {
            if (heading < start + length) {
                length = heading - start;
                endsSentence = true;
            }
            nextStartsChapter = true;
        }
    }
    window.resize(length);
    chunk.offset = position_;
    chunk.text = std::move(window);
    // The last chunk of the range counts as ending a sentence even when the range stops in the
    // middle of one.
    chunk.endsSentence = endsSentence || position_ + static_cast<std::int64_t>(length) >= end_;
    position_ += static_cast<std::int64_t>(length);
    startsChapter_ = nextStartsChapter;
    return true;
}

}  // namespace quillo
