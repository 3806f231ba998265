// SpeechProvider: how the reader gets at the speech engine installed on the device, without
// knowing which one it is. The platform fills it in (platform/tts/EspeakProvider.h): a way to make
// a new engine object and the catalogue of installed voices with their language codes. The reader
// makes one engine for its own speech and the voice dialog makes another for its test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "speech/SpeechEngine.h"

namespace quillo {

// One installed voice: its name (cp1251, as the reader shows and stores it) and its language code
// ("419" Russian, "409" American English, otherwise a language tag).
struct InstalledVoiceInfo {
    std::string name;
    std::string language;
};

struct SpeechProvider {
    // A new engine, or null when none can be made.
    std::function<std::unique_ptr<SpeechEngine>()> createEngine;
    // The installed voices in the catalogue's stable order; empty when there are none.
    std::function<std::vector<InstalledVoiceInfo>()> voices;
    // True once after the engine, made here, stopped working under its speech (its synthesizer
    // crashed or hung): what it had to say was dropped, and it is idle. Asked after the engine's
    // notification came, and after a wait for it ended. May be empty: no engine ever stops so.
    std::function<bool(SpeechEngine&)> takeStopped;
};

}  // namespace quillo
