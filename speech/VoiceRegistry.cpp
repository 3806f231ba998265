#include "speech/VoiceRegistry.h"

#include "text/CodePage.h"

namespace quillo {

namespace {

std::vector<InstalledVoiceInfo> Catalogue(const SpeechProvider& provider) {
    return provider.voices ? provider.voices() : std::vector<InstalledVoiceInfo>{};
}

}  // namespace

std::vector<NarrowString> ListVoices(const SpeechProvider& provider) {
    std::vector<NarrowString> names;
    for (const InstalledVoiceInfo& voice : Catalogue(provider)) {
        // The length is counted in characters as the catalogue stores them, one per cp1251 byte.
        if (WorkingToWide(voice.name).size() > kMaxVoiceNameLength) break;
        if (voice.name.empty()) continue;
        names.push_back(voice.name);
    }
    return names;
}

NarrowString VoiceLanguage(const SpeechProvider& provider, const NarrowString& name) {
    for (const InstalledVoiceInfo& voice : Catalogue(provider)) {
        if (voice.name == name) return voice.language;
    }
    return {};
}

}  // namespace quillo
