// TextFile: the one wrapper through which the reader reads and writes files (the open book, the
// configuration and state files, converter input and output). It remembers the file's size as it
// was when the file was opened, and every operation on a closed file has a harmless result.
//
// Modes: "rb" and "wb" pass bytes unchanged. "rt" reads a CR LF pair as one LF; "wt" writes each
// LF as CR LF. Files the reader writes therefore have CR LF line ends and read back identically.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/Strings.h"

namespace quillo {

class TextFile {
public:
    TextFile() = default;
    TextFile(const WideString& path, const WideString& mode);
    virtual ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Size in bytes of an existing file; 0 when it cannot be opened or measured.
    static std::int32_t FileSizeOf(const WideString& path);

    bool Open(const WideString& path, const WideString& mode);
    void Close();
    bool IsOpen() const;
    bool AtEnd() const;
    bool HasError() const;
    void Rewind();
    void SeekTo(std::int64_t offset);
    std::int32_t Size() const { return size_; }

    bool ReadLine(NarrowString& line);
    std::size_t ReadBytes(std::vector<std::uint8_t>& bytes, std::size_t n);
    std::size_t ReadString(NarrowString& text, std::size_t n);
    bool WriteLine(const NarrowString& text);
    bool WriteBytes(const void* data, std::size_t n);
    bool WriteBytes(const std::vector<std::uint8_t>& bytes) { return WriteBytes(bytes.data(), bytes.size()); }

    // Flushes buffered output and asks the system to put it on disk (used by atomic saves).
    bool FlushToDisk();

private:
    std::FILE* stream_ = nullptr;
    std::int32_t size_ = 0;
    bool textMode_ = false;
    bool writing_ = false;
};

}  // namespace quillo
