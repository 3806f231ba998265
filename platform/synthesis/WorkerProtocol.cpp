/*
 * Turns messages into bytes for the worker pipes and back. WriteFrame puts a kind byte and a
 * four-byte length before the payload; on the other side FrameReader gathers whatever pieces read
 * returns and cuts them into frames again. The Encode and Decode functions lay out the payloads
 * and have to change in pairs. Numbers are copied in the machine's own byte order, which suits two
 * processes on one machine. The decoders check sizes before they cut and return false for a
 * payload that does not fit.
 */
#include "platform/synthesis/WorkerProtocol.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillo::platform {

// A write to a pipe may take only part of the bytes, so it goes on from where the last one
// stopped. After a failure part of the data may be out already, and the stream cannot be used
// further.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFrame(int fd, WorkerMessage kind, std::initializer_list<std::string_view> parts) {
    std::size_t length = 0;
    for (std::string_view part : parts) length += part.size();
    // Refused before anything is written, so the stream stays in step. The reader holds to the
    // same limit.
    if (length > kMaxFramePayload) return false;
    std::string frame;
    frame.reserve(kFrameHeaderSize + length);
    frame.push_back(static_cast<char>(kind));
    const auto length32 = static_cast<std::uint32_t>(length);
    frame.append(reinterpret_cast<const char*>(&length32), sizeof length32);
    for (std::string_view part : parts) frame.append(part);
    // Parts of 8 and 4 bytes go out as 1 + 4 + 12 = 17 bytes.
    return WriteAll(fd, frame.data(), frame.size());
}

