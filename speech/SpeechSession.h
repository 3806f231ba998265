// SpeechSession: the reader's side of reading aloud, owned by the reader window for the whole run:
// the bound engine (none while speech is off), the speech cursor that follows reading aloud from
// one chunk and one page to the next, the word being spoken, and the provider through which engines
// are made and voices listed.
#pragma once

#include <cstdint>
#include <functional>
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

// A word of the book: its first byte's offset and its length in bytes; start -1 for none.
struct SpokenWord {
    std::int32_t start = -1;
    std::int32_t length = 0;

    bool IsNone() const { return start < 0 || length <= 0; }
    bool operator==(const SpokenWord&) const = default;
};

struct SpeechSession {
    std::unique_ptr<SpeechEngine> engine;
    SpeechCursor cursor;
    SpeechProvider provider;
    // The word the voice is at: set as speech reaches each word, kept while paused, none once
    // speech has stopped or reached the end of the book. Kept whether or not the page shows it.
    SpokenWord spokenWord;
    // Called after spokenWord changed (the window moves the read-along mark).
    std::function<void()> spokenWordChanged;
};

}  // namespace quillo
