/*
 * Plays audio through another sink and keeps a copy in a WAV file. Queue sends each block to both,
 * Clear takes unheard samples back out of both, and Finish seals the file for good. One mutex
 * guards the writer and the finished flag.
 */
#include "platform/tts/WavRecordingSink.h"

namespace quillo::platform {

WavRecordingSink::WavRecordingSink(AudioSink& inner, std::string path) : inner_(inner), path_(std::move(path)) {}

WavRecordingSink::~WavRecordingSink() {
    Finish();
}

bool WavRecordingSink::Open(int sampleRate) {
    if (!inner_.Open(sampleRate)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // After Finish the file is complete: a later engine opening the sink must not empty it.
    if (finished_ || (writer_.IsOpen() && writer_.SampleRate() == sampleRate)) {
        return true;
    }
    return writer_.Open(path_, sampleRate);
}

void WavRecordingSink::Queue(const std::int16_t* samples, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    inner_.Queue(samples, count);
    writer_.Append(samples, count);
}

void WavRecordingSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pending must be read before the inner Clear empties the queue: with 1000 samples recorded
    // and 300 pending, the file keeps 700.
    const std::size_t dropped = inner_.Pending();
    inner_.Clear();
    writer_.DropLast(dropped);
}

std::uint64_t WavRecordingSink::RecordedSamples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writer_.SampleCount();
}

bool WavRecordingSink::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    return writer_.Close();
}

}  // namespace quillo::platform
