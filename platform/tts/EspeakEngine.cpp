#include "platform/tts/EspeakEngine.h"

#include <pthread.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/tts/Cp1251.h"
#include "platform/tts/ProsodyMapping.h"
#include "platform/tts/SpeechPlayback.h"
#include "platform/tts/VoiceCatalog.h"

namespace quillo::platform {

namespace {

// How often the watcher looks at the sink while speech plays: a word lasts a few hundred
// milliseconds, so a page turns well within a word of its last word being spoken.
constexpr std::chrono::milliseconds kWatchInterval{10};

class EspeakEngine final : public SpeechEngine {
public:
    EspeakEngine(std::shared_ptr<Synthesizer> synthesizer, AudioSink& sink);
    ~EspeakEngine() override;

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

    bool TakeStopped() { return playback_->TakeStopped(); }

private:
    // Queues the events playback has passed and calls the notification for each; once any caller
    // returns from here, every event queued so far has been announced.
    void Pump();
    // For a sink that keeps no played marks: runs while there is a text not yet played to its
    // end, looking at the sink every kWatchInterval; SpeakText starts it again for the next text.
    void Watch();

    const std::shared_ptr<Synthesizer> synthesizer_;
    AudioSink& sink_;
    std::shared_ptr<SpeechPlayback> playback_;

    // The settings for texts handed over from now on; UI thread only.
    std::string voice_;
    std::int32_t rate_ = 0;
    std::int32_t pitch_ = 0;
    std::int32_t volume_ = kMaxReaderVolume;

