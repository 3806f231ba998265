// A private copy of espeak-ng's data folder for tests that break it: every entry of the installed
// folder is linked in, and the files a test breaks are written as real files of random bytes (made
// by the test from a fixed seed, so a run is repeatable). Removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace quillo::testing {

// espeak-ng's own data folder, as the build found it (QUILLO_ESPEAK_DATA).
inline std::string InstalledVoiceData() { return QUILLO_ESPEAK_DATA; }

class VoiceDataCopy {
public:
    VoiceDataCopy() {
        std::string pattern = ::testing::TempDir() + "/quillo-voice-data-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root_ = pattern;
        std::error_code error;
        std::filesystem::create_directory(Path(), error);
        for (const auto& entry : std::filesystem::directory_iterator(InstalledVoiceData(), error)) {
            std::filesystem::create_symlink(entry.path(), Path() + "/" + entry.path().filename().string(), error);
        }
    }
    ~VoiceDataCopy() {
        std::error_code error;
        if (!root_.empty()) std::filesystem::remove_all(root_, error);
    }
    VoiceDataCopy(const VoiceDataCopy&) = delete;
    VoiceDataCopy& operator=(const VoiceDataCopy&) = delete;

    // The espeak-ng-data folder of the copy.
    std::string Path() const { return root_ + "/espeak-ng-data"; }

    // Replaces the file by random bytes of the installed one's size; the first keep bytes stay as
    // they were (a header that still tells the right sizes, over contents that are garbage).
    void Scramble(const std::string& name, std::size_t keep = 0, unsigned seed = 7) const {
        std::ifstream in(InstalledVoiceData() + "/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::mt19937 random(seed);
        for (std::size_t i = keep; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random() & 0xFF);
        Write(name, bytes);
    }

    void Write(const std::string& name, const std::string& bytes) const {
        const std::string path = Path() + "/" + name;
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << bytes;
    }

    void Remove(const std::string& name) const { std::filesystem::remove(Path() + "/" + name); }

private:
    std::string root_;
};

}  // namespace quillo::testing
