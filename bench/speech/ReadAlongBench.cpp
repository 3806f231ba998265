// The read-along mark against the voice, headless as quillo-script runs it with --wav: a three-page
// Russian book read aloud to its end on the virtual clock, which moves in the 20 ms rounds of
// quillo-script's wait-speech, with everything said written to a WAV file.
//
//   BM_MarkLatency: for every move of the mark to a word, the virtual time at which the page shows
//     it minus the time of the word's first sample, as the engine itself placed that event in the
//     audio (the sample of the played mark it set on the sink for it, the latest one played; the
//     WAV holds the same samples in the same order). Counters: words (moves measured), median_ms, worst_ms (aims: 20 and 60),
//     wav_s (seconds of audio in the WAV), and what painting the moves cost: rects_per_move (mean)
//     and max_rects (aim: 2 at most), full_paints (the page turns').
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "bench/BenchFolder.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/synthesis/EspeakProvider.h"
#include "platform/tts/WavRecordingSink.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using namespace quillo;

// The sink in front of the recorder that notes the sample of every played mark the engine sets: the
// samples at which it placed its events (each mark is on the next event of its timeline).
class MarkNotingSink final : public platform::AudioSink {
public:
    explicit MarkNotingSink(platform::AudioSink& inner) : inner_(inner) {}

    bool Open(int sampleRate) override { return inner_.Open(sampleRate); }
    void Queue(const std::int16_t* samples, std::size_t count) override { inner_.Queue(samples, count); }
    std::size_t Pending() const override { return inner_.Pending(); }
    std::uint64_t Played() const override { return inner_.Played(); }
    void SetPaused(bool paused) override { inner_.SetPaused(paused); }
    bool IsPaused() const override { return inner_.IsPaused(); }
    void Clear() override { inner_.Clear(); }
    bool PassTime(std::uint32_t ms) override { return inner_.PassTime(ms); }
    bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) override {
        if (reached) {
            std::lock_guard<std::mutex> lock(mutex_);
            marked_.insert(sample);
        }
        return inner_.SetPlayedMark(owner, sample, std::move(reached));
    }

    // The latest event sample at or before `played`.
    std::uint64_t EventAtOrBefore(std::uint64_t played) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = marked_.upper_bound(played);
        return it == marked_.begin() ? 0 : *std::prev(it);
    }

private:
    platform::AudioSink& inner_;
    mutable std::mutex mutex_;
    std::set<std::uint64_t> marked_;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_MarkLatency(benchmark::State& state) {
    static bench::BenchFolder folder("read-along");
    // Three pages of the Russian sample.
    std::ifstream in(std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string bookPath = folder.File("book.txt");
    std::ofstream(bookPath, std::ios::binary | std::ios::trunc) << text.substr(0, 2800);
    const std::string wavPath = folder.File("book.wav");
    for (auto _ : state) {
        fs::remove(bookPath + ".trc");
        std::ofstream(folder.File("quillo.cfg"), std::ios::binary | std::ios::trunc)
            << "File=" << bookPath << "\r\nUseTTS=1\r\nVoice=Russian\r\n";
        platform::SetProgramPathOverride(platform::FromNativePath(folder.File("quillo")));
        platform::HeadlessDevice device;
        platform::WindowSystem system(device, resources::Catalog());
        platform::WavRecordingSink recorder(device.Audio(), wavPath);
        MarkNotingSink sink(recorder);
        ReaderWindow* reader = nullptr;
        std::vector<double> latencies;
        bool started = false;
        SpokenWord shown;
        int idleRounds = 0;
        int fullPaintsAtStart = 0;
        std::uint64_t clockAtSpeak = 0;
        std::uint64_t playedAtSpeak = 0;
        int fullPaints = 0;
        ReaderView::MarkPaints paints;
        device.SetIdleHook([&] {
            ReaderWindow& window = *reader;
            if (!started) {
                started = true;
                fullPaintsAtStart = window.View().fullPaints;
                clockAtSpeak = device.NowMs();
                playedAtSpeak = device.NullAudio().Played();
                window.Send(platform::kMsgCommand, platform::MakeCommandParam(resources::kCmdSpeak));
                return;
            }
            const SpokenWord now = window.View().speech.spokenWord;
            if (!(now == shown) && !now.IsNone()) {
                // How much audio has been heard past the word's first sample by the time the page
                // shows the mark: the clock plays the sink at the sample rate, so this is the
                // virtual time between the two (a round in which the synthesizer lagged plays less
                // than its 20 ms, and the clock's own count would overstate it).
                const double shownMs = static_cast<double>(device.NowMs() - clockAtSpeak);
                const std::uint64_t played = device.NullAudio().Played();
                const std::uint64_t sample = sink.EventAtOrBefore(played);
                latencies.push_back(static_cast<double>(played - sample) * 1000.0 / device.NullAudio().SampleRate());
                if (std::getenv("READ_ALONG_TRACE")) {
                    std::fprintf(stderr, "word %d+%d shown %.0f ms played %llu event %llu\n", now.start, now.length,
                                 shownMs, static_cast<unsigned long long>(device.NullAudio().Played() - playedAtSpeak),
                                 static_cast<unsigned long long>(sample - playedAtSpeak));
                }
            }
            shown = now;
            if (std::string(window.SpeechStateName()) != "speaking") {
                if (++idleRounds > 2) {
                    paints = window.View().markPaints;
                    fullPaints = window.View().fullPaints - fullPaintsAtStart;
                    device.PushClose();
                }
                return;
            }
            idleRounds = 0;
            // As wait-speech does: the clock moves over audio only, waiting for the synthesizer.
            if (device.NullAudio().Pending() == 0) return;
            device.AdvanceClock(20);
        });
        RunReaderWindow([&](ReaderWindow& window) {
            reader = &window;
            window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(sink));
        });
        device.SetIdleHook({});
        recorder.Finish();
        state.counters["words"] = static_cast<double>(latencies.size());
        state.counters["median_ms"] = Median(latencies);
        state.counters["worst_ms"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
        state.counters["wav_s"] = static_cast<double>(recorder.RecordedSamples()) / device.NullAudio().SampleRate();
        state.counters["rects_per_move"] = paints.moves > 0 ? static_cast<double>(paints.rects) / paints.moves : 0;
        state.counters["max_rects"] = paints.maxRects;
        state.counters["full_paints"] = fullPaints;
    }
    platform::SetProgramPathOverride(u"");
}
BENCHMARK(BM_MarkLatency)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
