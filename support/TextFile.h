// TextFile: the one wrapper through which the reader reads and writes files (the open book, the
// configuration and state files, converter input and output). It remembers the file's size as it
// was when the file was opened, and every operation on a closed file has a harmless result.
//
// Modes: "rb" and "wb" pass bytes unchanged. "rt" reads a CR LF pair as one LF; "wt" writes each
// LF as CR LF. Files the reader writes therefore have CR LF line ends and read back identically.
// A mode is r, w or a, then any of '+', 'b', 't'; as on the pocket computer, a mode without 'b'
// is a text mode. Other mode strings are refused (Open gives false).
//
// Sizes are signed 32-bit: a file of 2 GiB or more measures as 2147483647 (its first 2 GiB - 1
// bytes are what the reader sees), never as a negative number. Paths are UTF-16 and cross to the
// file system as the name's bytes (NativePath: UTF-8, or the bytes of a name that is not); a path
// with a NUL in it names no file. Folders cannot be opened, and the
// read modes open regular files only: a FIFO, a socket or a device is refused at once, without
// waiting for a writer to appear.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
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
    // Moving hands the open stream over; the moved-from file is closed.
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;

    // Size in bytes of an existing file; 0 when it cannot be opened or measured.
    static std::int32_t FileSizeOf(const WideString& path);

    bool Open(const WideString& path, const WideString& mode);
    // Creates a new file for writing (mode "wb" or "wt"): false when the name already exists,
    // also as a link, which is never followed. The file has the permission bits `permissions`
    // from its creation on, before a byte is written; without them it gets the usual ones
    // (0666 less the umask). A save writes its temporary file this way.
    bool CreateNew(const WideString& path, const WideString& mode, std::optional<unsigned> permissions = {});
    void Close();
    bool IsOpen() const;
    bool AtEnd() const;
    bool HasError() const;
    void Rewind();
    void SeekTo(std::int64_t offset);
    std::int32_t Size() const { return size_; }

    // Reads one line of at most 9999 bytes, without its LF and cut at the first NUL. False when
    // nothing could be read.
    bool ReadLine(NarrowString& line);
    // Reads one whole line, however long, up to `limit` bytes: a longer line is consumed up to its
    // LF and comes back with limit + 1 bytes, so the caller can tell it apart and drop it. Cut at
    // the first NUL like ReadLine. False when nothing could be read.
    bool ReadLine(NarrowString& line, std::size_t limit);
    // Makes bytes up to n long with what could be read; returns the count read.
    std::size_t ReadBytes(std::vector<std::uint8_t>& bytes, std::size_t n);
    // Reads up to n bytes at offset into data as they are stored (whatever the mode), without
    // moving the stream: several threads may read one file at once this way. Stops short at the
    // end of the file or at an error; returns the count read.
    std::size_t ReadAt(std::int64_t offset, void* data, std::size_t n) const;
    // ReadBytes, keeping the text up to the first NUL; returns the count read, not the text length.
    std::size_t ReadString(NarrowString& text, std::size_t n);
    bool WriteLine(const NarrowString& text);
    bool WriteBytes(const void* data, std::size_t n);
    bool WriteBytes(const std::vector<std::uint8_t>& bytes) { return WriteBytes(bytes.data(), bytes.size()); }

    // Flushes buffered output and asks the system to put it on disk (used by atomic saves).
    bool FlushToDisk();

private:
    void SetStream(std::FILE* stream, bool text, bool writing, std::int32_t size);
    bool Adopt(int fd, const char* stdioMode, bool text, bool writing, std::int32_t size);
    int GetTextByte();
    std::size_t ReadRaw(void* data, std::size_t n);
    bool WriteRaw(const char* data, std::size_t n);

    std::FILE* stream_ = nullptr;
    std::unique_ptr<char[]> buffer_;  // the stream's buffer; outlives it
    std::int32_t size_ = 0;
    bool textMode_ = false;
    bool writing_ = false;
};

}  // namespace quillo
