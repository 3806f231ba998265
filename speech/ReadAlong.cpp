/*
 * Finds the word at an offset of the spoken chunk, records it in the speech session in book
 * offsets, and clips it to the shown page.
 */
#include "speech/ReadAlong.h"

#include <algorithm>

#include "layout/Page.h"

namespace quillo {

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

SpokenWord WordInChunk(const NarrowString& chunk, std::int32_t chunkStart, std::int32_t offset) {
    if (offset < 0 || static_cast<std::size_t>(offset) >= chunk.size() || IsWordBreak(chunk[offset])) return {};
    const auto begin = chunk.begin() + offset;
    const auto end = std::find_if(begin, chunk.end(), IsWordBreak);
    return {chunkStart + offset, static_cast<std::int32_t>(end - begin)};
}

void SetSpokenWord(SpeechSession& speech, SpokenWord word) {
    // Whatever counts as no word becomes the default value, so clearing a mark that is already
    // clear compares equal below and calls nothing.
    if (word.IsNone()) word = {};
    if (word == speech.spokenWord) return;
    speech.spokenWord = word;
    if (speech.spokenWordChanged) speech.spokenWordChanged();
}

SpokenWord ShownPartOf(SpokenWord word, const Page& page, std::int64_t bookSize) {
    if (word.IsNone()) return {};
    // On a page from 0 to 100, a word at 95 of length 10 ends at 100, leaving 5 bytes.
    const std::int64_t end = std::min<std::int64_t>(
        {static_cast<std::int64_t>(word.start) + word.length, static_cast<std::int64_t>(page.pageStart) + page.pageLength,
         bookSize});
    if (word.start < page.pageStart || word.start >= end) return {};
    return {word.start, static_cast<std::int32_t>(end - word.start)};
}

}  // namespace quillo
