// Small helpers for tests that read and write real files: a private temporary folder per test,
// whole-file reads and writes in bytes, and UTF-16 paths for the reader's interfaces.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/system/NativePath.h"

namespace quillo::testing {

inline std::u16string Wide(const std::string& native) { return platform::FromNativePath(native); }

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("quillo-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code error;
        // A test may have made parts of the folder read-only; give the bits back before removing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Native(const std::string& name) const { return (path_ / name).string(); }
    std::u16string Path(const std::string& name) const { return Wide(Native(name)); }
    const std::filesystem::path& Root() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quillo::testing
