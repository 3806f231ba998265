// Where a benchmark writes its books, configuration and state files: a private temporary folder
// named after the benchmark, removed at the end; or, when the given environment variable is set,
// the folder it names, which is kept (so that a script can run another program on the same files).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillo::bench {

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name, const char* environmentVariable = nullptr) {
        const char* given = environmentVariable ? std::getenv(environmentVariable) : nullptr;
        if (given && *given) {
            path_ = given;
            owned_ = false;
        } else {
            path_ = std::filesystem::temp_directory_path() / ("quillo-" + name + "-bench-" + std::to_string(::getpid()));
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

}  // namespace quillo::bench
