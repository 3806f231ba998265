#include "platform/speechd/SpeechdEngine.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/speechd/MarkedText.h"
#include "platform/speechd/SpeechdScales.h"
#include "platform/tts/ProsodyMapping.h"

namespace quillo::platform {

namespace {

// One text handed over, from SpeakText until its end has been reported (or it is stopped).
struct Utterance {
    std::uint64_t serial = 0;
    std::string text;           // cp1251
    std::int32_t from = 0;      // where the next sending begins: 0, or the word a pause reached
    std::int32_t reached = -1;  // the last word the daemon reported
    std::uint64_t message = 0;  // the daemon's number while it is sent; 0 while it is not
};

// The settings the daemon should have for the next message, and those it was last given.
struct VoiceSettings {
    std::string module;
    std::string voice;
    int rate = 0;
    int pitch = 0;
    int volume = 100;
};

// What libspeechd's thread and the engine share.
struct EngineState {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Utterance> texts;
    std::deque<SpeechEvent> events;
    std::uint32_t interest = 0;
    std::function<void()> notify;
    bool paused = false;
    bool lost = false;
    // A text waits to be sent after the one that just ended; the watcher sends it.
    bool sendWanted = false;
    std::uint64_t nextSerial = 1;
    // The highest message number the daemon has given; events of a higher one came before the
    // reply that gives the number, and wait in early until it is known.
    std::uint64_t lastMessage = 0;
    std::vector<DaemonEvent> early;
    // Messages cancelled by a pause or a stop whose cancel the daemon has not reported yet.
    std::vector<std::uint64_t> silencing;
};

class SpeechdEngineImpl final : public SpeechdEngine {
public:
    SpeechdEngineImpl() = default;
    ~SpeechdEngineImpl() override;

    bool Start(const SpeechdAddress& address, std::string* error, const std::vector<SpeechdVoice>* voices);

    int IsSpeaking(std::int32_t& speaking) override;
    int ResumeSpeaking() override;
    int PauseSpeaking() override;
    int NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) override;
    int WaitUntilDone(std::int32_t timeoutMs) override;
    int IsPaused(std::int32_t& paused) override;
    int SetVoice(const char* name) override;
    int SetEventInterest(std::uint32_t mask) override;
    int StopSpeaking() override;
    int SetNotify(std::function<void()> notify) override;
    int SpeakText(const char* text, std::uint32_t flags) override;
    int SetRate(std::int32_t rate) override;
    int SetPitch(std::int32_t pitch) override;
    int SetVolume(std::int32_t volume) override;

    bool Lost() const override;
    const std::vector<SpeechdVoice>& Voices() const override { return voices_; }
    std::vector<Unfinished> UnfinishedTexts() const override;
    bool WaitUntilSilent(std::int32_t timeoutMs) override;

private:
    // On libspeechd's thread.
    void OnDaemonEvent(const DaemonEvent& event);
    // Acts on one event of a known message. Each event queued is announced right there, under the
    // lock, so that whoever sees the state it leaves (a WaitUntilDone returning) knows the
    // announcement was made.
    void ApplyLocked(const DaemonEvent& event);
    void QueueLocked(const SpeechEvent& event);
    // With commandMutex_ held: sends the first text when none is at the daemon, unless paused or
    // lost. One at a time, since a text message cancels the one before it at the daemon; the next
    // goes when the one before has ended. False when the connection broke.
    bool SendUnsent();
    void ApplySettings();
    // Cancels whatever this client has at the daemon; with commandMutex_ held.
    void CancelSent(bool anySent);
    void MarkLost();
    void Watch();

