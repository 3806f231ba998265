/*
 * Opens a ZIP file through libzip, lists its entries once their names are checked, and hands out
 * their contents as streams or whole strings. Opening builds the list that lookups and reads then
 * work from; a refusal on the way empties the list and drops the handle, so a half-read archive is
 * not left behind. Whole reads go through the same stream as streamed ones and meet the same
 * limits. A stream reads through the archive's handle, so the archive has to stay open while the
 * stream is in use.
 */
#include "convert/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "platform/system/NativePath.h"

namespace quillo {

// zip_discard closes without writing and cannot fail, whereas a failed zip_close would leave the
// archive allocated.
struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

namespace {

// A name is safe when it stays inside the archive: not absolute, no ".." step, no backslash
// (which some systems read as a separator), no NUL.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The test is <= so that the piece after a last "/" is looked at too. "a/../b" splits into
    // "a", ".." and "b" and is refused, while "a..b" is a single piece and passes.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Owns the libzip file and closes it when destroyed. End and failure are both remembered, so reads
// after either give 0.
class EntryStream final : public ByteSource {
public:
    EntryStream(zip_file_t* file, std::uint64_t declared) : file_(file), declared_(declared) {}
    ~EntryStream() override { zip_fclose(file_); }

    // zip_fread may give fewer bytes than asked, so the loop runs until n are filled, the entry
    // ends or something fails. A short count does not tell the last two apart; the caller has to
    // look at Failure().
    std::size_t Read(std::uint8_t* into, std::size_t n) override {
        if (failure_ || ended_) return 0;
        std::size_t given = 0;
        while (given < n) {
            const zip_int64_t got = zip_fread(file_, into + given, n - given);
            if (got < 0) {
                failure_ = "the archive is damaged (an entry cannot be unpacked)";
                return given;
            }
            if (got == 0) {
                ended_ = true;
                break;
            }
            given += static_cast<std::size_t>(got);
            read_ += static_cast<std::uint64_t>(got);
            if (read_ > declared_) {
                failure_ = "the archive is damaged (an entry holds more than it declares)";
                return given;
            }
        }
        return given;
    }
    const char* Failure() const override { return failure_; }

private:
    zip_file_t* file_;
    std::uint64_t declared_;
    std::uint64_t read_ = 0;
    bool ended_ = false;
    const char* failure_ = nullptr;
};

}  // namespace

// The second form, "PK" 5 6, is the end record, with which an archive without entries starts.
bool HasZipSignature(const std::uint8_t* head, std::size_t n) {
    return n >= 4 && head[0] == 'P' && head[1] == 'K' &&
           ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

// Defined here, like the destructor, because unique_ptr needs the complete Handle to destroy it.
ZipArchive::ZipArchive() : handle_(std::make_unique<Handle>()) {}
ZipArchive::~ZipArchive() = default;

// Returns false so that Open can refuse in one statement. Replacing the Handle runs the old one's
// destructor, which closes the archive.
bool ZipArchive::Refuse(std::string text) {
    failure_ = std::move(text);
    entries_.clear();
    handle_ = std::make_unique<Handle>();
    return false;
}

bool ZipArchive::Open(const WideString& path) {
    entries_.clear();
    failure_.clear();
    // Opened without waiting: a FIFO put in the book's place must not hold the reader.
    const int fd = ::open(platform::ToNativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Refuse("the file cannot be opened");
    struct stat info {};
    // The open descriptor is checked rather than the path, so the file checked is the very one
    // libzip reads.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Refuse("not a regular file");
    }
    int error = 0;
    // On success libzip takes over fd, which must then not be closed here; on failure it still
    // belongs to this method.
    handle_->archive = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!handle_->archive) {
        ::close(fd);
        return Refuse("not a ZIP archive, or a damaged one");
    }
    const zip_int64_t count = zip_get_num_entries(handle_->archive, 0);
    if (count < 0) return Refuse("not a ZIP archive, or a damaged one");
    // Comes after the test for a negative count, which the cast would turn into a huge number, and
    // before memory is reserved.
    if (static_cast<std::uint64_t>(count) > kMaxEntries) {
        return Refuse("the archive holds too many entries (" + std::to_string(count) + "; at most " +
                      std::to_string(kMaxEntries) + ")");
    }
    entries_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            return Refuse("the archive is damaged (an entry cannot be read)");
        }
        ArchiveEntry entry;
        entry.name = stat.name;
        if (!IsSafeName(entry.name)) return Refuse("the archive holds an unsafe name: " + entry.name);
        // libzip marks in `valid` which fields it filled. A size it does not give counts as 0, and
        // the stream then fails at the first byte.
        entry.size = stat.valid & ZIP_STAT_SIZE ? stat.size : 0;
        entry.compressedSize = stat.valid & ZIP_STAT_COMP_SIZE ? stat.comp_size : 0;
        entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        // Reads go by this position and not by name, so entries that share a name stay distinct.
        entry.index = static_cast<std::uint64_t>(i);
        entries_.push_back(std::move(entry));
    }
    return true;
}

// Searches in archive order, so the first entry wins if a name repeats. The pointer leads into
// entries_ and is good only as long as that list is unchanged.
const ArchiveEntry* ZipArchive::Find(std::string_view name) const {
    for (const ArchiveEntry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::unique_ptr<ByteSource> ZipArchive::OpenStream(const ArchiveEntry& entry) {
    if (!handle_->archive) {
        failure_ = "the archive is not open";
        return nullptr;
    }
    if (entry.encrypted) {
        failure_ = "the book is encrypted: " + entry.name;
        return nullptr;
    }
    // Holds for whole reads too, even when their own limit is higher.
    if (entry.size > kMaxEntrySize) {
        failure_ = "an entry is too large (" + entry.name + ": " + std::to_string(entry.size) + " bytes; at most " +
                   std::to_string(kMaxEntrySize) + ")";
        return nullptr;
    }
    zip_file_t* file = zip_fopen_index(handle_->archive, entry.index, 0);
    if (!file) {
        failure_ = "the archive is damaged or uses a method that cannot be read: " + entry.name;
        return nullptr;
    }
    return std::make_unique<EntryStream>(file, entry.size);
}

std::optional<std::string> ZipArchive::ReadWhole(const ArchiveEntry& entry, std::size_t limit) {
    if (entry.size > limit) {
        failure_ = "an entry is too large (" + entry.name + ": " + std::to_string(entry.size) + " bytes; at most " +
                   std::to_string(limit) + ")";
        return std::nullopt;
    }
    std::unique_ptr<ByteSource> stream = OpenStream(entry);
    if (!stream) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(entry.size), '\0');
    const std::size_t got = stream->Read(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    // One byte more must not come: the stream refuses to give more than declared.
    std::uint8_t extra = 0;
    // An entry that declares 5 bytes but holds 6 fills the buffer without failure; only this read
    // makes read_ 6 and sets it.
    if (got == bytes.size() && !stream->Failure()) stream->Read(&extra, 1);
    if (const char* failure = stream->Failure()) {
        failure_ = failure;
        return std::nullopt;
    }
    // An entry that ended early without a failure is returned at its real length.
    bytes.resize(got);
    return bytes;
}

}  // namespace quillo
