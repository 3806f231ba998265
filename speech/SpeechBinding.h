// The speech binding: when the reader holds an engine, which voice it speaks with and with which
// rate, pitch and volume. It is made once while the settings are loaded at start-up, and again
// whenever the voice settings dialog closes with Ok (VoiceCommand.h). While useSpeech is on an
// engine is held, its voice, event interest and notification window have been set, and voice
// names the voice last handed to SetVoice.
#pragma once

#include <cstdint>
#include <functional>

#include "command/ReaderContext.h"
#include "platform/ui/Message.h"
#include "settings/Settings.h"
#include "speech/SpeechEngine.h"

namespace quillo {

// What the user is told, in an error box, when binding fails.
extern const char kEngineNotCreatedMessage[];  // "Error: Brevantis TTS can not be created!"
extern const char kNoVoicesMessage[];          // "Error: no Brevantis TTS voices are installed!"
extern const char kLastVoiceMissingMessage[];  // "Error: can't find last used voice. Use first instead."
extern const char kVoiceNotSetMessage[];       // "Error: can't set TTS voice. TTS feature will be disabled"
extern const char kEventsNotSetMessage[];      // "Error: can't set TTS events!!!"
extern const char kCallbackNotSetMessage[];    // "Error: can't set TTS callback!!!"

// The message the reader window gets when speech events are waiting.
constexpr std::uint32_t kSpeechNotifyMessage = platform::kMsgUser + 1;

// The engine's notification for the window: posts kSpeechNotifyMessage to it through the window's
// poster, with the window's handle as the value. Safe on any thread, and a no-op once the window
// or its window system is gone.
std::function<void()> PostSpeechNotification(const platform::Window& window);
// Gives the engine the notification for the reader window; false when the engine refuses.
bool SetReaderNotification(SpeechEngine& engine, ReaderServices& services);
// Hands rate and pitch (sign-extended) and volume (unsigned) to the engine; results are ignored.
void ApplyVoiceParameters(SpeechEngine& engine, const Settings& settings);

// The binding LoadSettings runs at start-up, over the reader window's speech session.
class StartUpBinding final : public StartUpSpeechBinding {
public:
    explicit StartUpBinding(ReaderContext& context) : context_(context) {}

    // Reads "UseTTS" and "Voice" and binds the engine when "UseTTS" is exactly "1": makes it,
    // chooses the stored voice (or the first one, with a message, when it is no longer
    // installed), sets the event interest and the notification. Any step that fails is told in
    // an error box and leaves speech off with no voice.
    void Bind(const ConfigFile& configFile, Settings& settings) override;
    void ApplyVoiceParameters(const Settings& settings) override;

private:
    // Lets go of the engine and turns speech off without a voice.
    void Unbind(Settings& settings);

    ReaderContext& context_;
};

}  // namespace quillo