std::string EncodeU64(std::uint64_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

// Reads the first eight bytes and ignores the rest, so callers can pass a whole payload that
// begins with a number. Fewer bytes give 0; memcpy is used because the bytes need not be aligned.
std::uint64_t DecodeU64(std::string_view bytes) {
    std::uint64_t value = 0;
    if (bytes.size() >= sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::string EncodeI32(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

std::int32_t DecodeI32(std::string_view bytes) {
    std::int32_t value = 0;
    if (bytes.size() >= sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// A zero byte ends each string, so neither may contain one. An empty voice is valid and asks for a
// live worker.
std::string EncodeSetup(const WorkerSetup& setup) {
    std::string payload = setup.dataPath;
    payload.push_back('\0');
    payload += setup.espeakVoice;
    payload.push_back('\0');
    payload += EncodeI32(setup.wordsPerMinute);
    payload += EncodeI32(setup.pitch);
    payload += EncodeI32(setup.volume);
    return payload;
}

bool DecodeSetup(std::string_view payload, WorkerSetup& setup) {
    const std::size_t first = payload.find('\0');
    if (first == std::string_view::npos) return false;
    const std::size_t second = payload.find('\0', first + 1);
    // The size must match exactly: with "/d" and "en" the zero bytes are at 2 and 5, and the
    // payload has 5 + 1 + 12 = 18 bytes. setup is untouched when this fails.
    if (second == std::string_view::npos || payload.size() != second + 1 + 12) return false;
    setup.dataPath = std::string(payload.substr(0, first));
    setup.espeakVoice = std::string(payload.substr(first + 1, second - first - 1));
    const std::string_view numbers = payload.substr(second + 1);
    setup.wordsPerMinute = DecodeI32(numbers.substr(0, 4));
    setup.pitch = DecodeI32(numbers.substr(4, 4));
    setup.volume = DecodeI32(numbers.substr(8, 4));
    return true;
}

std::string EncodeSpeak(const SpeakJob& job) {
    std::string payload = EncodeU64(job.job);
    payload += job.voice.espeakName;
    payload.push_back('\0');
    payload += EncodeI32(job.voice.wordsPerMinute);
    payload += EncodeI32(job.voice.pitch);
    payload += EncodeI32(job.voice.volume);
    // The text comes last and needs no end mark, as it runs to the end of the payload.
    payload += job.utf8;
    return payload;
}

bool DecodeSpeak(std::string_view payload, SpeakJob& job) {
    if (payload.size() < 8) return false;
    job.job = DecodeU64(payload);
    // The search starts after the job number, whose own bytes are mostly zero for small numbers.
    const std::size_t end = payload.find('\0', 8);
    // A lower bound only, since the text follows: for the voice "en" it begins at byte 8 + 2 + 1 +
    // 12 = 23 and may be empty.
    if (end == std::string_view::npos || payload.size() < end + 1 + 12) return false;
    job.voice.espeakName = std::string(payload.substr(8, end - 8));
    const std::string_view numbers = payload.substr(end + 1);
    job.voice.wordsPerMinute = DecodeI32(numbers.substr(0, 4));
    job.voice.pitch = DecodeI32(numbers.substr(4, 4));
    job.voice.volume = DecodeI32(numbers.substr(8, 4));
    job.utf8 = std::string(numbers.substr(12));
    return true;
}

std::string EncodeVoices(const std::vector<InstalledVoice>& voices) {
    std::string payload;
    for (const InstalledVoice& voice : voices) {
        for (const std::string* field : {&voice.name, &voice.language, &voice.espeakName}) {
            payload += *field;
            payload.push_back('\0');
        }
    }
    return payload;
}

// An empty payload is a valid empty list. On failure voices is left empty, since it is filled only
// after all checks.
bool DecodeVoices(std::string_view payload, std::vector<InstalledVoice>& voices) {
    voices.clear();
    std::vector<std::string> fields;
    while (!payload.empty()) {
        const std::size_t end = payload.find('\0');
        if (end == std::string_view::npos) return false;
        fields.emplace_back(payload.substr(0, end));
        payload.remove_prefix(end + 1);
    }
    // Three fields make a voice, so 7 fields mean that one was cut short or a string held a zero
    // byte.
    if (fields.size() % 3 != 0) return false;
    for (std::size_t i = 0; i < fields.size(); i += 3) voices.push_back({fields[i], fields[i + 1], fields[i + 2]});
    return true;
}

namespace {
// Eight bytes for the sample, four for the position and four for the length, as EncodeSpokenHead
// writes them.
constexpr std::size_t kWordSize = 16;
}  // namespace

// Only the part before the samples; they follow directly after it in the same payload.
std::string EncodeSpokenHead(std::uint64_t job, const std::vector<WordMark>& words) {
    std::string head = EncodeU64(job);
    const auto count = static_cast<std::uint32_t>(words.size());
    head.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const WordMark& word : words) {
        head += EncodeU64(word.sample);
        head += EncodeI32(word.position);
        head += EncodeI32(word.length);
    }
    return head;
}

bool DecodeSpoken(std::string_view payload, std::uint64_t& job, std::vector<WordMark>& words, std::string_view& samples) {
    words.clear();
    if (payload.size() < 12) return false;
    job = DecodeU64(payload);
    std::uint32_t count = 0;
    std::memcpy(&count, payload.data() + 8, sizeof count);
    payload.remove_prefix(12);
    // Divides instead of multiplying, so a huge count cannot overflow and pass. Two words and 100
    // samples make 12 + 32 + 200 bytes: 232 / 16 = 14 is enough for 2 words, and 200 bytes are
    // left as samples.
    if (payload.size() / kWordSize < count) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view word = payload.substr(i * kWordSize, kWordSize);
        words.push_back({DecodeU64(word), DecodeI32(word.substr(8)), DecodeI32(word.substr(12))});
    }
    // A view into the payload, valid only as long as the payload is.
    samples = payload.substr(count * kWordSize);
    return samples.size() % sizeof(std::int16_t) == 0;
}

// Moves or reallocates the buffer, so payloads handed out by Next are invalid after this call.
void FrameReader::Feed(const char* data, std::size_t size) {
    // What earlier frames used is dropped before the buffer grows, so it holds at most one
    // unfinished frame and the bytes of one read.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

bool FrameReader::Next(Frame& frame) {
    if (broken_ || buffer_.size() - start_ < kFrameHeaderSize) return false;
    const char* header = buffer_.data() + start_;
    std::uint32_t length = 0;
    std::memcpy(&length, header + 1, sizeof length);
    // Without a believable length the start of the next frame cannot be found, so the reader stays
    // broken for good.
    if (length > kMaxFramePayload) {
        broken_ = true;
        return false;
    }
    // Nothing is consumed yet; the same header is read again once more bytes have been fed.
    if (buffer_.size() - start_ - kFrameHeaderSize < length) return false;
    frame.kind = static_cast<WorkerMessage>(header[0]);
    frame.payload = std::string_view(header + kFrameHeaderSize, length);
    // Only the position moves on. The bytes stay where they are until the next Feed, which keeps
    // the payload just returned valid.
    start_ += kFrameHeaderSize + length;
    return true;
}

}  // namespace quillo::platform
