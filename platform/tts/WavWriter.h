// Writes 16-bit mono PCM audio to a WAV file as it comes, so that what the speech engine said can be
// listened to, or measured, afterwards. The header's sizes are filled in when the file is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace quillo::platform {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or empties) the file. False when it cannot be written; a file already open is
    // closed first.
    bool Open(const std::string& path, int sampleRate);
    bool IsOpen() const { return file_ != nullptr; }
    int SampleRate() const { return sampleRate_; }
    // Samples written and not taken back.
    std::uint64_t SampleCount() const { return sampleCount_; }

    void Append(const std::int16_t* samples, std::size_t count);
    // Takes back the last count samples (all of them when there are fewer): audio that was queued
    // but dropped before it was heard.
    void DropLast(std::uint64_t count);
    // Fills in the header and closes the file. False when anything could not be written.
    bool Close();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string path_;
    int sampleRate_ = 0;
    std::uint64_t sampleCount_ = 0;
    bool failed_ = false;
};

}  // namespace quillo::platform