    std::thread watcher_;  // started and joined on the UI thread only
};

std::string DefaultVoice(const std::vector<InstalledVoice>& voices) {
    for (const InstalledVoice& voice : voices) {
        if (voice.language == "409") {
            return voice.espeakName;
        }
    }
    return voices.empty() ? std::string() : voices.front().espeakName;
}

EspeakEngine::EspeakEngine(std::shared_ptr<Synthesizer> synthesizer, AudioSink& sink)
    : synthesizer_(std::move(synthesizer)),
      sink_(sink),
      playback_(std::make_shared<SpeechPlayback>(sink)),
      voice_(DefaultVoice(synthesizer_->Voices())) {}

EspeakEngine::~EspeakEngine() {
    playback_->Close();
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

void EspeakEngine::Pump() { playback_->Deliver(); }

void EspeakEngine::Watch() {
    while (playback_->WaitForPlayback(kWatchInterval)) {
        Pump();
    }
}

int EspeakEngine::IsSpeaking(std::int32_t& speaking) {
    Pump();
    speaking = playback_->HasUnfinishedText() && !playback_->IsPaused() ? 1 : 0;
    return kSpeechOk;
}

int EspeakEngine::ResumeSpeaking() {
    playback_->SetPaused(false);
    return kSpeechOk;
}

int EspeakEngine::PauseSpeaking() {
    playback_->SetPaused(true);
    return kSpeechOk;
}

int EspeakEngine::NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) {
    fetched = 0;
    if (events == nullptr || count == 0) {
        return kSpeechInvalidArgument;
    }
    Pump();
    while (fetched < count) {
        std::optional<SpeechEvent> event = playback_->TakeEvent();
        if (!event) {
            break;
        }
        events[fetched++] = *event;
    }
    return fetched == count ? kSpeechOk : kSpeechFalse;
}

int EspeakEngine::WaitUntilDone(std::int32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeoutMs < 0;
    const Clock::time_point start = Clock::now();
    // Time let pass on a sink whose clock moves only when asked; it counts towards the time-out
    // as real time does.
    std::int64_t passedMs = 0;
    for (;;) {
        Pump();
        if (!playback_->HasUnfinishedText()) {
            return kSpeechOk;
        }
        if (playback_->IsPaused()) {
            return kSpeechFalse;
        }
        std::chrono::milliseconds wait = kWatchInterval;
        if (!forever) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            const std::int64_t left = timeoutMs - passedMs - waited.count();
            if (left <= 0) {
                return kSpeechFalse;
            }
            wait = std::min(wait, std::chrono::milliseconds(left));
        }
        // With audio waiting in the sink, playback is what is waited for: a headless sink plays
        // it when asked. While the sink is empty the synthesizer is still at work, which takes
        // real time on any device.
        if (sink_.Pending() > 0 && sink_.PassTime(static_cast<std::uint32_t>(wait.count()))) {
            passedMs += wait.count();
            continue;
        }
        playback_->WaitForChange(wait);
    }
}

int EspeakEngine::IsPaused(std::int32_t& paused) {
    paused = playback_->IsPaused() ? 1 : 0;
    return kSpeechOk;
}

int EspeakEngine::SetVoice(const char* name) {
    if (name == nullptr) {
        return kSpeechInvalidArgument;
    }
    const InstalledVoice* voice = FindVoice(synthesizer_->Voices(), name);
    if (voice == nullptr) {
        return kSpeechVoiceNotFound;
    }
    voice_ = voice->espeakName;
    // The reader sets its voice when it binds, long before the first Speak: the synthesizer loads
    // the voice meanwhile.
    VoiceSetting setting;
    setting.espeakName = voice_;
    synthesizer_->Prepare(setting);
    return kSpeechOk;
}

int EspeakEngine::SetEventInterest(std::uint32_t mask) {
    playback_->SetInterest(mask);
    return kSpeechOk;
}

int EspeakEngine::StopSpeaking() {
    playback_->Stop();
    return kSpeechOk;
}

int EspeakEngine::SetNotify(std::function<void()> notify) {
    playback_->SetNotify(std::move(notify));
    return kSpeechOk;
}

int EspeakEngine::SpeakText(const char* text, std::uint32_t /*flags*/) {
    if (text == nullptr) {
        return kSpeechInvalidArgument;
    }
    // Offsets in events are 32-bit.
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return kSpeechInvalidArgument;
    }
    std::string cp1251(text, length);
    SynthesisRequest request;
    request.utf8 = SpeechTextToUtf8(cp1251);
    request.voice.espeakName = voice_;
    request.voice.wordsPerMinute = EspeakRate(rate_);
    request.voice.pitch = EspeakPitch(pitch_);
    request.voice.volume = EspeakVolume(volume_);
    bool startWatcher = false;
    request.ticket = playback_->AcceptText(std::move(cp1251), startWatcher);
    if (startWatcher) {
        // The watcher before has decided to end and touches nothing shared any more; joining it
        // takes no longer than its return.
        if (watcher_.joinable()) {
            watcher_.join();
        }
        watcher_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "quillo-watch");
            Watch();
        });
    }
    request.listener = playback_;
    synthesizer_->Submit(std::move(request));
    // While the text is being made, the sound device gets ready to play it.
    sink_.Prepare();
    return kSpeechOk;
}

int EspeakEngine::SetRate(std::int32_t rate) {
    rate_ = rate;
    return kSpeechOk;
}

int EspeakEngine::SetPitch(std::int32_t pitch) {
    pitch_ = pitch;
    return kSpeechOk;
}

int EspeakEngine::SetVolume(std::int32_t volume) {
    volume_ = volume;
    return kSpeechOk;
}

}  // namespace

std::unique_ptr<SpeechEngine> CreateSpeechEngine(AudioSink& sink, std::shared_ptr<Synthesizer> synthesizer) {
    if (!synthesizer || !sink.Open(synthesizer->SampleRate())) {
        return nullptr;
    }
    return std::make_unique<EspeakEngine>(std::move(synthesizer), sink);
}

bool TakeEngineStopped(SpeechEngine& engine) {
    auto* espeak = dynamic_cast<EspeakEngine*>(&engine);
    return espeak != nullptr && espeak->TakeStopped();
}

}  // namespace quillo::platform
