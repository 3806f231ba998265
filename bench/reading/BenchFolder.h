// Where the reading benchmarks write their books: QUILLO_READING_BENCH_DIR when set (so that a
// script can run another program on the same file), otherwise a private temporary folder that is
// removed at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillo::bench {

class BenchFolder {
public:
    BenchFolder() {
        if (const char* given = std::getenv("QUILLO_READING_BENCH_DIR"); given && *given) {
            path_ = given;
            owned_ = false;
        } else {
            path_ = std::filesystem::temp_directory_path() / ("quillo-reading-bench-" + std::to_string(::getpid()));
        }
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code error;
        if (owned_) std::filesystem::remove_all(path_, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
    bool owned_ = true;
};

inline BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

}  // namespace quillo::bench
