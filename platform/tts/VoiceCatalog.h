// The voices the speech engine can speak with: espeak-ng's installed voices, named in cp1251 as the
// reader shows and stores them, in a stable order (by name, as a registry lists its keys), each with
// the language code the reader goes by: "419" for Russian, "409" for American English, and
// espeak-ng's language tag ("en-gb", "ru-lv") for every other voice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo::platform {

struct InstalledVoice {
    std::string name;        // cp1251
    std::string language;    // "419", "409" or a language tag
    std::string espeakName;  // the name espeak-ng knows the voice by, UTF-8
    std::string identifier;  // its file under espeak-ng-data, "zle/ru"; where espeak-ng runs only
};

// One voice as espeak-ng describes it.
struct EspeakVoiceRecord {
    std::string name;        // UTF-8
    std::string language;    // the voice's first (preferred) language tag
    std::string identifier;  // its file under espeak-ng-data, "zle/ru"
};

// The reader's language code for an espeak-ng language tag.
std::string LanguageCode(std::string_view espeakLanguage);

// The catalogue made from espeak-ng's records: MBROLA voices are left out (they need a program
// that is not installed), as are names that cannot be written in cp1251 and every repeat of a name;
// the rest is sorted by name, ignoring ASCII case, then byte for byte.
std::vector<InstalledVoice> BuildVoiceCatalog(const std::vector<EspeakVoiceRecord>& records);

// The voice with exactly this cp1251 name, or null.
const InstalledVoice* FindVoice(const std::vector<InstalledVoice>& voices, std::string_view name);

}  // namespace quillo::platform
