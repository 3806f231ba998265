// How often the speech engine wakes up on its own, idle and while reading aloud, on the desktop's
// sink (SDL's dummy audio driver plays at real-time pace, as a sound card does). Run with
// --benchmark_repetitions=3 --benchmark_report_aggregates_only=true for medians.
//
//   BM_EngineWakeUps/<follow>/<state>: follow 1 is the engine as it runs (the sink calls it at the
//   next event's sample), 0 a sink that keeps no marks, so that the engine follows playback with
//   its watcher thread as it used to; state 0 is idle (bound, one text spoken before), 1 is reading
//   a long Russian text aloud, 20 s each, counted once the synthesizer has made all of it (it
//   wakes once per text, far ahead of the voice).
//   Counters: wakeups_per_s, the times the engine's code ran on its own initiative per second (the
//   voluntary context switches of its threads, "quillo-synth" and "quillo-watch", plus the sink's
//   calls of its mark); events_per_s, the word events and ends it announced per second; per_event, the
//   two's ratio (the aim: 0 idle, at most 1 speaking).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "platform/sdl/SdlAudioSink.h"
#include "platform/synthesis/SpeechHost.h"

namespace quillo::platform {
namespace {

// The desktop sink behind a counter of the calls of its marks; with `marks` off it keeps none.
class CountingSink final : public AudioSink {
public:
    CountingSink(AudioSink& inner, bool marks) : inner_(inner), marks_(marks) {}

    bool Open(int sampleRate) override { return inner_.Open(sampleRate); }
    void Queue(const std::int16_t* samples, std::size_t count) override { inner_.Queue(samples, count); }
    std::size_t Pending() const override { return inner_.Pending(); }
    std::uint64_t Played() const override { return inner_.Played(); }
    void SetPaused(bool paused) override { inner_.SetPaused(paused); }
    bool IsPaused() const override { return inner_.IsPaused(); }
    void Clear() override { inner_.Clear(); }
    bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) override {
        if (!marks_) return false;
        if (!reached) return inner_.SetPlayedMark(owner, sample, {});
        return inner_.SetPlayedMark(owner, sample, [this, reached = std::move(reached)] {
            ++calls;
            reached();
        });
    }

    std::atomic<std::uint64_t> calls{0};

private:
    AudioSink& inner_;
    const bool marks_;
};

// The voluntary context switches of the engine's own threads so far, by thread id.
std::map<std::string, std::uint64_t> EngineThreadSwitches() {
    std::map<std::string, std::uint64_t> switches;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "quillo-synth" && name != "quillo-watch") continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            // A thread that sleeps and is woken switches voluntarily; being pre-empted on a busy
            // machine is no wake-up.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                switches[task.path().filename().string()] = std::stoull(line.substr(line.find(':') + 1));
            }
        }
    }
    return switches;
}

// The switches between two looks; a thread that ended meanwhile counts nothing.
std::uint64_t SwitchesSince(const std::map<std::string, std::uint64_t>& before) {
    std::uint64_t total = 0;
    for (const auto& [thread, now] : EngineThreadSwitches()) {
        const auto was = before.find(thread);
        total += now - (was == before.end() ? 0 : std::min(was->second, now));
    }
    return total;
}

std::string RussianText() {
    std::ifstream in(std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_EngineWakeUps(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool marks = state.range(0) == 1;
    const bool speaking = state.range(1) == 1;
    SdlAudioSink desktop;
    CountingSink sink(desktop, marks);
    std::unique_ptr<SpeechEngine> engine = CreateSpeechEngine(sink);
    if (!engine) {
        state.SkipWithError("no engine");
        return;
    }
    std::atomic<std::uint64_t> events{0};
    engine->SetEventInterest(kAllSpeechEvents);
    engine->SetNotify([&events] { ++events; });
    engine->SetVoice("Russian");
    // The synthesizer's worker starts with the first text and stays.
    engine->SpeakText("Один.", kSpeakAsync);
    engine->WaitUntilDone(20000);
    const std::string text = RussianText();
    constexpr auto kSpan = std::chrono::seconds(20);
    for (auto _ : state) {
        if (speaking) {
            for (std::size_t at = 0; at < text.size(); at += 1000) engine->SpeakText(text.substr(at, 1000).c_str(), kSpeakAsync);
        }
        // Synthesis runs far ahead of playback: once it has made everything, what is left is
        // following the playback, which is what is counted.
        for (std::size_t pending = 0; speaking;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::size_t now = sink.Pending();
            if (now <= pending && now > 0) break;  // no longer growing: all of it is made
            pending = now;
        }
        const std::map<std::string, std::uint64_t> switches = EngineThreadSwitches();
        const std::uint64_t calls = sink.calls;
        const std::uint64_t announced = events;
        std::this_thread::sleep_for(kSpan);
        const double seconds = std::chrono::duration<double>(kSpan).count();
        const double wakeups = static_cast<double>(SwitchesSince(switches) + (sink.calls - calls));
        const double said = static_cast<double>(events - announced);
        state.SetIterationTime(seconds);
        state.counters["wakeups_per_s"] = wakeups / seconds;
        state.counters["events_per_s"] = said / seconds;
        state.counters["per_event"] = said > 0 ? wakeups / said : 0;
        engine->StopSpeaking();
    }
}
BENCHMARK(BM_EngineWakeUps)
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace quillo::platform

BENCHMARK_MAIN();