    std::unique_ptr<SpeechdConnection> connection_;
    std::vector<SpeechdVoice> voices_;
    // Commands to the daemon go one at a time, from the UI thread or the watcher; never taken by
    // libspeechd's thread, and taken before state_.mutex when both are.
    std::mutex commandMutex_;
    std::shared_ptr<EngineState> state_ = std::make_shared<EngineState>();
    VoiceSettings wanted_;                 // under commandMutex_
    std::optional<VoiceSettings> given_;  // under commandMutex_
    int wakeFd_ = -1;
    bool stopping_ = false;  // under state_->mutex
    std::thread watcher_;
};

bool SpeechdEngineImpl::Start(const SpeechdAddress& address, std::string* error,
                              const std::vector<SpeechdVoice>* voices) {
    connection_ = SpeechdConnection::Open(
        address, [this](const DaemonEvent& event) { OnDaemonEvent(event); }, error);
    if (!connection_) return false;
    voices_ = voices != nullptr ? *voices : ListSpeechdVoices(*connection_);
    if (voices_.empty()) {
        if (error != nullptr) *error = "speech-dispatcher lists no voices";
        connection_.reset();
        return false;
    }
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        if (error != nullptr) *error = std::string("eventfd: ") + std::strerror(errno);
        connection_.reset();
        return false;
    }
    watcher_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "quillo-speechd");
        Watch();
    });
    return true;
}

SpeechdEngineImpl::~SpeechdEngineImpl() {
    if (watcher_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            stopping_ = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
        watcher_.join();
    }
    if (connection_) {
        bool anySent = false;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            for (const Utterance& u : state_->texts) anySent = anySent || u.message != 0;
            state_->texts.clear();
            state_->lost = true;  // nothing may reach the daemon from here on
        }
        // An engine let go while it speaks falls silent, as the built-in one does.
        if (anySent) connection_->Cancel();
        connection_.reset();
    }
    if (wakeFd_ >= 0) close(wakeFd_);
}

void SpeechdEngineImpl::QueueLocked(const SpeechEvent& event) {
    state_->events.push_back(event);
    if (state_->notify) state_->notify();
}

void SpeechdEngineImpl::OnDaemonEvent(const DaemonEvent& event) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (event.message > state_->lastMessage) {
            state_->early.push_back(event);
            return;
        }
        if (event.kind == DaemonEvent::Cancel || event.kind == DaemonEvent::End) {
            std::vector<std::uint64_t>& silencing = state_->silencing;
            const auto found = std::find(silencing.begin(), silencing.end(), event.message);
            if (found != silencing.end()) {
                silencing.erase(found);
                state_->changed.notify_all();
            }
        }
        ApplyLocked(event);
        wake = state_->sendWanted;
    }
    if (wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
    }
}

void SpeechdEngineImpl::ApplyLocked(const DaemonEvent& event) {
    EngineState& s = *state_;
    // Events of messages cancelled by a pause or a stop have no text any more: they are dropped.
    if (s.texts.empty() || s.texts.front().message != event.message) return;
    Utterance& front = s.texts.front();
    switch (event.kind) {
        case DaemonEvent::Mark: {
            const std::optional<std::int32_t> offset = MarkOffset(front.text, event.mark);
            if (!offset || *offset <= front.reached) return;
            front.reached = *offset;
            if ((s.interest & PositionReached) != 0) {
                QueueLocked({PositionReached, WordLengthAt(front.text, *offset), *offset});
            }
            return;
        }
        case DaemonEvent::End: {
            if ((s.interest & EndOfText) != 0) {
                QueueLocked({EndOfText, 0, static_cast<std::int32_t>(front.text.size())});
            }
            s.texts.pop_front();
            s.sendWanted = !s.texts.empty();
            s.changed.notify_all();
            return;
        }
        case DaemonEvent::Cancel: {
            // Not ours: a pause or a stop forgets the message number before it cancels. The daemon
            // made room for another client's message (a screen reader's); speech holds as if
            // paused, from the last word reached, and goes on when the reader resumes it.
            front.message = 0;
            front.from = std::max(front.from, front.reached);
            s.paused = true;
            s.changed.notify_all();
            return;
        }
        case DaemonEvent::Begin:
        case DaemonEvent::Pause:
        case DaemonEvent::Resume:
            return;
    }
}

