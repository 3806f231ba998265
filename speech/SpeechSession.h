// SpeechSession: the reader's side of reading aloud, owned by the reader window for the whole run:
// the bound engine (none while speech is off) and what the speaking commands remember between one
// engine notification and the next.
#pragma once

#include <memory>

#include "speech/SpeechEngine.h"

namespace quillo {

struct SpeechSession {
    std::unique_ptr<SpeechEngine> engine;
    // Set by a stop, so that the notification of the chunk that was cut short hands over no next
    // chunk.
    bool stopRequested = false;
};

}  // namespace quillo
