#include "platform/synthesis/EspeakProvider.h"

#include <mutex>

#include "platform/tts/EspeakEngine.h"

namespace quillo::platform {

namespace {

// The provider's hold on its host. A helper that could not start is not tried again for the voice
// list, which the voice dialog asks for often, only for the next engine.
class HostHold {
public:
    explicit HostHold(SpeechEngineOptions options) : options_(std::move(options)) {}

    std::shared_ptr<SpeechHost> Get(bool retry) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!host_ && (retry || !failed_)) {
            host_ = SharedSpeechHost(options_);
            failed_ = !host_;
        }
        return host_;
    }

private:
    const SpeechEngineOptions options_;
    std::mutex mutex_;
    std::shared_ptr<SpeechHost> host_;
    bool failed_ = false;
};

}  // namespace

SpeechProvider MakeEspeakSpeechProvider(AudioSink& sink, SpeechEngineOptions options) {
    auto hold = std::make_shared<HostHold>(std::move(options));
    SpeechProvider provider;
    provider.createEngine = [&sink, hold]() -> std::unique_ptr<SpeechEngine> {
        std::shared_ptr<SpeechHost> host = hold->Get(true);
        return host ? CreateSpeechEngine(sink, std::shared_ptr<Synthesizer>(std::move(host))) : nullptr;
    };
    provider.voices = [hold] {
        std::vector<InstalledVoiceInfo> voices;
        if (const std::shared_ptr<SpeechHost> host = hold->Get(false)) {
            for (const InstalledVoice& voice : host->Voices()) voices.push_back({voice.name, voice.language});
        }
        return voices;
    };
    provider.takeStopped = [](SpeechEngine& engine) { return TakeEngineStopped(engine); };
    return provider;
}

}  // namespace quillo::platform