void SpeechdEngineImpl::ApplySettings() {
    const VoiceSettings& w = wanted_;
    const bool all = !given_;
    // The voice belongs to a module: a new module needs its voice named again.
    const bool newModule = all || given_->module != w.module;
    if (!w.module.empty() && newModule) connection_->SetModule(w.module);
    if (!w.voice.empty() && (newModule || given_->voice != w.voice)) connection_->SetVoice(w.voice);
    if (all || given_->rate != w.rate) connection_->SetRate(w.rate);
    if (all || given_->pitch != w.pitch) connection_->SetPitch(w.pitch);
    if (all || given_->volume != w.volume) connection_->SetVolume(w.volume);
    given_ = w;
}

bool SpeechdEngineImpl::SendUnsent() {
    for (;;) {
        std::uint64_t serial = 0;
        std::string ssml;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->sendWanted = false;
            if (state_->paused || state_->lost) return !state_->lost;
            if (state_->texts.empty() || state_->texts.front().message != 0) return true;
            const Utterance& first = state_->texts.front();
            serial = first.serial;
            ssml = MarkedSsml(first.text, static_cast<std::size_t>(first.from));
        }
        ApplySettings();
        const std::optional<std::uint64_t> message = connection_->Say(ssml);
        if (!message) {
            MarkLost();
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            EngineState& s = *state_;
            s.lastMessage = std::max(s.lastMessage, *message);
            for (Utterance& u : s.texts) {
                if (u.serial == serial) u.message = *message;
            }
            std::vector<DaemonEvent> early;
            early.swap(s.early);
            for (const DaemonEvent& event : early) {
                if (event.message > s.lastMessage) {
                    s.early.push_back(event);
                } else {
                    ApplyLocked(event);
                }
            }
        }
        // The text may have ended already, among the events that came before its number.
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->sendWanted) return true;
    }
}

void SpeechdEngineImpl::CancelSent(bool anySent) {
    if (anySent) connection_->Cancel();
}

void SpeechdEngineImpl::MarkLost() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->lost) return;
    state_->lost = true;
    state_->changed.notify_all();
    if (state_->notify) state_->notify();
}

void SpeechdEngineImpl::Watch() {
    for (;;) {
        pollfd fds[2] = {{connection_->Socket(), POLLRDHUP, 0}, {wakeFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
        }
        bool send = false;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (stopping_) return;
            send = state_->sendWanted;
        }
        if ((fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            MarkLost();
            return;
        }
        if (send) {
            std::lock_guard<std::mutex> command(commandMutex_);
            SendUnsent();
        }
    }
}

bool SpeechdEngineImpl::Lost() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lost;
}

std::vector<SpeechdEngine::Unfinished> SpeechdEngineImpl::UnfinishedTexts() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<Unfinished> texts;
    for (const Utterance& u : state_->texts) texts.push_back({u.text, std::max(u.from, u.reached)});
    return texts;
}

bool SpeechdEngineImpl::WaitUntilSilent(std::int32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [this] { return state_->silencing.empty() || state_->lost; });
}

int SpeechdEngineImpl::IsSpeaking(std::int32_t& speaking) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    speaking = !state_->lost && !state_->paused && !state_->texts.empty() ? 1 : 0;
    return state_->lost ? kSpeechFailed : kSpeechOk;
}

int SpeechdEngineImpl::IsPaused(std::int32_t& paused) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    paused = state_->paused ? 1 : 0;
    return state_->lost ? kSpeechFailed : kSpeechOk;
}

int SpeechdEngineImpl::PauseSpeaking() {
    std::lock_guard<std::mutex> command(commandMutex_);
    bool anySent = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->lost) return kSpeechFailed;
        state_->paused = true;
        for (Utterance& u : state_->texts) {
            anySent = anySent || u.message != 0;
            if (u.message != 0) state_->silencing.push_back(u.message);
            u.message = 0;
            u.from = std::max(u.from, u.reached);
        }
        state_->changed.notify_all();
    }
    CancelSent(anySent);
    return kSpeechOk;
}

