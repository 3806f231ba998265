#include "platform/speechd/DesktopSpeech.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/speechd/SpeechdEngine.h"

namespace quillo::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The dialog asks for the catalogue at every turn of its voice list; the daemon takes a moment
// to list, and its voices change only when packages are installed. A listing this fresh is used
// again.
constexpr auto kCatalogueLife = std::chrono::seconds(5);

// What the provider and its engines share: the dispatcher's catalogue as last listed, and whether
// the owner has been told of a failure.
struct DesktopShared {
    SpeechProvider builtIn;
    DesktopSpeechOptions options;
    std::mutex mutex;
    std::vector<SpeechdVoice> catalogue;
    Clock::time_point listed{};
    bool everListed = false;
    bool told = false;

    // One clear line on stderr and the owner's message, the first time only.
    void Tell(const std::string& why) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (told) return;
            told = true;
        }
        std::fprintf(stderr, "quillo: %s\n", why.c_str());
        if (options.tell) options.tell(why);
    }

    bool Chosen() const { return options.dispatcherChosen && options.dispatcherChosen(); }

    // The dispatcher's voices, listed again when the last listing is old. A dispatcher that was
    // chosen but cannot be reached is told about; one that was not chosen is only looked for.
    std::vector<SpeechdVoice> Catalogue() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (everListed && Clock::now() - listed < kCatalogueLife) return catalogue;
        }
        const bool chosen = Chosen();
        SpeechdAddress address = options.address;
        address.autospawn = address.autospawn && chosen;
        std::string error;
        std::vector<SpeechdVoice> voices;
        if (std::unique_ptr<SpeechdConnection> connection = SpeechdConnection::Open(address, {}, &error)) {
            voices = ListSpeechdVoices(*connection);
        } else if (chosen) {
            Tell(DispatcherUnreachableMessage(error));
        }
        std::lock_guard<std::mutex> lock(mutex);
        catalogue = voices;
        listed = Clock::now();
        everListed = true;
        return voices;
    }
};

// The engine the reader holds: the built-in one, or the dispatcher's while one of its voices is
// set, with the built-in one taking over when the dispatcher is lost.
class DesktopEngine final : public SpeechEngine {
public:
    DesktopEngine(std::shared_ptr<DesktopShared> shared, std::unique_ptr<SpeechEngine> builtIn)
        : shared_(std::move(shared)), builtIn_(std::move(builtIn)) {}

    int IsSpeaking(std::int32_t& speaking) override {
        Settle();
        return Current().IsSpeaking(speaking);
    }
    int ResumeSpeaking() override {
        Settle();
        return Current().ResumeSpeaking();
    }
    int PauseSpeaking() override {
        Settle();
        return Current().PauseSpeaking();
    }
    int IsPaused(std::int32_t& paused) override {
        Settle();
        return Current().IsPaused(paused);
    }
    int StopSpeaking() override {
        Settle();
        carried_.clear();
        starts_.clear();
        return Current().StopSpeaking();
    }
    int NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) override;
    int WaitUntilDone(std::int32_t timeoutMs) override {
        Settle();
        const int result = Current().WaitUntilDone(timeoutMs);
        // Lost while waiting: the built-in engine says the rest, and the wait goes on there.
        if (result < 0 && desktop_ && desktop_->Lost()) {
            Settle();
            return builtIn_->WaitUntilDone(timeoutMs);
        }
        return result;
    }
    int SetVoice(const char* name) override;
    int SetEventInterest(std::uint32_t mask) override {
        interest_ = mask;
        if (desktop_) desktop_->SetEventInterest(mask);
        return builtIn_->SetEventInterest(mask);
    }
    int SetNotify(std::function<void()> notify) override {
        notify_ = notify;
        if (desktop_) desktop_->SetNotify(notify);
        return builtIn_->SetNotify(std::move(notify));
    }
    int SpeakText(const char* text, std::uint32_t flags) override {
        Settle();
        if (!desktop_ && text != nullptr) starts_.push_back(0);
        return Current().SpeakText(text, flags);
    }
    int SetRate(std::int32_t rate) override {
        rate_ = rate;
        if (desktop_) desktop_->SetRate(rate);
        return builtIn_->SetRate(rate);
    }
    int SetPitch(std::int32_t pitch) override {
        pitch_ = pitch;
        if (desktop_) desktop_->SetPitch(pitch);
        return builtIn_->SetPitch(pitch);
    }
    int SetVolume(std::int32_t volume) override {
        volume_ = volume;
        if (desktop_) desktop_->SetVolume(volume);
        return builtIn_->SetVolume(volume);
    }

private:
    SpeechEngine& Current() { return desktop_ ? static_cast<SpeechEngine&>(*desktop_) : *builtIn_; }
    // When the dispatcher has gone away: its queued events are kept to be handed out first, and
    // the built-in engine says what was left, in a voice of the same language.
    void Settle();
    void Chosen(const char* engineName) {
        if (shared_->options.chosen) shared_->options.chosen(*this, engineName);
    }

    std::shared_ptr<DesktopShared> shared_;
    std::unique_ptr<SpeechEngine> builtIn_;
    std::unique_ptr<SpeechdEngine> desktop_;
    std::string language_;  // the dispatcher voice's language, for choosing the built-in one
    std::uint32_t interest_ = 0;
    std::function<void()> notify_;
    std::int32_t rate_ = 0, pitch_ = 0, volume_ = 10;
    // Events of the lost dispatcher not fetched yet, handed out before the built-in engine's.
    std::deque<SpeechEvent> carried_;
    // For each text on the built-in engine, the offset in the reader's text its first byte has:
    // 0, or where a text the dispatcher had begun was taken up. Its events are moved by that much.
    std::deque<std::int32_t> starts_;
};

