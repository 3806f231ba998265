// The speech commands of the reader window: Speak, Pause, Stop and the voice settings, and the
// handling of the engine's notification (message kSpeechNotifyMessage) that moves reading aloud
// on from one chunk and one page to the next.
#pragma once

#include "command/ReaderContext.h"

namespace quillo {

// Stops speech when a book is open and not empty and an engine is bound; the notification that
// follows hands over no further chunk.
void StopSpeech(ReaderContext& context);

// The "Stop" command.
void StopCommand(ReaderContext& context);

// The engine posted its notification: every queued event is taken in this one run.
void HandleSpeechNotification(ReaderContext& context);

}  // namespace quillo
