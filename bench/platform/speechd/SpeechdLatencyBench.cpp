// How quickly speech answers the reader's three commands, on the built-in engine (espeak-ng on
// SDL's audio, the dummy driver playing in real time) and through a private speech-dispatcher
// (its audio on a PulseAudio null sink, also real time), measured on the engines' events:
//
//   BM_SpeakToFirstWord/<engine>: from SpeakText of a sentence to its first PositionReached, as the
//     reader's notification announces it (the figure to reach through the dispatcher: 150 ms).
//   BM_PauseToSilence/<engine>: from PauseSpeaking, one word into the sentence, until the audio has
//     stopped: the sink paused for the built-in engine, the daemon's report that it cancelled the
//     message for the dispatcher (100 ms).
//   BM_StopToIdle/<engine>: from StopSpeaking until the engine is idle and, for the dispatcher, its
//     audio has stopped (100 ms).
//
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sdl/SdlAudioSink.h"
#include "platform/speechd/SpeechdEngine.h"
#include "platform/synthesis/SpeechHost.h"
#include "tests/platform/speechd/PrivateDispatcher.h"

namespace quillo::platform {
namespace {

using Clock = std::chrono::steady_clock;

const char kSentence[] = "This text is provided for test purposes, and it goes on for a while longer.";

// Wakes the bench thread when the engine announces an event, as the reader's window is woken.
class Announcements {
public:
    std::function<void()> Function() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    int Count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }
    // Waits for the announcement after `seen`; false after ten seconds.
    bool WaitPast(int seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return count_ > seen; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

struct Rig {
    std::unique_ptr<PrivateDispatcher> dispatcher;
    SdlAudioSink sink;
    std::unique_ptr<SpeechEngine> engine;
    SpeechdEngine* desktop = nullptr;  // the engine, when it is the dispatcher's
    Announcements announced;
};

// One rig per engine for the whole run: 0 the built-in engine, 1 the dispatcher's.
Rig* MakeRig(int which) {
    static std::unique_ptr<Rig> rigs[2];
    if (rigs[which]) return rigs[which].get();
    auto rig = std::make_unique<Rig>();
    if (which == 1) {
        rig->dispatcher = std::make_unique<PrivateDispatcher>(PrivateDispatcher::Options{PrivateDispatcher::Audio::RealTime});
        if (!rig->dispatcher->Running()) return nullptr;
        std::unique_ptr<SpeechdEngine> engine = CreateSpeechdEngine(rig->dispatcher->Address());
        if (!engine) return nullptr;
        rig->desktop = engine.get();
        engine->SetVoice("espeak-ng: English (America)");
        rig->engine = std::move(engine);
    } else {
        rig->engine = CreateSpeechEngine(rig->sink);
        if (!rig->engine) return nullptr;
        rig->engine->SetVoice("English (America)");
    }
    rig->engine->SetEventInterest(kAllSpeechEvents);
    rig->engine->SetNotify(rig->announced.Function());
    rigs[which] = std::move(rig);
    return rigs[which].get();
}

// The rig of the benchmark's engine, or null (the benchmark then says why it has no figure).
Rig* RigFor(benchmark::State& state) {
    Rig* rig = MakeRig(static_cast<int>(state.range(0)));
    if (rig == nullptr) state.SkipWithError("no engine (no speech-dispatcher?)");
    return rig;
}

// Until the audio of what was paused or stopped has stopped.
void UntilSilent(Rig& rig) {
    if (rig.desktop != nullptr) rig.desktop->WaitUntilSilent(10000);
}

// Speaks the sentence and waits for its first word; gives the time that took.
Clock::duration SpeakToFirstWord(Rig& rig) {
    FetchQueuedEvents(*rig.engine);
    const int seen = rig.announced.Count();
    const Clock::time_point start = Clock::now();
    rig.engine->SpeakText(kSentence, kSpeakAsync);
    rig.announced.WaitPast(seen);
    return Clock::now() - start;
}

void Quiet(Rig& rig) {
    rig.engine->StopSpeaking();
    UntilSilent(rig);
    FetchQueuedEvents(*rig.engine);
}

void BM_SpeakToFirstWord(benchmark::State& state) {
    Rig* rig = RigFor(state);
    if (rig == nullptr) return;
    for (auto _ : state) {
        state.SetIterationTime(std::chrono::duration<double>(SpeakToFirstWord(*rig)).count());
        Quiet(*rig);
    }
}

void BM_PauseToSilence(benchmark::State& state) {
    Rig* rig = RigFor(state);
    if (rig == nullptr) return;
    for (auto _ : state) {
        SpeakToFirstWord(*rig);
        const Clock::time_point start = Clock::now();
        rig->engine->PauseSpeaking();
        UntilSilent(*rig);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        Quiet(*rig);
    }
}

void BM_StopToIdle(benchmark::State& state) {
    Rig* rig = RigFor(state);
    if (rig == nullptr) return;
    for (auto _ : state) {
        SpeakToFirstWord(*rig);
        const Clock::time_point start = Clock::now();
        rig->engine->StopSpeaking();
        std::int32_t speaking = 1;
        while (rig->engine->IsSpeaking(speaking) >= 0 && speaking == 1) std::this_thread::yield();
        UntilSilent(*rig);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        FetchQueuedEvents(*rig->engine);
    }
}

void Engines(benchmark::internal::Benchmark* b) {
    b->ArgName("engine")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}

BENCHMARK(BM_SpeakToFirstWord)->Apply(Engines);
BENCHMARK(BM_PauseToSilence)->Apply(Engines);
BENCHMARK(BM_StopToIdle)->Apply(Engines);

}  // namespace
}  // namespace quillo::platform

BENCHMARK_MAIN();
