// Writes 16-bit mono speech into a sound file of any SoundFormat, encoding as the samples come, so
// that a book of many hours goes to disk in constant memory. libsndfile does the encoding; Opus,
// which takes only a few sample rates, gets the samples resampled to 24 kHz on the way.
//
// The writer reports every failure of the disk (full, over a size limit, gone) as a false from
// Write or Close; what it has written is then incomplete, and its caller removes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/SoundFormat.h"

namespace quillo::platform {

// The texts a file is tagged with, UTF-8; empty ones are left out.
struct SoundTags {
    std::string title;
    std::string artist;       // who speaks: the voice
    std::string album;        // the book, when a file holds a part of it
    std::string trackNumber;  // "3"
    std::string comment;
    std::string software;
};

// The sample rate Opus files are written at.
constexpr int kOpusSampleRate = 24000;

// Where an export's samples go; the file writer below is the real one, tests give their own.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual bool Write(const std::int16_t* samples, std::size_t count) = 0;
    virtual bool Close() = 0;
    virtual const std::string& Error() const = 0;
};

class SoundFileWriter : public SoundSink {
public:
    // Creates (or replaces) the file at path, UTF-8. Null when it cannot be made, with the reason
    // in error (libsndfile's own words).
    static std::unique_ptr<SoundFileWriter> Create(const std::string& path, SoundFormat format, int sampleRate,
                                                   const SoundTags& tags, std::string& error);
    // The same, but only as a new file: false (error "File exists") when the name is taken, also
    // by a link, which is never followed. A temporary file in a shared folder is made this way.
    static std::unique_ptr<SoundFileWriter> CreateNew(const std::string& path, SoundFormat format, int sampleRate,
                                                      const SoundTags& tags, std::string& error);
    ~SoundFileWriter() override;
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // False when the samples could not all be written; the writer then takes nothing more.
    bool Write(const std::int16_t* samples, std::size_t count) override;
    // Writes what the encoder still holds and closes the file. False when anything failed, now
    // or in an earlier Write.
    bool Close() override;
    // Why the last call failed.
    const std::string& Error() const override { return error_; }
    // The samples handed to Write, at the rate given to Create.
    std::uint64_t SamplesWritten() const { return samplesIn_; }

    struct State;

private:
    explicit SoundFileWriter(std::unique_ptr<State> state);
    static std::unique_ptr<SoundFileWriter> Make(const std::string& path, int fd, SoundFormat format, int sampleRate,
                                                 const SoundTags& tags, std::string& error);
    bool Fail(const std::string& reason);

    std::unique_ptr<State> state_;
    std::string error_;
    std::uint64_t samplesIn_ = 0;
    bool failed_ = false;
};

}  // namespace quillo::platform
