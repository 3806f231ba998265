// Shared by the fuzz targets: a private scratch folder for the files a target reads and writes
// (the stores, books and converters work on files), and a check that stops the run when an
// invariant breaks, so that libFuzzer keeps the input that broke it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/NativePath.h"
#include "support/Strings.h"

namespace quillo::fuzz {

// Stops the run with the message; libFuzzer reports it as a crash and saves the input.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void Check(bool holds, const char* what) {
    if (!holds) Broken(what);
}

// One folder per process, removed when the process ends: in memory (/dev/shm) where there is
// one, since the saves ask for their files to be put on disk at every run.
class Scratch {
public:
    static Scratch& Get() {
        static Scratch scratch;
        return scratch;
    }
    std::string Native(const std::string& name) const { return (root_ / name).string(); }
    WideString Path(const std::string& name) const { return platform::FromNativePath(Native(name)); }
    void Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(Native(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Remove(const std::string& name) const {
        std::error_code error;
        std::filesystem::remove(root_ / name, error);
    }

private:
    Scratch() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quillo-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Broken("cannot make the scratch folder");
        root_ = pattern;
    }
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    std::filesystem::path root_;
};

// Reads fixed-size values off the front of the input, then gives the rest.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return size_ ? (--size_, *data_++) : 0; }
    std::int32_t Int32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        return static_cast<std::int32_t>(value);
    }
    const std::uint8_t* Rest() const { return data_; }
    std::size_t RestSize() const { return size_; }
    std::string RestText() const { return std::string(reinterpret_cast<const char*>(data_), size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace quillo::fuzz