void DesktopEngine::Settle() {
    if (!desktop_ || !desktop_->Lost()) return;
    for (const SpeechEvent& event : FetchQueuedEvents(*desktop_)) carried_.push_back(event);
    const std::vector<SpeechdEngine::Unfinished> unfinished = desktop_->UnfinishedTexts();
    std::int32_t paused = 0;
    desktop_->IsPaused(paused);
    desktop_.reset();
    shared_->Tell(DispatcherLostMessage());
    for (const InstalledVoiceInfo& voice : shared_->builtIn.voices ? shared_->builtIn.voices()
                                                                  : std::vector<InstalledVoiceInfo>{}) {
        if (voice.language == language_) {
            builtIn_->SetVoice(voice.name.c_str());
            break;
        }
    }
    Chosen(kBuiltInEngineName);
    for (const SpeechdEngine::Unfinished& text : unfinished) {
        starts_.push_back(text.from);
        builtIn_->SpeakText(text.text.c_str() + text.from, kSpeakAsync);
    }
    if (paused == 1) builtIn_->PauseSpeaking();
}

int DesktopEngine::NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) {
    fetched = 0;
    if (events == nullptr || count == 0) return kSpeechInvalidArgument;
    Settle();
    while (fetched < count && !carried_.empty()) {
        events[fetched++] = carried_.front();
        carried_.pop_front();
    }
    if (desktop_) {
        std::uint32_t more = 0;
        desktop_->NextEvent(events + fetched, count - fetched, more);
        fetched += more;
        return fetched == count ? kSpeechOk : kSpeechFalse;
    }
    while (fetched < count) {
        SpeechEvent event;
        std::uint32_t one = 0;
        builtIn_->NextEvent(&event, 1, one);
        if (one != 1) break;
        const std::int32_t start = starts_.empty() ? 0 : starts_.front();
        event.offset += start;
        if (event.kind == EndOfText && !starts_.empty()) starts_.pop_front();
        events[fetched++] = event;
    }
    return fetched == count ? kSpeechOk : kSpeechFalse;
}

int DesktopEngine::SetVoice(const char* name) {
    if (name == nullptr) return kSpeechInvalidArgument;
    const std::vector<SpeechdVoice> catalogue = shared_->Catalogue();
    const SpeechdVoice* voice = FindSpeechdVoice(catalogue, name);
    if (voice == nullptr) {
        const int result = builtIn_->SetVoice(name);
        if (result >= 0) {
            // Back to the built-in voices: the dispatcher's connection is let go.
            if (desktop_) desktop_->StopSpeaking();
            desktop_.reset();
            Chosen(kBuiltInEngineName);
        }
        return result;
    }
    if (!desktop_ || desktop_->Lost()) {
        std::string error;
        desktop_ = CreateSpeechdEngine(shared_->options.address, &error, &catalogue);
        if (!desktop_) {
            shared_->Tell(DispatcherUnreachableMessage(error));
            return kSpeechVoiceNotFound;
        }
        desktop_->SetEventInterest(interest_);
        desktop_->SetNotify(notify_);
        desktop_->SetRate(rate_);
        desktop_->SetPitch(pitch_);
        desktop_->SetVolume(volume_);
        // Whatever the built-in engine was saying is not carried over.
        builtIn_->StopSpeaking();
        starts_.clear();
    }
    language_ = voice->language;
    const int result = desktop_->SetVoice(name);
    if (result >= 0) Chosen(kDispatcherEngineName);
    return result;
}

}  // namespace

std::string DispatcherUnreachableMessage(const std::string& why) {
    // libspeechd explains at length, over several lines; its first line says what failed.
    std::string reason = why.substr(0, why.find('\n'));
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r')) reason.pop_back();
    if (reason.size() > 160) reason = reason.substr(0, 157) + "...";
    return "speech-dispatcher cannot be reached (" + reason + "); the built-in espeak-ng voices speak instead.";
}

std::string DispatcherLostMessage() {
    return "speech-dispatcher went away; the built-in espeak-ng voices speak on.";
}

SpeechProvider MakeDesktopSpeechProvider(SpeechProvider builtIn, DesktopSpeechOptions options) {
    auto shared = std::make_shared<DesktopShared>();
    shared->builtIn = std::move(builtIn);
    shared->options = std::move(options);
    SpeechProvider provider;
    provider.createEngine = [shared]() -> std::unique_ptr<SpeechEngine> {
        std::unique_ptr<SpeechEngine> builtInEngine =
            shared->builtIn.createEngine ? shared->builtIn.createEngine() : nullptr;
        if (!builtInEngine) return nullptr;
        return std::make_unique<DesktopEngine>(shared, std::move(builtInEngine));
    };
    provider.voices = [shared] {
        std::vector<InstalledVoiceInfo> voices = shared->builtIn.voices ? shared->builtIn.voices()
                                                                         : std::vector<InstalledVoiceInfo>{};
        for (const SpeechdVoice& voice : shared->Catalogue()) voices.push_back({voice.name, voice.language});
        return voices;
    };
    return provider;
}

}  // namespace quillo::platform
