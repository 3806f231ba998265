#include "speech/SentenceSteps.h"

#include <algorithm>
#include <vector>

#include "layout/Page.h"
#include "layout/PageNavigation.h"
#include "reading/BookState.h"
#include "speech/ReadAlong.h"
#include "speech/SpeechCommands.h"
#include "speech/SpeechSession.h"
#include "text/Book.h"

namespace quillo {

namespace {

bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?'; }

// The sentence starts among the bytes read from book offset `from` on, ascending. The window's
// first byte counts only at the book's start: further in, it is not known what comes before it.
std::vector<std::int32_t> SentenceStarts(const NarrowString& text, std::int32_t from) {
    std::vector<std::int32_t> starts;
    if (from == 0) starts.push_back(0);
    const std::size_t n = text.size();
    for (std::size_t j = 0; j + 1 < n; ++j) {
        if (!IsSentenceEnd(text[j]) || !IsWordBreak(text[j + 1])) continue;
        std::size_t k = j + 1;
        while (k < n && IsWordBreak(text[k])) ++k;
        if (k < n) starts.push_back(from + static_cast<std::int32_t>(k));
        j = k - 1;
    }
    return starts;
}

std::int32_t PageEnd(const Page& page) { return page.pageStart + page.pageLength; }

// Turns the pages until the shown one holds the offset (or the book's first or last page shows).
void ShowOffset(ReaderContext& context, std::int32_t offset) {
    Page& page = context.page;
    const Book& book = context.bookState.book;
    while (offset < page.pageStart && !IsAtStart(book, page)) {
        const std::int32_t before = page.pageStart;
        LayOutBackward(context.services.Paging());
        if (page.pageStart == before) break;
    }
    while (offset >= PageEnd(page) && !IsAtEnd(book, page)) {
        const std::int32_t before = page.pageStart;
        AdvanceAndLayOut(context.services.Paging());
        if (page.pageStart == before) break;
    }
}

// Speech starts afresh at the offset: what is said now stops, the chunk there is handed over
// (and held at once when speech was paused), the mark goes to its first word, and the pages turn
// to show it.
void RestartAt(ReaderContext& context, std::int32_t offset, bool paused) {
    StopSpeech(context);
    SpeechCursor& cursor = context.speech.cursor;
    cursor.speakPosition = offset;
    SpeakNextChunk(context);
    if (paused) context.speech.engine->PauseSpeaking();
    SetSpokenWord(context.speech, WordInChunk(cursor.pendingChunk, offset, 0));
    ShowOffset(context, offset);
}

}  // namespace

std::optional<std::int32_t> SentenceStep(Book& book, std::int32_t position, int direction) {
    const std::int64_t size = book.Size();
    if (position < 0 || position > size) return std::nullopt;
    const std::int32_t from = std::max(0, position - kSentenceSearchWindow);
    const std::int64_t to = std::min<std::int64_t>(size, static_cast<std::int64_t>(position) + kSentenceSearchWindow);
    const std::vector<std::int32_t> starts = SentenceStarts(ReadTextWindow(book, from, to - from), from);
    // The first start beyond the position; the one before it is the start of the sentence that
    // holds the position.
    const auto after = std::upper_bound(starts.begin(), starts.end(), position);
    if (direction > 0) {
        if (after != starts.end()) return *after;
        return to < size ? std::optional<std::int32_t>(static_cast<std::int32_t>(to)) : std::nullopt;
    }
    const std::ptrdiff_t holding = (after - starts.begin()) - 1;
    if (holding >= 1) return starts[static_cast<std::size_t>(holding - 1)];
    // No sentence before the one holding the position within the window: the book's first
    // sentence stays where it is, a longer stretch steps back to where the window begins.
    if (from == 0) return std::nullopt;
    return from;
}

std::optional<std::int32_t> WordStartAt(Book& book, std::int32_t offset) {
    if (offset < 0 || offset >= book.Size()) return std::nullopt;
    const NarrowString at = ReadTextWindow(book, offset, 1);
    if (at.empty() || IsWordBreak(at[0])) return std::nullopt;
    const std::int32_t from = std::max(0, offset - kSpeechWordLookAhead);
    const NarrowString before = ReadTextWindow(book, from, offset - from);
    const auto lastBreak = std::find_if(before.rbegin(), before.rend(), IsWordBreak);
    return from + static_cast<std::int32_t>(before.rend() - lastBreak);
}

bool StepSentenceCommand(ReaderContext& context, int direction) {
    if (!CanSpeak(context)) return false;
    const SpeechActivity activity = CurrentSpeechActivity(context);
    if (activity == SpeechActivity::kIdle) return false;
    const SpokenWord& word = context.speech.spokenWord;
    const std::int32_t from = word.IsNone() ? context.speech.cursor.speakPosition : word.start;
    if (const std::optional<std::int32_t> target = SentenceStep(context.bookState.book, from, direction)) {
        RestartAt(context, *target, activity == SpeechActivity::kPaused);
    }
    return true;
}

void SpeakFromWordCommand(ReaderContext& context, std::int32_t pageOffset) {
    if (!CanSpeak(context) || pageOffset < 0) return;
    const std::int64_t offset = static_cast<std::int64_t>(context.page.pageStart) + pageOffset;
    if (offset >= context.bookState.book.Size()) return;
    if (const std::optional<std::int32_t> start = WordStartAt(context.bookState.book, static_cast<std::int32_t>(offset))) {
        RestartAt(context, *start, false);
    }
}

}  // namespace quillo