int SpeechdEngineImpl::ResumeSpeaking() {
    std::lock_guard<std::mutex> command(commandMutex_);
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->lost) return kSpeechFailed;
        state_->paused = false;
    }
    return SendUnsent() ? kSpeechOk : kSpeechFailed;
}

int SpeechdEngineImpl::StopSpeaking() {
    std::lock_guard<std::mutex> command(commandMutex_);
    bool anySent = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->lost) return kSpeechFailed;
        for (const Utterance& u : state_->texts) {
            anySent = anySent || u.message != 0;
            if (u.message != 0) state_->silencing.push_back(u.message);
        }
        state_->texts.clear();
        state_->events.clear();
        state_->paused = false;
        state_->sendWanted = false;
        state_->changed.notify_all();
    }
    CancelSent(anySent);
    return kSpeechOk;
}

int SpeechdEngineImpl::NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) {
    fetched = 0;
    if (events == nullptr || count == 0) return kSpeechInvalidArgument;
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Events queued before the daemon went away are still handed out.
    while (fetched < count && !state_->events.empty()) {
        events[fetched++] = state_->events.front();
        state_->events.pop_front();
    }
    return fetched == count ? kSpeechOk : kSpeechFalse;
}

int SpeechdEngineImpl::WaitUntilDone(std::int32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    const auto settled = [this] { return state_->texts.empty() || state_->paused || state_->lost; };
    if (timeoutMs < 0) {
        state_->changed.wait(lock, settled);
    } else {
        state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), settled);
    }
    if (state_->lost) return kSpeechFailed;
    return state_->texts.empty() ? kSpeechOk : kSpeechFalse;
}

int SpeechdEngineImpl::SetVoice(const char* name) {
    if (name == nullptr) return kSpeechInvalidArgument;
    const SpeechdVoice* voice = FindSpeechdVoice(voices_, name);
    if (voice == nullptr) return kSpeechVoiceNotFound;
    std::lock_guard<std::mutex> command(commandMutex_);
    wanted_.module = voice->module;
    wanted_.voice = voice->voice;
    return kSpeechOk;
}

int SpeechdEngineImpl::SetEventInterest(std::uint32_t mask) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->interest = mask;
    return kSpeechOk;
}

int SpeechdEngineImpl::SetNotify(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->notify = std::move(notify);
    return kSpeechOk;
}

int SpeechdEngineImpl::SpeakText(const char* text, std::uint32_t /*flags*/) {
    if (text == nullptr) return kSpeechInvalidArgument;
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return kSpeechInvalidArgument;
    std::lock_guard<std::mutex> command(commandMutex_);
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->lost) return kSpeechFailed;
        Utterance utterance;
        utterance.serial = state_->nextSerial++;
        utterance.text.assign(text, length);
        state_->texts.push_back(std::move(utterance));
    }
    return SendUnsent() ? kSpeechOk : kSpeechFailed;
}

int SpeechdEngineImpl::SetRate(std::int32_t rate) {
    std::lock_guard<std::mutex> command(commandMutex_);
    wanted_.rate = SpeechdRate(rate);
    return kSpeechOk;
}

int SpeechdEngineImpl::SetPitch(std::int32_t pitch) {
    std::lock_guard<std::mutex> command(commandMutex_);
    wanted_.pitch = SpeechdPitch(pitch);
    return kSpeechOk;
}

int SpeechdEngineImpl::SetVolume(std::int32_t volume) {
    std::lock_guard<std::mutex> command(commandMutex_);
    wanted_.volume = SpeechdVolume(volume);
    return kSpeechOk;
}

}  // namespace

std::unique_ptr<SpeechdEngine> CreateSpeechdEngine(const SpeechdAddress& address, std::string* error,
                                                   const std::vector<SpeechdVoice>* voices) {
    auto engine = std::make_unique<SpeechdEngineImpl>();
    if (!engine->Start(address, error, voices)) return nullptr;
    return engine;
}

}  // namespace quillo::platform
