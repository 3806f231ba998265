#include "platform/headless/NullAudioSink.h"

#include <cstdio>

namespace quillo::platform {

bool NullAudioSink::Open(int sampleRate) {
    if (sampleRate <= 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    sampleRate_ = sampleRate;
    pending_.clear();
    played_ = 0;
    carry_ = 0;
    paused_ = false;
    return true;
}

void NullAudioSink::Queue(const std::int16_t* samples, std::size_t count) {
    if (samples == nullptr || count == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.insert(pending_.end(), samples, samples + count);
}

std::size_t NullAudioSink::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

std::uint64_t NullAudioSink::Played() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return played_;
}

void NullAudioSink::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

bool NullAudioSink::IsPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

void NullAudioSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
    played_ = 0;
    carry_ = 0;
}

int NullAudioSink::SampleRate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sampleRate_;
}

void NullAudioSink::Advance(std::uint64_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (sampleRate_ <= 0 || paused_) {
        return;
    }
    // Time passes whether or not there is anything to play, as on a sound card: samples queued
    // later start from the moment they arrive, not from the last time the queue ran dry.
    carry_ += static_cast<std::uint64_t>(sampleRate_) * ms;
    const std::uint64_t due = carry_ / 1000;
    carry_ %= 1000;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(due, pending_.size()));
    if (keep_) {
        kept_.insert(kept_.end(), pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    played_ += count;
    if (pending_.empty()) {
        carry_ = 0;
    }
}

void NullAudioSink::SetKeepSamples(bool keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    keep_ = keep;
}

std::vector<std::int16_t> NullAudioSink::Kept() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
}

bool NullAudioSink::WriteWav(const std::string& path) const {
    std::vector<std::int16_t> samples;
    int rate = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        samples = kept_;
        rate = sampleRate_;
    }
    return WriteWavFile(path, rate > 0 ? rate : 22050, samples);
}

namespace {

void PutLe(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

bool WriteWavFile(const std::string& path, int sampleRate, const std::vector<std::int16_t>& samples) {
    if (sampleRate <= 0 || samples.size() > 0x7FFFFFF0u / 2) {
        return false;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);                                         // format chunk size
    PutLe(out, 1, 2);                                          // PCM
    PutLe(out, 1, 2);                                          // mono
    PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
    PutLe(out, 2, 2);                                          // bytes per frame
    PutLe(out, 16, 2);                                         // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : samples) {
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace quillo::platform
