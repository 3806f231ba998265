// Moving the voice: a step back or forward by one sentence while the book is read aloud, and
// reading aloud from a word the user points at. Either way speech restarts at a new place of the
// book: what was being said is stopped, the page turns until it shows the place, the mark goes
// to the place's first word, and the chunk that starts there is handed over.
//
// A sentence ends, as for the chunks, at ".", "!" or "?" followed by a space, tab, CR or LF; the
// next sentence starts at the first byte after that which is none of them (the book's first
// sentence at its start).
#pragma once

#include <cstdint>
#include <optional>

#include "command/ReaderContext.h"

namespace quillo {

struct Book;

// How far around a position sentence starts are looked for, each way.
inline constexpr std::int32_t kSentenceSearchWindow = 4000;

// The start of the sentence before the one that holds `position`, or after it (direction +1);
// nothing at the book's start or end. A sentence longer than the search window counts as starting
// where the window begins.
std::optional<std::int32_t> SentenceStep(Book& book, std::int32_t position, int direction);

// The first byte of the word that holds the byte at offset (a hyphenated word's second half
// included, at most 50 bytes back); nothing when that byte is a space, tab, CR or LF or lies
// outside the book.
std::optional<std::int32_t> WordStartAt(Book& book, std::int32_t offset);

// While speaking or paused: speech restarts at the start of the previous sentence (direction -1)
// or the next one (+1), and paused speech stays paused there. At the book's start or end nothing
// changes. False when speech is neither speaking nor paused, and the key keeps its own meaning.
bool StepSentenceCommand(ReaderContext& context, int direction);

// Reads aloud from the first byte of the word that holds the page offset (relative to pageStart),
// stopping what is spoken now. Nothing while speech is off, or off a word.
void SpeakFromWordCommand(ReaderContext& context, std::int32_t pageOffset);

}  // namespace quillo
