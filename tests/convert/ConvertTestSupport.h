// Helpers for the converter tests: a scratch folder per test, files written and read as bytes,
// and a one-call conversion of a byte string through a chosen converter.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "convert/Converter.h"
#include "platform/system/NativePath.h"

namespace quillo::testing {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline WideString Wide(const std::filesystem::path& path) { return platform::FromNativePath(path.string()); }

// A folder of its own for every test, removed when the test ends. Tests run as separate
// processes in parallel, so the name carries the process id.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillo-convert-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

    // Converts the bytes through the converter and gives the output file's bytes.
    std::string Convert(Converter& converter, const std::string& input) {
        WriteWholeFile(Path("in"), input);
        const ConvertResult result = converter.ConvertFile(Wide(Path("in")), Wide(Path("out")));
        EXPECT_TRUE(result.Succeeded()) << ConvertStatusText(result.status);
        return ReadWholeFile(Path("out"));
    }

    std::filesystem::path folder_;
};

// Printable form of converter output in failure messages: control bytes as \xNN.
inline std::string Visible(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c >= 0x7F) {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

}  // namespace quillo::testing
