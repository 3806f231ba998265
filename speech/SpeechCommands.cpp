#include "speech/SpeechCommands.h"

#include <algorithm>

#include "layout/Page.h"
#include "layout/PageNavigation.h"
#include "platform/ui/Window.h"
#include "reading/BookState.h"
#include "speech/ReadAlong.h"
#include "speech/SpeechSession.h"
#include "text/Book.h"

namespace quillo {

const char kSpeechEngineStoppedMessage[] = "the speech engine stopped";

namespace {

bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?'; }

bool EngineSays(int (SpeechEngine::*query)(std::int32_t&), SpeechEngine& engine) {
    // A failing call leaves the preset answer: not speaking, not paused.
    std::int32_t answer = 0;
    (engine.*query)(answer);
    return answer == 1;
}

bool IsPaused(SpeechEngine& engine) { return EngineSays(&SpeechEngine::IsPaused, engine); }
bool IsSpeaking(SpeechEngine& engine) { return EngineSays(&SpeechEngine::IsSpeaking, engine); }

std::int32_t PageEnd(const Page& page) { return page.pageStart + page.pageLength; }

// The next page, as speech passes the end of the shown one; false when the page did not move
// (the last page, or a layout that could not go on), so that a caller looping on it ends.
bool TurnPage(ReaderContext& context) {
    const Page& page = context.page;
    const std::int32_t before = page.pageStart;
    const std::int32_t beforeLength = page.pageLength;
    AdvanceAndLayOut(context.services.Paging());
    return page.pageStart != before || page.pageLength != beforeLength;
}

void OnEndOfText(ReaderContext& context) {
    SpeechCursor& cursor = context.speech.cursor;
    if (!cursor.stopRequested) {
        Book& book = context.bookState.book;
        const std::int32_t spokenTo = cursor.speakPosition + static_cast<std::int32_t>(cursor.pendingChunk.size());
        // An empty chunk means the book gave nothing more at the cursor (it shrank since it was
        // opened): asking again would read nothing again, for ever, so reading aloud ends here.
        const bool readNothing = cursor.pendingChunk.empty();
        const bool goesOn = !readNothing && spokenTo < book.Size();
        // A page that turns here shows the word the voice goes on with already marked; where
        // nothing follows, the mark goes.
        if (!goesOn) {
            SetSpokenWord(context.speech, {});
        } else if (spokenTo >= PageEnd(context.page)) {
            const NarrowString ahead = ReadTextWindow(book, spokenTo, kSpeechWordLookAhead);
            const auto first = std::find_if_not(ahead.begin(), ahead.end(), IsWordBreak);
            if (first != ahead.end()) {
                SetSpokenWord(context.speech,
                              WordInChunk(ahead, spokenTo, static_cast<std::int32_t>(first - ahead.begin())));
            }
        }
        while (spokenTo >= PageEnd(context.page) && !IsAtEnd(book, context.page)) {
            if (!TurnPage(context)) break;
        }
        cursor.speakPosition = spokenTo;
        if (!readNothing) SpeakNextChunk(context);
    }
    cursor.stopRequested = false;
}

void OnPositionReached(ReaderContext& context, std::int32_t offset) {
    const SpeechCursor& cursor = context.speech.cursor;
    // The mark moves before the page turns, so that the new page comes with its first word lit.
    SetSpokenWord(context.speech, WordInChunk(cursor.pendingChunk, cursor.speakPosition, offset));
    if (cursor.speakPosition + offset >= PageEnd(context.page) && !IsAtEnd(context.bookState.book, context.page)) {
        AdvanceAndLayOut(context.services.Paging());
    }
}

}  // namespace

bool CanSpeak(ReaderContext& context) {
    const Book& book = context.bookState.book;
    return HasOpenBook(book) && book.Size() != 0 && context.speech.engine != nullptr;
}

SpeechActivity CurrentSpeechActivity(ReaderContext& context) {
    if (!context.speech.engine) return SpeechActivity::kIdle;
    if (IsPaused(*context.speech.engine)) return SpeechActivity::kPaused;
    return IsSpeaking(*context.speech.engine) ? SpeechActivity::kSpeaking : SpeechActivity::kIdle;
}

std::size_t SentenceCutLength(const NarrowString& chunk) {
    const std::size_t length = chunk.size();
    if (length < 3) return length;
    for (std::size_t j = length - 2; j >= 1; --j) {
        if (!IsSentenceEnd(chunk[j]) || !IsWordBreak(chunk[j + 1])) continue;
        if (chunk[j + 1] == '\r' && j + 2 < length && chunk[j + 2] == '\n') return j + 3;
        return j + 2;
    }
    return length;
}

std::int32_t SpeakStart(Book& book, std::int32_t pageStart) {
    if (pageStart == 0) return 0;
    const NarrowString before = ReadTextWindow(book, pageStart - 1, 1);
    if (!before.empty() && IsWordBreak(before[0])) return pageStart;
    const std::int64_t left = static_cast<std::int64_t>(book.Size()) - pageStart;
    NarrowString ahead = ReadTextWindow(book, pageStart, std::min<std::int64_t>(kSpeechWordLookAhead, left));
    if (const std::size_t nul = ahead.find('\0'); nul != NarrowString::npos) ahead.resize(nul);
    const auto it = std::find_if(ahead.begin(), ahead.end(), IsWordBreak);
    if (it == ahead.end()) return pageStart;
    return pageStart + static_cast<std::int32_t>(it - ahead.begin()) + 1;
}

void SpeakNextChunk(ReaderContext& context) {
    if (!CanSpeak(context)) return;
    SpeechEngine& engine = *context.speech.engine;
    if (IsPaused(engine)) {
        engine.ResumeSpeaking();
        return;
    }
    if (IsSpeaking(engine)) return;
    SpeechCursor& cursor = context.speech.cursor;
    Book& book = context.bookState.book;
    if (cursor.speakPosition >= book.Size()) return;
    NarrowString chunk = ReadTextWindow(book, cursor.speakPosition, kSpeechChunkSize);
    std::replace(chunk.begin(), chunk.end(), '\0', ' ');
    chunk.resize(SentenceCutLength(chunk));
    cursor.pendingChunk = std::move(chunk);
    const int result = engine.SpeakText(cursor.pendingChunk.c_str(), kSpeakAsync);
    if (result >= 0 && result != kSpeechFalse) cursor.stopRequested = false;
}

void SpeakCommand(ReaderContext& context) {
    if (!CanSpeak(context)) return;
    Book& book = context.bookState.book;
    if (context.page.pageStart >= book.Size()) return;
    SpeechEngine& engine = *context.speech.engine;
    if (IsPaused(engine)) {
        engine.ResumeSpeaking();
        return;
    }
    if (IsSpeaking(engine)) return;
    context.speech.cursor.speakPosition = SpeakStart(book, context.page.pageStart);
    // What the choice left to paint (the menu it came from) leaves the screen before the voice
    // starts, which takes only milliseconds.
    context.services.DialogOwner().Update();
    SpeakNextChunk(context);
}

void PauseCommand(ReaderContext& context) {
    if (!CanSpeak(context)) return;
    SpeechEngine& engine = *context.speech.engine;
    if (IsSpeaking(engine)) {
        engine.PauseSpeaking();
    } else if (IsPaused(engine)) {
        engine.ResumeSpeaking();
    }
}

void StopSpeech(ReaderContext& context) {
    if (!CanSpeak(context)) return;
    context.speech.cursor.stopRequested = true;
    context.speech.engine->StopSpeaking();
    SetSpokenWord(context.speech, {});
}

void StopCommand(ReaderContext& context) { StopSpeech(context); }

void HandleSpeechNotification(ReaderContext& context) {
    SpeechSession& speech = context.speech;
    if (!speech.engine) return;
    for (const SpeechEvent& event : FetchQueuedEvents(*speech.engine)) {
        switch (event.kind) {
            case EndOfText: OnEndOfText(context); break;
            case PositionReached: OnPositionReached(context, event.offset); break;
            default: break;
        }
    }
    // The engine is idle again and keeps its voice and settings; the page stays where it was, and
    // the next Speak tries again with a new synthesizer.
    if (speech.provider.takeStopped && speech.provider.takeStopped(*speech.engine)) {
        speech.cursor.stopRequested = false;
        SetSpokenWord(speech, {});
        context.services.ShowMessage(kSpeechEngineStoppedMessage, true);
    }
}

}  // namespace quillo
