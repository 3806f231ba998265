// Following the voice through the book: which word is being spoken, found from the engine's
// position events in the chunk last handed over, and which part of it the shown page holds. The
// window draws that part as the read-along mark (render/ReadAlongMark.h) when "ReadAlong" is on;
// the sentence steps start from it either way.
#pragma once

#include <cstdint>

#include "speech/SpeechSession.h"
#include "support/Strings.h"

namespace quillo {

struct Page;

// A space, tab, CR or LF: what ends a word, and what follows a sentence end.
bool IsWordBreak(char c);

// The word that starts at `offset` of chunk, which begins at book offset chunkStart: up to the
// next space, tab, CR or LF, or the chunk's end. None for an offset outside the chunk or on a
// break (an empty word).
SpokenWord WordInChunk(const NarrowString& chunk, std::int32_t chunkStart, std::int32_t offset);

// Sets the spoken word and tells the window when it changed.
void SetSpokenWord(SpeechSession& speech, SpokenWord word);

// The part of the word the shown page holds: its end cut to the page end (and the book size); none
// when the word starts outside the page, so that what is shown always begins at a word start.
SpokenWord ShownPartOf(SpokenWord word, const Page& page, std::int64_t bookSize);

}  // namespace quillo
