#include "platform/tts/SpeechPlayback.h"

#include <algorithm>
#include <utility>

#include "platform/tts/Cp1251.h"

namespace quillo::platform {

// Asking to remove a mark that was never set tells whether the sink keeps marks at all.
SpeechPlayback::SpeechPlayback(AudioSink& sink) : sink_(sink), sinkMarks_(sink.SetPlayedMark(this, 0, {})) {}

std::uint64_t SpeechPlayback::AcceptText(std::string cp1251, bool& startWatcher) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The watcher decides to end under this same lock, so a text taken here is either seen by the
    // running watcher or handed to a new one; none is left without a watcher to announce its events.
    startWatcher = !sinkMarks_ && !watching_ && !closed_;
    if (startWatcher) {
        watching_ = true;
    }
    Text text;
    text.ticket = nextTicket_++;
    text.cp1251 = std::move(cp1251);
    texts_.push_back(std::move(text));
    changed_.notify_all();
    return texts_.back().ticket;
}

void SpeechPlayback::DropEverything() {
    // Another engine may share the sink; what it has queued is left alone unless this one has
    // something there too.
    if (!texts_.empty()) {
        sink_.Clear();
    }
    if (paused_) {
        sink_.SetPaused(false);
    }
    texts_.clear();
    timeline_.Clear();
    events_.clear();
    paused_ = false;
    writeIndex_ = sink_.Played();
    ArmMark();
}

void SpeechPlayback::ArmMark() {
    if (!sinkMarks_) return;
    const std::optional<std::uint64_t> next =
        closed_ || timeline_.Empty() ? std::nullopt : std::optional<std::uint64_t>(timeline_.FirstSample());
    if (next == armed_) return;
    armed_ = next;
    if (!next) {
        sink_.SetPlayedMark(this, 0, {});
        return;
    }
    // Weakly: the mark may be called on the sink's thread while the engine lets this object go.
    sink_.SetPlayedMark(this, *next, [self = weak_from_this()] {
        if (const std::shared_ptr<SpeechPlayback> playback = self.lock()) playback->Deliver();
    });
}

void SpeechPlayback::SetNotify(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(notifyMutex_);
    notify_ = std::move(notify);
}

void SpeechPlayback::Deliver() {
    std::lock_guard<std::mutex> lock(notifyMutex_);
    const int queued = Advance();
    if (!notify_) return;
    for (int i = 0; i < queued; ++i) notify_();
}

void SpeechPlayback::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        return;
    }
    DropEverything();
    changed_.notify_all();
}

void SpeechPlayback::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || paused_ == paused) {
        return;
    }
    paused_ = paused;
    sink_.SetPaused(paused);
    changed_.notify_all();
}

bool SpeechPlayback::IsPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

bool SpeechPlayback::HasUnfinishedText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !texts_.empty();
}

void SpeechPlayback::SetInterest(std::uint32_t mask) {
    std::lock_guard<std::mutex> lock(mutex_);
    interest_ = mask;
}

bool SpeechPlayback::AllSynthesized() const {
    return std::all_of(texts_.begin(), texts_.end(), [](const Text& text) { return text.synthesized; });
}

int SpeechPlayback::Advance() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A mark that was called is gone from the sink; the next one is set below.
    armed_.reset();
    if (closed_ || timeline_.Empty()) {
        ArmMark();
        return 0;
    }
    // With everything synthesized and nothing left in the sink, all of it has been played, even if
    // the sink's count started again (another engine opened or cleared it) and never reaches the
    // indices on the timeline.
    const bool allPlayed = AllSynthesized() && sink_.Pending() == 0;
    const std::vector<SpeechEvent> reached = allPlayed ? timeline_.TakeAll() : timeline_.TakeReached(sink_.Played());
    int queued = 0;
    for (const SpeechEvent& event : reached) {
        if (event.kind == EndOfText && !texts_.empty()) {
            texts_.pop_front();
        }
        if ((interest_ & static_cast<std::uint32_t>(event.kind)) != 0) {
            events_.push_back(event);
            ++queued;
        }
    }
    if (!reached.empty()) {
        changed_.notify_all();
    }
    ArmMark();
    return queued;
}

