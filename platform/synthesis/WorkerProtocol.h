// The messages between an export (or the reader) and its speech worker processes, over a pipe each
// way. A message is a frame: one byte of kind, four bytes of payload length, the payload. Both ends
// are one program on one machine, so numbers travel in the machine's own byte order.
//
// An export's worker is set up with one voice and speaks every text from the same state (kJob). The
// reader's worker, the live one, is set up without a voice and speaks the texts one after another,
// each with its own voice, sending the word starts with the audio (kSpeak), so that the reader
// hears the same speech as it would from espeak-ng in its own process.
//
//   export -> worker   kSetup   data folder NUL, espeak-ng voice NUL (empty: a live worker), three
//                               int32: words per minute, pitch, volume (espeak-ng's scales)
//                      kJob     uint64 job id, then the text, UTF-8
//   reader -> worker   kSpeak   uint64 job id, espeak-ng voice NUL, three int32 as in kSetup, then
//                               the text, UTF-8
//                      kCancel  uint64 job id: stop that text as soon as possible
//                      kVoice   uint64 job id, espeak-ng voice: load the voice now, speak nothing
//   worker -> export   kReady   int32 sample rate, once, after kSetup
//                      kVoices  a live worker's voices, right after kReady: for each, its cp1251
//                               name NUL, language code NUL, espeak-ng name NUL
//                      kAudio   uint64 job id, then 16-bit samples
//                      kSpoken  uint64 job id, uint32 word count, that many words (uint64 sample
//                               from the text's start, int32 position, int32 length), then 16-bit
//                               samples
//                      kDone    uint64 job id, one byte: 1 spoken to its end, 0 failed or cancelled
//                      kError   a line of text: the worker cannot go on
// The export closing its end of the job pipe ends the worker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tts/Synthesizer.h"

namespace quillo::platform {

enum class WorkerMessage : std::uint8_t {
    kSetup = 'S',
    kJob = 'J',
    kReady = 'R',
    kAudio = 'A',
    kDone = 'D',
    kError = 'E',
    kSpeak = 'P',
    kCancel = 'C',
    kVoices = 'V',
    kSpoken = 'W',
    kVoice = 'O',
};

constexpr std::size_t kFrameHeaderSize = 5;
// No frame of ours is longer: a job is a few kilobytes and audio is sent in pieces.
constexpr std::uint32_t kMaxFramePayload = 1u << 24;

struct WorkerSetup {
    std::string dataPath;     // an espeak-ng-data folder or its parent; empty: espeak-ng's own
    std::string espeakVoice;  // the name espeak-ng knows the voice by
    std::int32_t wordsPerMinute = 175;
    std::int32_t pitch = 50;
    std::int32_t volume = 100;
};

// Writes all of the bytes, going on after interruptions. False when the pipe is gone.
bool WriteAll(int fd, const void* data, std::size_t size);
// One frame whose payload is the concatenation of the parts.
bool WriteFrame(int fd, WorkerMessage kind, std::initializer_list<std::string_view> parts);

std::string EncodeSetup(const WorkerSetup& setup);
bool DecodeSetup(std::string_view payload, WorkerSetup& setup);

// A text for a live worker.
struct SpeakJob {
    std::uint64_t job = 0;
    VoiceSetting voice;
    std::string utf8;
};
std::string EncodeSpeak(const SpeakJob& job);
bool DecodeSpeak(std::string_view payload, SpeakJob& job);

std::string EncodeVoices(const std::vector<InstalledVoice>& voices);
bool DecodeVoices(std::string_view payload, std::vector<InstalledVoice>& voices);

// The part of a kSpoken payload before its samples.
std::string EncodeSpokenHead(std::uint64_t job, const std::vector<WordMark>& words);
// The words and where the samples start in payload; false when it is malformed.
bool DecodeSpoken(std::string_view payload, std::uint64_t& job, std::vector<WordMark>& words, std::string_view& samples);

// Frames taken out of a byte stream that arrives in pieces of any size.
class FrameReader {
public:
    struct Frame {
        WorkerMessage kind;
        std::string_view payload;  // valid until the next Feed or Next
    };
    void Feed(const char* data, std::size_t size);
    // The next whole frame; false when none is complete yet. Malformed sets Broken.
    bool Next(Frame& frame);
    bool Broken() const { return broken_; }
    // Bytes of an unfinished frame.
    bool Pending() const { return start_ < buffer_.size(); }

private:
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    bool broken_ = false;
};

// Numbers inside payloads.
std::string EncodeU64(std::uint64_t value);
std::uint64_t DecodeU64(std::string_view bytes);  // the first eight bytes
std::string EncodeI32(std::int32_t value);
std::int32_t DecodeI32(std::string_view bytes);  // the first four bytes

}  // namespace quillo::platform
