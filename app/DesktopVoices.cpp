#include "app/DesktopVoices.h"

#include "app/ReaderWindow.h"
#include "platform/speechd/DesktopSpeech.h"
#include "platform/synthesis/EspeakProvider.h"
#include "platform/ui/WindowSystem.h"

namespace quillo {

SpeechProvider MakeReaderSpeechProvider(platform::WindowSystem& system, ReaderWindow& window,
                                        platform::AudioSink& sink) {
    platform::DesktopSpeechOptions options;
    options.dispatcherChosen = [&window] {
        const std::optional<NarrowString> engine = window.View().configFile.GetText(kSpeechEngineKey);
        return engine && *engine == platform::kDispatcherEngineName;
    };
    // The message may come while the reader handles speech events; it is shown once that is over.
    options.tell = [&system, &window](const std::string& why) {
        system.Automation().PostStep([&window, why] { window.Context().services.ShowMessage(why, true); });
    };
    // Only the reader's own engine decides the key: the voice dialog's test engine does not.
    options.chosen = [&window](const SpeechEngine& engine, const std::string& name) {
        if (&engine == window.Engine()) window.Context().configFile.SetText(kSpeechEngineKey, name);
    };
    return platform::MakeDesktopSpeechProvider(platform::MakeEspeakSpeechProvider(sink), std::move(options));
}

}  // namespace quillo
