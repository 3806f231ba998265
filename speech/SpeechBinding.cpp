/*
 * Binds the speech engine at start-up in a fixed order: engine, voice list, voice, event interest,
 * notification. Each step needs the ones before it, and one that fails shows a message and drops
 * the engine. Once bound, the engine's news reaches the reader as a posted window message, not as
 * a direct call.
 */
#include "speech/SpeechBinding.h"

#include "platform/ui/Window.h"
#include "speech/SpeechSession.h"
#include "speech/VoiceRegistry.h"
#include "store/ConfigFile.h"

namespace quillo {

const char kEngineNotCreatedMessage[] = "Error: Brevantis TTS can not be created!";
const char kNoVoicesMessage[] = "Error: no Brevantis TTS voices are installed!";
const char kLastVoiceMissingMessage[] = "Error: can't find last used voice. Use first instead.";
const char kVoiceNotSetMessage[] = "Error: can't set TTS voice. TTS feature will be disabled";
const char kEventsNotSetMessage[] = "Error: can't set TTS events!!!";
const char kCallbackNotSetMessage[] = "Error: can't set TTS callback!!!";

namespace {

constexpr char kUseTtsKey[] = "UseTTS";
constexpr char kVoiceKey[] = "Voice";

}  // namespace

std::function<void()> PostSpeechNotification(const platform::Window& window) {
    // The function keeps its own poster and no reference to the window, because the engine holds
    // it and may call it later from another thread.
    return [poster = window.Poster()] {
        poster.Post(kSpeechNotifyMessage, 0, static_cast<std::intptr_t>(poster.Window()));
    };
}

bool SetReaderNotification(SpeechEngine& engine, ReaderServices& services) {
    return engine.SetNotify(PostSpeechNotification(services.DialogOwner())) >= 0;
}

void ApplyVoiceParameters(SpeechEngine& engine, const Settings& settings) {
    engine.SetRate(settings.rate);
    engine.SetPitch(settings.pitch);
    engine.SetVolume(settings.volume);
}

// Used once the voice is already set: by then Bind has stored its name and turned useSpeech on, so
// both are taken back with the engine.
void StartUpBinding::Unbind(Settings& settings) {
    context_.speech.engine.reset();
    settings.useSpeech = false;
    settings.voice.clear();
}

void StartUpBinding::Bind(const ConfigFile& configFile, Settings& settings) {
    SpeechSession& speech = context_.speech;
    ReaderServices& services = context_.services;
    const std::optional<NarrowString> useTts = configFile.GetText(kUseTtsKey);
    if (useTts && *useTts == "1") {
        // A provider without a factory ends up like one whose factory returns null: no engine, and
        // the same message.
        speech.engine = speech.provider.createEngine ? speech.provider.createEngine() : nullptr;
        if (!speech.engine) {
            services.ShowMessage(kEngineNotCreatedMessage, true);
        } else if (const std::vector<NarrowString> voices = ListVoices(speech.provider); voices.empty()) {
            services.ShowMessage(kNoVoicesMessage, true);
            speech.engine.reset();
        } else {
            // The list is not empty in this branch, so front() is valid. With no stored name the
            // first voice is taken without a message.
            NarrowString chosen = voices.front();
            if (const std::optional<NarrowString> stored = configFile.GetText(kVoiceKey)) {
                bool installed = false;
                for (const NarrowString& name : voices) installed = installed || name == *stored;
                if (installed) {
                    chosen = *stored;
                } else {
                    services.ShowMessage(kLastVoiceMissingMessage, true);
                }
            }
            if (speech.engine->SetVoice(chosen.c_str()) < 0) {
                services.ShowMessage(kVoiceNotSetMessage, true);
                speech.engine.reset();
            } else {
                // Written only after SetVoice succeeded, so the settings never name a voice the
                // engine refused here.
                settings.voice = chosen;
                settings.useSpeech = true;
            }
        }
    }
    if (settings.useSpeech && speech.engine && speech.engine->SetEventInterest(kAllSpeechEvents) < 0) {
        services.ShowMessage(kEventsNotSetMessage, true);
        Unbind(settings);
    }
    // If the event interest failed, Unbind has cleared useSpeech and the engine, so this is
    // skipped and no second error box appears.
    if (settings.useSpeech && speech.engine && !SetReaderNotification(*speech.engine, services)) {
        services.ShowMessage(kCallbackNotSetMessage, true);
        Unbind(settings);
    }
}

void StartUpBinding::ApplyVoiceParameters(const Settings& settings) {
    // The quillo:: is needed: inside the class the plain name finds this one-argument method and
    // hides the free function.
    if (context_.speech.engine) quillo::ApplyVoiceParameters(*context_.speech.engine, settings);
}

}  // namespace quillo
