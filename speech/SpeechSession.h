// SpeechSession: the reader's side of reading aloud, owned by the reader window for the whole run:
// the bound engine (none while speech is off), the speech cursor that follows reading aloud from
// one chunk and one page to the next, and the provider through which engines are made and voices
// listed.
#pragma once

#include <cstdint>
#include <memory>

#include "speech/SpeechEngine.h"
#include "speech/SpeechProvider.h"
#include "support/Strings.h"

namespace quillo {

struct SpeechCursor {
    // Byte offset in the book file where pendingChunk begins.
    std::int32_t speakPosition = 0;
    // The text last handed to SpeakText.
    NarrowString pendingChunk;
    // Set by a stop, so that the end of the chunk that was cut short hands over no next chunk.
    bool stopRequested = false;
};

struct SpeechSession {
    std::unique_ptr<SpeechEngine> engine;
    SpeechCursor cursor;
    SpeechProvider provider;
};

}  // namespace quillo
