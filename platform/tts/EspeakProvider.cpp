/*
 * Bundles engine creation and voice listing into two callbacks that do their work only when
 * called.
 */
#include "platform/tts/EspeakProvider.h"

#include "platform/tts/VoiceCatalog.h"

namespace quillo::platform {

SpeechProvider MakeEspeakSpeechProvider(AudioSink& sink, SpeechEngineOptions options) {
    SpeechProvider provider;
    // The sink is captured by reference, the options by copy, so only the sink must live on.
    provider.createEngine = [&sink, options] { return CreateSpeechEngine(sink, options); };
    provider.voices = [dataPath = options.dataPath] {
        std::vector<InstalledVoiceInfo> voices;
        for (const InstalledVoice& voice : InstalledVoices(dataPath)) voices.push_back({voice.name, voice.language});
        return voices;
    };
    return provider;
}

}  // namespace quillo::platform
