/*
 * Turns espeak-ng's voice records into the reader's sorted voice list and looks voices up in it.
 * BuildVoiceCatalog filters the records, converts their names and sorts what is left; FindVoice
 * then searches such a list by converted name.
 */
#include "platform/tts/VoiceCatalog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "platform/tts/Cp1251.h"

namespace quillo::platform {

namespace {

struct LanguageCodeEntry {
    std::string_view tag;
    std::string_view code;
};

// The reader's own codes for the languages it knows by number; every other tag stands for itself.
constexpr std::array<LanguageCodeEntry, 2> kLanguageCodes = {{
    {"ru", "419"},
    {"en-us", "409"},
}};

// Cyrillic cp1251 bytes pass through unchanged, so their case still counts in the sort.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NameBefore(const InstalledVoice& a, const InstalledVoice& b) {
    const auto caseless = [](char x, char y) { return AsciiLower(x) < AsciiLower(y); };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), caseless)) {
        return true;
    }
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), caseless)) {
        return false;
    }
    return a.name < b.name;
}

}  // namespace

std::string LanguageCode(std::string_view espeakLanguage) {
    for (const LanguageCodeEntry& entry : kLanguageCodes) {
        // The whole tag must match: "ru" gives "419", while "ru-lv" is returned as it is.
        if (entry.tag == espeakLanguage) {
            return std::string(entry.code);
        }
    }
    return std::string(espeakLanguage);
}

std::vector<InstalledVoice> BuildVoiceCatalog(const std::vector<EspeakVoiceRecord>& records) {
    std::vector<InstalledVoice> voices;
    std::set<std::string> seen;
    for (const EspeakVoiceRecord& record : records) {
        if (record.identifier.rfind("mb/", 0) == 0 || record.name.empty()) {
            continue;
        }
        std::optional<std::string> name = VoiceNameToCp1251(record.name);
        // Repeats are judged on the converted name, case included, and the first record wins.
        if (!name || !seen.insert(*name).second) {
            continue;
        }
        voices.push_back({std::move(*name), LanguageCode(record.language), record.name, record.identifier});
    }
    std::stable_sort(voices.begin(), voices.end(), NameBefore);
    return voices;
}

// The result points into voices, so it is valid only while that vector lives unchanged.
const InstalledVoice* FindVoice(const std::vector<InstalledVoice>& voices, std::string_view name) {
    for (const InstalledVoice& voice : voices) {
        if (voice.name == name) {
            return &voice;
        }
    }
    return nullptr;
}

}  // namespace quillo::platform
