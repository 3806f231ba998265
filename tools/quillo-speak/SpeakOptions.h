// quillo-speak's command line: what it asks for, read without touching the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillo::speak {

struct SpeakOptions {
    std::string book;    // UTF-8 path
    std::string output;  // empty: the book's name with ".opus"
    std::optional<std::string> voice;      // UTF-8, as Settings > Voice lists it
    std::optional<std::int32_t> rate;      // -10 … 10
    std::optional<std::int32_t> pitch;     // -10 … 10
    std::optional<std::int32_t> volume;    // 0 … 10
    std::optional<std::string> codePage;   // Win, DOS, KOI8R or ISO
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> to;
    double splitMinutes = 0.0;
    bool chapters = false;
    int jobs = 0;  // 0: one per core
    std::string voiceData;  // espeak-ng's data folder; empty: its own
    bool progressLines = false;
    bool listVoices = false;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    SpeakOptions options;
    std::string mistake;  // non-empty: the command line is wrong, and this says how
};

ParsedOptions ParseSpeakOptions(int argc, const char* const* argv);

// The book's name with its extension replaced by ".opus" ("war.txt" -> "war.opus").
std::string DefaultOutputFor(const std::string& book);

}  // namespace quillo::speak
