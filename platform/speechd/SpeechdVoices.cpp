/*
 * Turns the speech daemon's answers into the reader's voice catalogue. ListSpeechdVoices switches
 * the connection from module to module and gathers the raw voices, BuildSpeechdCatalog filters and
 * names them without touching the connection, and FindSpeechdVoice looks a voice up by the
 * finished name.
 */
#include "platform/speechd/SpeechdVoices.h"

#include <set>

#include "platform/tts/Cp1251.h"
#include "platform/tts/VoiceCatalog.h"

namespace quillo::platform {

namespace {

// Changes ASCII letters alone, whatever the locale: "ru-RU" becomes "ru-ru".
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A voice itself, not a variation of one: the daemon says "none" (or nothing) for its variant.
bool IsPlainVoice(const DaemonVoice& voice) { return voice.variant.empty() || voice.variant == "none"; }

}  // namespace

std::vector<SpeechdVoice> BuildSpeechdCatalog(const std::vector<DaemonModuleVoices>& modules) {
    std::vector<SpeechdVoice> catalog;
    std::set<std::string> seen;
    for (const DaemonModuleVoices& module : modules) {
        for (const DaemonVoice& voice : module.voices) {
            if (voice.name.empty() || !IsPlainVoice(voice)) continue;
            const std::optional<std::string> name = VoiceNameToCp1251(module.module + ": " + voice.name);
            // The set spans the modules, so of two equal converted names the first stays.
            if (!name || !seen.insert(*name).second) continue;
            catalog.push_back({*name, LanguageCode(Lower(voice.language)), module.module, voice.name});
        }
    }
    return catalog;
}

std::vector<SpeechdVoice> ListSpeechdVoices(SpeechdConnection& connection) {
    const std::string current = connection.CurrentModule();
    std::vector<DaemonModuleVoices> modules;
    for (const std::string& module : connection.Modules()) {
        // Voices() is given no module, so it is asked only after the switch worked; a module that
        // refuses is skipped.
        if (!connection.SetModule(module)) continue;
        modules.push_back({module, connection.Voices()});
    }
    if (!current.empty()) connection.SetModule(current);
    return BuildSpeechdCatalog(modules);
}

// The result points into voices, so it is void once that vector changes or goes.
const SpeechdVoice* FindSpeechdVoice(const std::vector<SpeechdVoice>& voices, const std::string& name) {
    for (const SpeechdVoice& voice : voices) {
        if (voice.name == name) return &voice;
    }
    return nullptr;
}

}  // namespace quillo::platform