std::optional<SpeechEvent> SpeechPlayback::TakeEvent() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (events_.empty()) {
        return std::nullopt;
    }
    SpeechEvent event = events_.front();
    events_.pop_front();
    return event;
}

void SpeechPlayback::WaitForChange(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (closed_) {
        return;
    }
    changed_.wait_for(lock, timeout);
}

bool SpeechPlayback::WaitForPlayback(std::chrono::milliseconds pollInterval) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Once nothing is left to play the thread ends, so that an idle reader does not keep it.
    changed_.wait(lock, [this] { return closed_ || texts_.empty() || !paused_; });
    if (!closed_ && !texts_.empty()) {
        changed_.wait_for(lock, pollInterval, [this] { return closed_; });
    }
    if (closed_ || texts_.empty()) {
        watching_ = false;
        return false;
    }
    return true;
}

void SpeechPlayback::Close() {
    // After Close nothing more is announced: a delivery under way on another thread ends first.
    std::lock_guard<std::mutex> announcing(notifyMutex_);
    notify_ = nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        return;
    }
    DropEverything();
    closed_ = true;
    ArmMark();
    changed_.notify_all();
}

SpeechPlayback::Text* SpeechPlayback::FindText(std::uint64_t ticket) {
    for (Text& text : texts_) {
        if (text.ticket == ticket) {
            return &text;
        }
    }
    return nullptr;
}

bool SpeechPlayback::BeginText(std::uint64_t ticket) {
    std::lock_guard<std::mutex> lock(mutex_);
    Text* text = closed_ ? nullptr : FindText(ticket);
    if (text == nullptr) {
        return false;
    }
    // With the sink empty, everything queued before has been played or dropped; the sink's own
    // count is where the new text will be heard, wherever earlier bookkeeping ended.
    if (sink_.Pending() == 0) {
        writeIndex_ = sink_.Played();
        timeline_.ClampTo(writeIndex_);
        armed_.reset();
        ArmMark();
    }
    text->firstSample = writeIndex_;
    return true;
}

bool SpeechPlayback::TextAudio(std::uint64_t ticket, const std::int16_t* samples, std::size_t count,
                               const std::vector<WordMark>& words) {
    std::lock_guard<std::mutex> lock(mutex_);
    Text* text = closed_ ? nullptr : FindText(ticket);
    if (text == nullptr) {
        return false;
    }
    for (const WordMark& word : words) {
        // espeak-ng counts 1-based code points, one per cp1251 byte. A mark at 0, one going
        // backwards or inside a word (espeak-ng reads "1000" as two words) is no word start of
        // the reader's text.
        const std::int64_t offset = static_cast<std::int64_t>(word.position) - 1;
        if (word.position <= 0 || offset <= text->lastOffset ||
            !IsWordStart(text->cp1251, static_cast<std::size_t>(offset))) {
            continue;
        }
        SpeechEvent event;
        event.kind = PositionReached;
        event.length = word.length;
        event.offset = static_cast<std::int32_t>(offset);
        timeline_.Add(text->firstSample + word.sample, event);
        text->lastOffset = offset;
    }
    if (count > 0) {
        sink_.Queue(samples, count);
        writeIndex_ += count;
    }
    ArmMark();
    return true;
}

void SpeechPlayback::EndText(std::uint64_t ticket, bool /*completed*/) {
    std::lock_guard<std::mutex> lock(mutex_);
    Text* text = closed_ ? nullptr : FindText(ticket);
    if (text == nullptr) {
        return;
    }
    // A text that espeak-ng failed on still ends, so that a reader waiting for the end to hand
    // over the next chunk goes on.
    SpeechEvent event;
    event.kind = EndOfText;
    event.offset = static_cast<std::int32_t>(text->cp1251.size());
    timeline_.Add(writeIndex_, event);
    text->synthesized = true;
    ArmMark();
    changed_.notify_all();
}

void SpeechPlayback::SynthesizerStopped() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
        DropEverything();
        stopped_ = true;
        changed_.notify_all();
    }
    std::lock_guard<std::mutex> announcing(notifyMutex_);
    if (notify_) notify_();
}

bool SpeechPlayback::TakeStopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(stopped_, false);
}

}  // namespace quillo::platform
