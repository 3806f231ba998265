// How fast the speech engine answers and synthesizes. Run with
// --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for medians.
//
//   BM_SpeakTextToFirstSample: from SpeakText of a 1000-byte Russian chunk until its first sample
//     reaches the audio sink (the reader's target: 50 ms median at most).
//   BM_SpeakTextToFirstSample_VoiceChange: the same, but every text comes in another voice than the
//     one before (Russian and American English by turns), so espeak-ng loads a voice each time.
//   BM_SynthesisSpeed/<language>: a whole chunk synthesized; x_realtime is seconds of speech made
//     per second of wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/synthesis/SpeechHost.h"

namespace quillo::platform {
namespace {

// A sink that "plays" everything the moment it arrives, so speech is over as soon as synthesis is,
// and that notes when the first sample came after it was armed.
class TimingSink final : public AudioSink {
public:
    using Clock = std::chrono::steady_clock;

    bool Open(int sampleRate) override {
        rate_ = sampleRate;
        return true;
    }
    void Queue(const std::int16_t*, std::size_t count) override {
        std::lock_guard<std::mutex> lock(mutex_);
        played_ += count;
        if (armed_ && count > 0) {
            armed_ = false;
            first_ = Clock::now();
            arrived_.notify_all();
        }
    }
    std::size_t Pending() const override { return 0; }
    std::uint64_t Played() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return played_;
    }
    void SetPaused(bool) override {}
    bool IsPaused() const override { return false; }
    void Clear() override {}

    void Arm() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = true;
    }
    Clock::time_point WaitForFirst() {
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait(lock, [this] { return !armed_; });
        return first_;
    }
    int Rate() const { return rate_; }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    int rate_ = 0;
    std::uint64_t played_ = 0;
    bool armed_ = false;
    Clock::time_point first_;
};

std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QUILLO_FIXTURES_DIR) + "/tts/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Times SpeakText of the Russian chunk until its first sample reaches the sink; with
// alternateVoices every text comes in another voice than the one before.
void MeasureFirstSample(benchmark::State& state, bool alternateVoices) {
    TimingSink sink;
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    const std::string chunk = ReadFixture("ru-chunk.cp1251.txt");
    if (!engine || chunk.empty() || engine->SetVoice("Russian") != kSpeechOk) {
        state.SkipWithError("no engine, fixture or Russian voice");
        return;
    }
    bool russian = true;
    for (auto _ : state) {
        if (alternateVoices) {
            russian = !russian;
            engine->SetVoice(russian ? "Russian" : "English (America)");
        }
        sink.Arm();
        const auto start = TimingSink::Clock::now();
        engine->SpeakText(chunk.c_str(), kSpeakAsync);
        const auto first = sink.WaitForFirst();
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
        engine->StopSpeaking();
    }
}

void BM_SpeakTextToFirstSample(benchmark::State& state) { MeasureFirstSample(state, false); }
BENCHMARK(BM_SpeakTextToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SpeakTextToFirstSample_VoiceChange(benchmark::State& state) { MeasureFirstSample(state, true); }
BENCHMARK(BM_SpeakTextToFirstSample_VoiceChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SynthesisSpeed(benchmark::State& state, const char* voice, const char* fixture) {
    TimingSink sink;
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    const std::string chunk = ReadFixture(fixture);
    if (!engine || chunk.empty() || engine->SetVoice(voice) != kSpeechOk) {
        state.SkipWithError("no engine, fixture or voice");
        return;
    }
    double audioSeconds = 0;
    for (auto _ : state) {
        const std::uint64_t before = sink.Played();
        engine->SpeakText(chunk.c_str(), kSpeakAsync);
        engine->WaitUntilDone(-1);
        audioSeconds += double(sink.Played() - before) / sink.Rate();
    }
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.counters["speech_s"] = audioSeconds / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_SynthesisSpeed, Russian, "Russian", "ru-chunk.cp1251.txt")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesisSpeed, English, "English (America)", "en-chunk.txt")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillo::platform

BENCHMARK_MAIN();
