/*
 * Finds the battery charge by reading small text files, one folder per power supply. Supplies are
 * tried in sorted order until one is a battery with a usable capacity.
 */
#include "platform/system/PowerStatus.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

namespace quillo::platform {

namespace {

// A file that cannot be opened gives an empty line, which the caller treats as no match.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

int ReadBatteryPercent(const std::string& powerSupplyFolder) {
    std::error_code ec;
    std::vector<std::filesystem::path> supplies;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(powerSupplyFolder, ec)) {
        supplies.push_back(entry.path());
    }
    std::sort(supplies.begin(), supplies.end());
    for (const auto& supply : supplies) {
        if (ReadFirstLine(supply / "type") != "Battery") {
            continue;
        }
        const std::string capacity = ReadFirstLine(supply / "capacity");
        int percent = 0;
        const auto [end, error] = std::from_chars(capacity.data(), capacity.data() + capacity.size(), percent);
        // The whole line must be a number: "87" is taken, while "87%" stops early and the next
        // supply is tried.
        if (capacity.empty() || error != std::errc() || end != capacity.data() + capacity.size() || percent < 0) {
            continue;
        }
        // Some batteries report a little over 100 while charging; the status bar shows a percentage.
        return std::min(percent, 100);
    }
    return kBatteryUnknown;
}

}  // namespace quillo::platform
