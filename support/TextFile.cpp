#include "support/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/system/NativePath.h"
#include "support/WriteFaults.h"

namespace quillo {

namespace {

// ReadLine reads into a buffer of this size, keeping one byte for the terminating NUL the
// original line reader needed, so a line comes back in parts of at most kLineLimit bytes.
constexpr std::size_t kLineBuffer = 10000;
constexpr std::size_t kLineLimit = kLineBuffer - 1;
// The stream buffer: a few book windows, and large enough for the converters' sequential output.
constexpr std::size_t kStreamBuffer = 16384;

struct ParsedMode {
    std::string stdioMode;  // what fopen is given: the mode without 't'
    bool text = false;
    bool writing = false;
    bool reading = false;
};

// Accepts the usual stream modes: r, w or a, then any of '+', 'b' and 't'. As on the pocket
// computer, a mode without 'b' is a text mode. Anything else is refused rather than guessed at.
std::optional<ParsedMode> ParseMode(const WideString& mode) {
    if (mode.empty()) return std::nullopt;
    ParsedMode parsed;
    bool binary = false;
    bool plus = false;
    switch (mode[0]) {
    case u'r': parsed.reading = true; break;
    case u'w':
    case u'a': parsed.writing = true; break;
    default: return std::nullopt;
    }
    parsed.stdioMode += static_cast<char>(mode[0]);
    for (std::size_t i = 1; i < mode.size(); ++i) {
        const char16_t c = mode[i];
        if (c == u'+' && !plus) {
            plus = true;
            parsed.stdioMode += '+';
        } else if (c == u'b' && !binary && !parsed.text) {
            binary = true;
        } else if (c == u't' && !binary && !parsed.text) {
            parsed.text = true;
        } else {
            return std::nullopt;
        }
    }
    if (plus) parsed.reading = parsed.writing = true;
    parsed.text = !binary;
    return parsed;
}

// The native name of a path, or nothing when the path cannot name a file: an embedded NUL would
// silently cut the name short and open a different file.
std::optional<std::string> NativeName(const WideString& path) {
    if (path.empty() || path.find(u'\0') != WideString::npos) return std::nullopt;
    return platform::ToNativePath(path);
}

// A size that does not fit the signed 32-bit size field is clamped to its largest value, so a
// huge file reads as its first 2 GiB - 1 bytes instead of wrapping to a negative size.
std::int32_t ClampSize(off_t size) {
    if (size < 0) return 0;
    if (size > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(size);
}

}  // namespace

TextFile::TextFile(const WideString& path, const WideString& mode) { Open(path, mode); }

TextFile::~TextFile() { Close(); }

TextFile::TextFile(TextFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      buffer_(std::move(other.buffer_)),
      size_(std::exchange(other.size_, 0)),
      textMode_(std::exchange(other.textMode_, false)),
      writing_(std::exchange(other.writing_, false)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        Close();
        stream_ = std::exchange(other.stream_, nullptr);
        buffer_ = std::move(other.buffer_);
        size_ = std::exchange(other.size_, 0);
        textMode_ = std::exchange(other.textMode_, false);
        writing_ = std::exchange(other.writing_, false);
    }
    return *this;
}

std::int32_t TextFile::FileSizeOf(const WideString& path) {
    const auto name = NativeName(path);
    if (!name) return 0;
    const int fd = ::open(name->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat info {};
    std::int32_t size = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) size = ClampSize(info.st_size);
    ::close(fd);
    return size;
}

bool TextFile::Open(const WideString& path, const WideString& mode) {
    Close();
    const auto parsed = ParseMode(mode);
    const auto name = NativeName(path);
    if (!parsed || !name) return false;
    if (parsed->stdioMode[0] == 'r') {
        // Opened without waiting: a FIFO would otherwise block until some writer appears, and a
        // book, a recent file or a chosen file that is one must be refused at once. Only a
        // regular file is kept; the size is measured on the open file, which spares a second open.
        const int flags = (parsed->writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
        const int fd = ::open(name->c_str(), flags);
        if (fd < 0) return false;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return Adopt(fd, parsed->stdioMode.c_str(), parsed->text, parsed->writing, ClampSize(info.st_size));
    }
    // A mode that may truncate or create must measure the file before the stream opens it.
    const std::int32_t sizeBefore = FileSizeOf(path);
    std::FILE* stream = std::fopen(name->c_str(), parsed->stdioMode.c_str());
    if (!stream) return false;
    // The reader's files are never folders.
    struct stat info {};
    if (::fstat(::fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        return false;
    }
    SetStream(stream, parsed->text, parsed->writing, sizeBefore);
    return true;
}

bool TextFile::CreateNew(const WideString& path, const WideString& mode, std::optional<unsigned> permissions) {
    Close();
    const auto parsed = ParseMode(mode);
    const auto name = NativeName(path);
    if (!parsed || !name || parsed->stdioMode != "w") return false;
    const mode_t bits = permissions ? static_cast<mode_t>(*permissions & 0777) : 0666;
    const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, bits);
    if (fd < 0) return false;
    // The umask may have narrowed the bits given to open; a file that takes over another's
    // permissions gets exactly them. Failing that leaves it narrower, never wider, so it stays.
    if (permissions) ::fchmod(fd, bits);
    return Adopt(fd, "w", parsed->text, true, 0);
}

bool TextFile::Adopt(int fd, const char* stdioMode, bool text, bool writing, std::int32_t size) {
    std::FILE* stream = ::fdopen(fd, stdioMode);
    if (!stream) {
        ::close(fd);
        return false;
    }
    SetStream(stream, text, writing, size);
    return true;
}

void TextFile::SetStream(std::FILE* stream, bool text, bool writing, std::int32_t size) {
    // A buffer of our own: the stream then need not ask the system for a block size at the
    // first read, one system call fewer for every file opened.
    buffer_ = std::make_unique_for_overwrite<char[]>(kStreamBuffer);
    std::setvbuf(stream, buffer_.get(), _IOFBF, kStreamBuffer);
    stream_ = stream;
    size_ = size;
    textMode_ = text;
    writing_ = writing;
}

void TextFile::Close() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    buffer_.reset();  // only after the stream that used it is closed
    size_ = 0;
    textMode_ = false;
    writing_ = false;
}

bool TextFile::IsOpen() const { return stream_ != nullptr; }

bool TextFile::AtEnd() const { return stream_ && std::feof(stream_); }

bool TextFile::HasError() const { return stream_ && std::ferror(stream_); }

void TextFile::Rewind() {
    if (stream_) std::rewind(stream_);
}

void TextFile::SeekTo(std::int64_t offset) {
    // An offset beyond what off_t holds cannot be reached; the stream then stays at 0.
    if (!stream_ || offset <= 0 || offset > std::numeric_limits<off_t>::max()) {
        Rewind();
        return;
    }
    // A seek straight to the offset, without a rewind first: the stream keeps its buffer when the
    // offset lies inside it, so windows read close together (a search's overlapping windows) cost
    // one system read per buffer instead of one per window. The end and error marks are cleared
    // as the rewind cleared them.
    std::clearerr(stream_);
    ::fseeko(stream_, static_cast<off_t>(offset), SEEK_SET);
}

int TextFile::GetTextByte() {
    const int c = ::getc_unlocked(stream_);
    if (c != '\r' || !textMode_) return c;
    // A CR LF pair reads as one LF; a CR followed by anything else stays a CR.
    const int next = ::getc_unlocked(stream_);
    if (next == '\n') return '\n';
    if (next != EOF) ::ungetc(next, stream_);
    return '\r';
}

bool TextFile::ReadLine(NarrowString& line) {
    line.clear();
    if (!stream_) return false;
    std::size_t count = 0;
    bool sawNul = false;
    while (count < kLineLimit) {
        const int c = GetTextByte();
        if (c == EOF) break;
        ++count;
        // The line ends at the first NUL, but the bytes after it up to the LF are still consumed,
        // as the original line reader did.
        if (c == '\0') sawNul = true;
        if (c == '\n') {
            if (!sawNul) return true;
            break;
        }
        if (!sawNul) line += static_cast<char>(c);
    }
    return count > 0;
}

bool TextFile::ReadLine(NarrowString& line, std::size_t limit) {
    line.clear();
    if (!stream_) return false;
    bool readAny = false;
    bool sawNul = false;
    while (true) {
        const int c = GetTextByte();
        if (c == EOF) break;
        readAny = true;
        if (c == '\n') break;
        if (c == '\0') sawNul = true;
        if (!sawNul && line.size() <= limit) line += static_cast<char>(c);
    }
    return readAny;
}

std::size_t TextFile::ReadRaw(void* data, std::size_t n) {
    if (!stream_ || n == 0) return 0;
    if (!textMode_) return std::fread(data, 1, n, stream_);
    auto* out = static_cast<std::uint8_t*>(data);
    std::size_t count = 0;
    while (count < n) {
        const int c = GetTextByte();
        if (c == EOF) break;
        out[count++] = static_cast<std::uint8_t>(c);
    }
    return count;
}

std::size_t TextFile::ReadAt(std::int64_t offset, void* data, std::size_t n) const {
    if (!stream_ || offset < 0 || offset > std::numeric_limits<off_t>::max()) return 0;
    const int fd = ::fileno(stream_);
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t TextFile::ReadBytes(std::vector<std::uint8_t>& bytes, std::size_t n) {
    bytes.clear();
    if (!stream_) return 0;
    // Never allocate more than the file can give: a request far beyond the measured size (a
    // corrupt length in a caller's data) must not exhaust memory. A file that has grown since it
    // was opened is read in steps until the request is met or the file ends.
    std::size_t done = 0;
    while (done < n) {
        const std::size_t remaining = n - done;
        const std::size_t hint = static_cast<std::size_t>(size_) + 4096;
        const std::size_t step = remaining < hint ? remaining : hint;
        bytes.resize(done + step);
        const std::size_t got = ReadRaw(bytes.data() + done, step);
        done += got;
        if (got < step) break;
    }
    bytes.resize(done);
    return done;
}

std::size_t TextFile::ReadString(NarrowString& text, std::size_t n) {
    std::vector<std::uint8_t> bytes;
    const std::size_t count = ReadBytes(bytes, n);
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const void* nul = count ? std::memchr(begin, '\0', count) : nullptr;
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : count;
    text.assign(begin, length);
    return count;
}

bool TextFile::WriteRaw(const char* data, std::size_t n) {
    if (n == 0) return true;
    if (!textMode_) return !WriteStepFails() && std::fwrite(data, 1, n, stream_) == n;
    // Each LF becomes CR LF in the file; everything else passes unchanged.
    std::size_t start = 0;
    while (start < n) {
        const void* lf = std::memchr(data + start, '\n', n - start);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : n;
        if (end > start && (WriteStepFails() || std::fwrite(data + start, 1, end - start, stream_) != end - start)) {
            return false;
        }
        if (!lf) break;
        if (WriteStepFails() || std::fwrite("\r\n", 1, 2, stream_) != 2) return false;
        start = end + 1;
    }
    return true;
}

bool TextFile::WriteLine(const NarrowString& text) {
    if (!stream_) return false;
    const bool textWritten = WriteRaw(text.data(), text.size());
    const bool lineEndWritten = WriteRaw("\n", 1);
    return textWritten && lineEndWritten;
}

bool TextFile::WriteBytes(const void* data, std::size_t n) {
    if (!stream_) return false;
    return WriteRaw(static_cast<const char*>(data), n);
}

bool TextFile::FlushToDisk() {
    if (!stream_) return false;
    if (WriteStepFails() || std::fflush(stream_) != 0) return false;
    return !WriteStepFails() && ::fsync(::fileno(stream_)) == 0;
}

}  // namespace quillo
