#include "speech/SpeechCommands.h"

#include "reading/BookState.h"
#include "speech/SpeechSession.h"
#include "text/Book.h"

namespace quillo {

void StopSpeech(ReaderContext& context) {
    const Book& book = context.bookState.book;
    SpeechSession& speech = context.speech;
    if (!HasOpenBook(book) || book.Size() <= 0 || !speech.engine) return;
    speech.stopRequested = true;
    speech.engine->StopSpeaking();
}

void StopCommand(ReaderContext& context) { context.services.StopSpeech(); }

void HandleSpeechNotification(ReaderContext& context) {
    // Only a bound engine posts this message; the events it queued are taken so that none is left
    // to pile up.
    if (context.speech.engine) FetchQueuedEvents(*context.speech.engine);
}

}  // namespace quillo
