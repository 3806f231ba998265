// The voices speech-dispatcher offers, as the reader lists them: every module's voices, each named
// with its module in front ("espeak-ng: Russian", "rhvoice: Anna") so that they never clash with
// the built-in engine's names and the reader can see where a voice comes from. Only the voices
// themselves are listed, not their variants: espeak-ng alone would add a hundred variations to every
// language. Names are cp1251, as the reader shows and stores them; a name cp1251 cannot write is
// left out.
#pragma once

#include <string>
#include <vector>

#include "platform/speechd/SpeechdConnection.h"

namespace quillo::platform {

struct SpeechdVoice {
    std::string name;      // "module: voice", cp1251
    std::string language;  // the reader's language code: "419", "409" or the daemon's tag, lower case
    std::string module;    // as the daemon names it
    std::string voice;     // as the module names it, UTF-8
};

// One module's voices as the daemon lists them.
struct DaemonModuleVoices {
    std::string module;
    std::vector<DaemonVoice> voices;
};

// The catalogue from what the daemon listed, in its order of modules and voices; variants and
// repeated names are left out.
std::vector<SpeechdVoice> BuildSpeechdCatalog(const std::vector<DaemonModuleVoices>& modules);

// Asks the daemon for every module's voices; the connection is left on the module it was on.
std::vector<SpeechdVoice> ListSpeechdVoices(SpeechdConnection& connection);

// The voice with exactly this cp1251 name, or null.
const SpeechdVoice* FindSpeechdVoice(const std::vector<SpeechdVoice>& voices, const std::string& name);

}  // namespace quillo::platform
