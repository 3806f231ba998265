// The book's reading aloud held while the interface speaks: the two voices share one sound
// output, so the book is stopped where its voice is (the word being said, or the chunk when no
// word was reached yet) and read on from that word once the interface has finished and the
// reader's page is in front again. Speech that was paused stays paused there. A command that
// stops speech, or the Stop command, lets the hold go: the book then stays silent, as it would
// have without the interface's words.
#pragma once

#include <cstdint>

#include "command/ReaderContext.h"

namespace quillo {

class BookSpeechHold {
public:
    // Stops the book's speech, remembering where it was, when it is speaking or paused and not
    // held already.
    void Hold(ReaderContext& context);
    bool IsHeld() const { return held_; }

    // A command of the command table is about to run. Speak reads on from the held place now,
    // Pause turns the held speech into held paused speech and back, and Stop or a command that
    // stops speech lets the hold go.
    void BeforeCommand(ReaderContext& context, int command, bool stopsSpeech);

    // Reads on from the held place (paused again when it was paused); nothing when not held.
    void Resume(ReaderContext& context);
    // Forgets the held place; the book stays silent.
    void Forget() { held_ = false; }

private:
    bool held_ = false;
    bool paused_ = false;
    std::int32_t position_ = 0;
};

}  // namespace quillo
