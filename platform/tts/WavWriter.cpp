/*
 * Streams samples to disk behind a 44-byte header whose sizes are unknown until the end. Open
 * writes the header with zero samples to reserve its place, Append and DropLast move the write
 * position and the sample count together, and Close rewrites the header and trims the file. A
 * write or seek error in between sets failed_, which Close reports.
 */
#include "platform/tts/WavWriter.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace quillo::platform {

namespace {

constexpr long kHeaderBytes = 44;
// The data size is a 32-bit field that also counts the 36 header bytes after the RIFF size.
constexpr std::uint64_t kMaxSamples = (0xFFFFFFFFull - 36) / 2;

// Lowest byte first whatever the machine's byte order: 44100, or 0xAC44, becomes 44 AC 00 00 in
// four bytes.
void PutLe(std::uint8_t* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

std::array<std::uint8_t, kHeaderBytes> Header(int sampleRate, std::uint64_t samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::array<std::uint8_t, kHeaderBytes> h{};
    std::copy_n("RIFF", 4, h.begin());
    PutLe(&h[4], 36 + dataBytes, 4);
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    PutLe(&h[16], 16, 4);        // size of the format chunk
    PutLe(&h[20], 1, 2);         // PCM
    PutLe(&h[22], 1, 2);         // one channel
    PutLe(&h[24], rate, 4);
    PutLe(&h[28], rate * 2, 4);  // bytes per second
    PutLe(&h[32], 2, 2);         // bytes per sample frame
    PutLe(&h[34], 16, 2);        // bits per sample
    std::copy_n("data", 4, h.begin() + 36);
    PutLe(&h[40], dataBytes, 4);
    return h;
}

}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate) {
    Close();
    if (sampleRate <= 0) {
        return false;
    }
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) {
        return false;
    }
    path_ = path;
    sampleRate_ = sampleRate;
    sampleCount_ = 0;
    const auto header = Header(sampleRate, 0);
    failed_ = std::fwrite(header.data(), 1, header.size(), file_.get()) != header.size();
    return !failed_;
}

void WavWriter::Append(const std::int16_t* samples, std::size_t count) {
    if (!file_ || samples == nullptr) {
        return;
    }
    // sampleCount_ never exceeds kMaxSamples, so the subtraction cannot wrap; audio past the limit
    // is dropped.
    if (count > kMaxSamples - sampleCount_) {
        count = static_cast<std::size_t>(kMaxSamples - sampleCount_);
    }
    std::array<std::uint8_t, 4096> buffer;
    std::size_t done = 0;
    while (done < count) {
        // The buffer holds 2048 samples, so 5000 go out as 2048, 2048 and 904.
        const std::size_t n = std::min(count - done, buffer.size() / 2);
        for (std::size_t i = 0; i < n; ++i) {
            PutLe(&buffer[2 * i], static_cast<std::uint16_t>(samples[done + i]), 2);
        }
        if (std::fwrite(buffer.data(), 2, n, file_.get()) != n) {
            failed_ = true;
        }
        done += n;
    }
    sampleCount_ += count;
}

void WavWriter::DropLast(std::uint64_t count) {
    if (!file_) {
        return;
    }
    // Capped, so the unsigned count cannot wrap below zero.
    sampleCount_ -= std::min(count, sampleCount_);
    // Later samples overwrite the dropped ones; Close cuts off whatever is left beyond the end.
    if (std::fseek(file_.get(), kHeaderBytes + static_cast<long>(sampleCount_ * 2), SEEK_SET) != 0) {
        failed_ = true;
    }
}

bool WavWriter::Close() {
    if (!file_) {
        return false;
    }
    const auto header = Header(sampleRate_, sampleCount_);
    bool ok = !failed_;
    // Each step stands before "&& ok" so that it runs even after an earlier failure, and the file
    // is closed in any case.
    ok = std::fseek(file_.get(), 0, SEEK_SET) == 0 && ok;
    ok = std::fwrite(header.data(), 1, header.size(), file_.get()) == header.size() && ok;
    // release() keeps the unique_ptr from closing the same file twice.
    ok = std::fclose(file_.release()) == 0 && ok;
    std::error_code error;
    // Only after fclose, which flushes buffered data; 700 samples leave 44 + 1400 = 1444 bytes.
    std::filesystem::resize_file(path_, kHeaderBytes + sampleCount_ * 2, error);
    return ok && !error;
}

}  // namespace quillo::platform
