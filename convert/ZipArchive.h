// ZipArchive: reads the entries of a ZIP archive (an EPUB book, a zipped FB2) in memory, through
// libzip. Nothing is ever unpacked to disk, and what an archive may cost is bounded before it is
// read: the number of entries, the size each entry declares (whole reads and streams alike), and a
// stream never gives more bytes than its entry declared. Names that climb out of the archive
// ("../x") or are absolute are refused with the archive, since no honest book has them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Converter.h"
#include "support/Strings.h"

namespace quillo {

struct ArchiveEntry {
    std::string name;  // as stored: UTF-8, '/' between folders
    std::uint64_t size = 0;            // declared uncompressed size
    std::uint64_t compressedSize = 0;
    bool encrypted = false;
    std::uint64_t index = 0;
};

class ZipArchive {
public:
    static constexpr std::uint64_t kMaxEntries = 10000;
    // The most an entry may declare to be read at all, whole or streamed.
    static constexpr std::uint64_t kMaxEntrySize = 128ull * 1024 * 1024;

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens the archive at path (a regular file only). False with Failure() set when the file is
    // no ZIP archive, is damaged, or breaks one of the bounds above.
    bool Open(const WideString& path);
    const std::string& Failure() const { return failure_; }

    const std::vector<ArchiveEntry>& Entries() const { return entries_; }
    // The entry with exactly this name; nullptr when there is none.
    const ArchiveEntry* Find(std::string_view name) const;

    // The whole entry in memory, when it declares at most `limit` bytes; otherwise, or when it
    // cannot be read, nothing, with Failure() set.
    std::optional<std::string> ReadWhole(const ArchiveEntry& entry, std::size_t limit);
    // The entry as a stream; it fails (Failure() of the source) on damage or on more bytes than
    // declared. nullptr with Failure() set when the entry cannot be opened.
    std::unique_ptr<ByteSource> OpenStream(const ArchiveEntry& entry);

private:
    struct Handle;
    bool Refuse(std::string text);

    std::unique_ptr<Handle> handle_;
    std::vector<ArchiveEntry> entries_;
    std::string failure_;
};

// True when the file starts as a ZIP archive does.
bool HasZipSignature(const std::uint8_t* head, std::size_t n);

}  // namespace quillo
