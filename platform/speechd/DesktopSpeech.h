// The reader's speech on the desktop: the built-in engine's voices as always and, when a
// speech-dispatcher is there, the desktop's voices beside them ("espeak-ng: Russian",
// "rhvoice: Anna"). The voice chosen decides which engine speaks; the reader sees one engine.
//
// The dispatcher is asked only when the reader was told to use it ("SpeechEngine" is
// "speech-dispatcher", and then it may be started, as desktop clients do) or one runs already.
// When it cannot be reached, or goes away while it speaks, the built-in engine takes over with a
// voice of the same language, from the word speech had reached; the owner is told once, and
// nothing waits for the lost daemon.
#pragma once

#include <functional>
#include <string>

#include "platform/speechd/SpeechdConnection.h"
#include "speech/SpeechProvider.h"

namespace quillo::platform {

inline constexpr char kBuiltInEngineName[] = "espeak-ng";
inline constexpr char kDispatcherEngineName[] = "speech-dispatcher";

struct DesktopSpeechOptions {
    SpeechdAddress address;
    // Whether the dispatcher is the engine the reader was told to use; asked at each listing.
    std::function<bool()> dispatcherChosen;
    // Told, on the UI thread, why the dispatcher's voices cannot speak: at most once per provider.
    std::function<void(const std::string& why)> tell;
    // Told which engine an engine of the provider's speaks with, each time a voice is set on it.
    std::function<void(const SpeechEngine& engine, const std::string& engineName)> chosen;
};

// The message told when the dispatcher cannot be reached (with the first line of libspeechd's
// reason, cut to a readable length) or went away.
std::string DispatcherUnreachableMessage(const std::string& why);
std::string DispatcherLostMessage();

// The built-in provider's voices and engines, with the dispatcher's beside them.
SpeechProvider MakeDesktopSpeechProvider(SpeechProvider builtIn, DesktopSpeechOptions options);

}  // namespace quillo::platform
