// A fresh folder for one test, removed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/NativePath.h"
#include "support/Strings.h"

namespace quillo::testing {

// Names the folder after the process id, the suite and the test, so tests run at the same time by
// different processes do not share one. An object must be created while a test runs, as
// current_test_info() is null otherwise, and a second one in the same test would wipe the first
// one's files.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("quillo-text-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Process ids are reused, so an interrupted earlier run may have left files under this
        // very name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // A copy would hold the same path_, and whichever object died first would delete the folder
    // under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path Native(const std::string& name) const { return path_ / name; }
    WideString Path(const std::string& name) const { return platform::FromNativePath(Native(name).string()); }
    WideString Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Native(name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

private:
    std::filesystem::path path_;
};

}  // namespace quillo::testing
