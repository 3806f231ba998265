// Helpers shared by the text tests: reading fixtures and restoring the process-wide conversion.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/CodePage.h"

namespace quillo::testing {

inline std::string FixturePath(const std::string& name) { return std::string(QUILLO_FIXTURES_DIR) + "/text/" + name; }

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// The real Russian sample in each code page, as iconv wrote it.
struct SampleFile {
    CodePage codePage;
    const char* file;
};
inline constexpr SampleFile kRussianSamples[] = {
    {kWin, "russian.cp1251.txt"},
    {kDos, "russian.cp866.txt"},
    {kKoi8r, "russian.koi8r.txt"},
    {kIso, "russian.iso88595.txt"},
};

}  // namespace quillo::testing
