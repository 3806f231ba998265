#include "platform/tts/VoiceDataCheck.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace quillo::platform {

namespace {

// espeak-ng's dictionaries begin with the number of their hash chains (always this many) and the
// offset at which their rules start.
constexpr std::int32_t kDictionaryHashChains = 1024;
constexpr long kDictionaryHeaderSize = 8;

struct RequiredFile {
    const char* name;
    long minimumSize;  // smaller than this and espeak-ng's own header reads run past the end
};

// The files espeak-ng loads at its start, whatever the voice.
constexpr std::array<RequiredFile, 4> kPhonemeFiles = {{
    {"phontab", 4},
    {"phonindex", 4},
    {"phondata", 8},
    {"intonations", 1},
}};

// Larger than any file of espeak-ng's data: a size beyond it is no data file.
constexpr long kMaximumDataFileSize = 1L << 28;

// The size of a regular file, or -1 with the reason in problem.
long RegularFileSize(const std::string& path, const std::string& name, std::string& problem) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        problem = name + " is missing";
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = name + " is not a regular file";
        return -1;
    }
    if (info.st_size > kMaximumDataFileSize) {
        problem = name + " is too large";
        return -1;
    }
    return static_cast<long>(info.st_size);
}

std::int32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                     (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                     (static_cast<std::uint32_t>(bytes[3]) << 24));
}

// The voice file's lines, from lang/ (languages) or voices/ (variants and the like).
bool ReadVoiceFile(const std::string& dataFolder, std::string_view identifier, std::string& text) {
    if (identifier.empty() || identifier.find("..") != std::string_view::npos) return false;
    for (const char* folder : {"/lang/", "/voices/"}) {
        std::ifstream in(dataFolder + folder + std::string(identifier), std::ios::binary);
        if (!in) continue;
        std::ostringstream out;
        out << in.rdbuf();
        text = out.str();
        return true;
    }
    return false;
}

// The first word after the keyword on the first line that starts with it.
std::string Keyword(const std::string& text, std::string_view keyword) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        std::string second;
        if (words >> first && first == keyword && words >> second) return second;
    }
    return {};
}

}  // namespace

std::string CheckPhonemeData(const std::string& dataFolder) {
    for (const RequiredFile& file : kPhonemeFiles) {
        std::string problem;
        const long size = RegularFileSize(dataFolder + "/" + file.name, file.name, problem);
        if (size < 0) return problem;
        if (size < file.minimumSize) return std::string(file.name) + " is cut short";
    }
    return {};
}

std::string VoiceDictionary(const std::string& dataFolder, std::string_view identifier) {
    std::string text;
    if (!ReadVoiceFile(dataFolder, identifier, text)) return {};
    if (std::string dictionary = Keyword(text, "dictionary"); !dictionary.empty()) return dictionary;
    const std::string language = Keyword(text, "language");
    return language.substr(0, language.find('-'));
}

long VoiceDictionaryMinimum(const std::string& dataFolder, std::string_view identifier) {
    std::string text;
    if (!ReadVoiceFile(dataFolder, identifier, text)) return 0;
    const std::string minimum = Keyword(text, "dict_min");
    long value = 0;
    return std::sscanf(minimum.c_str(), "%ld", &value) == 1 && value > 0 ? value : 0;
}

std::string CheckDictionary(const std::string& dataFolder, const std::string& name, long minimumSize) {
    if (name.empty() || name.find('/') != std::string::npos) return "no dictionary named";
    const std::string file = name + "_dict";
    std::string problem;
    const long size = RegularFileSize(dataFolder + "/" + file, file, problem);
    if (size < 0) return problem;
    if (size <= kDictionaryHeaderSize + kDictionaryHashChains || size < minimumSize) return file + " is cut short";
    std::ifstream in(dataFolder + "/" + file, std::ios::binary);
    unsigned char header[kDictionaryHeaderSize] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return file + " cannot be read";
    const std::int32_t chains = LittleEndian32(header);
    const std::int32_t rulesAt = LittleEndian32(header + 4);
    if (chains != kDictionaryHashChains || rulesAt < kDictionaryHeaderSize || rulesAt >= size) {
        return file + " does not hold a dictionary";
    }
    return {};
}

std::string CheckVoiceData(const std::string& dataFolder, std::string_view identifier) {
    return CheckDictionary(dataFolder, VoiceDictionary(dataFolder, identifier), VoiceDictionaryMinimum(dataFolder, identifier));
}

}  // namespace quillo::platform
