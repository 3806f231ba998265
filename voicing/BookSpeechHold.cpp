/*
 * Stops the book's speech and later starts it again at the same place. Hold saves the position and
 * whether speech was paused, BeforeCommand changes or drops what was saved, and Resume uses it
 * once. The saved position and pause count only while held_ is true.
 */
#include "voicing/BookSpeechHold.h"

#include "layout/Page.h"
#include "resources/ResourceIds.h"
#include "speech/SentenceSteps.h"
#include "speech/SpeechCommands.h"
#include "speech/SpeechSession.h"

namespace quillo {

namespace r = resources;

void BookSpeechHold::Hold(ReaderContext& context) {
    if (held_) return;
    const SpeechActivity activity = CurrentSpeechActivity(context);
    if (activity == SpeechActivity::kIdle || !CanSpeak(context)) return;
    const SpokenWord& word = context.speech.spokenWord;
    position_ = word.IsNone() ? context.speech.cursor.speakPosition : word.start;
    paused_ = activity == SpeechActivity::kPaused;
    held_ = true;
    StopSpeech(context);
}

void BookSpeechHold::BeforeCommand(ReaderContext& context, int command, bool stopsSpeech) {
    if (!held_) return;
    if (command == r::kCmdSpeak) {
        paused_ = false;
        Resume(context);
    } else if (command == r::kCmdPause) {
        paused_ = !paused_;
    } else if (command == r::kCmdStop || stopsSpeech) {
        held_ = false;
    }
}

void BookSpeechHold::Resume(ReaderContext& context) {
    if (!held_) return;
    held_ = false;
    if (!CanSpeak(context)) return;
    // The offset is relative to the page: with the page starting at 1000, a held 1200 becomes 200,
    // and a held 900 becomes -100, which lies before the page.
    const std::int32_t pageOffset = position_ - context.page.pageStart;
    SpeakFromWordCommand(context, pageOffset);
    // A place that is no word (the chunk began with a blank) or lies before the page: the book
    // is read from the page as Speak does.
    if (CurrentSpeechActivity(context) == SpeechActivity::kIdle) SpeakCommand(context);
    // Comes last, because only speech that has started can be paused again.
    if (paused_ && CurrentSpeechActivity(context) == SpeechActivity::kSpeaking) PauseCommand(context);
}

}  // namespace quillo
