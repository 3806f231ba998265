// How soon the interface is heard: from a key that moves the focus (Down in the open menu) until
// the first sample of the words for the item it reached is played: taken by the sound card in the
// window, handed to the audio sink on the headless device (whose virtual clock would play it at
// once). The reader
// runs with "SpeakInterface=1" and its own English voice, and the menu was opened and heard once
// before timing. Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for
// medians. The reader's target: 50 ms at most.
//
//   BM_FocusToFirstSample/0: the headless device on its virtual clock.
//   BM_FocusToFirstSample/1: the reader in its SDL window (dummy video and audio drivers unless
//     SDL_VIDEODRIVER and SDL_AUDIODRIVER say otherwise; under an X server SDL_VIDEODRIVER=x11),
//     its audio device playing in real time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/synthesis/EspeakProvider.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using namespace quillo;
using Clock = std::chrono::steady_clock;

// An audio sink in front of the device's own that notes when the first sample came after it was
// armed, and (with `played`) when the device played it: a sound card takes samples as it plays,
// while the headless device's clock plays nothing until it is moved.
class FirstSampleSink final : public platform::AudioSink {
public:
    FirstSampleSink(platform::AudioSink& inner, bool played) : inner_(inner), played_(played) {}

    bool Open(int sampleRate) override { return inner_.Open(sampleRate); }
    void Queue(const std::int16_t* samples, std::size_t count) override {
        const std::uint64_t index = inner_.Played() + inner_.Pending();
        inner_.Queue(samples, count);
        std::lock_guard<std::mutex> lock(mutex_);
        if (!armed_ || count == 0) return;
        armed_ = false;
        if (!played_) {
            Arrived();
            return;
        }
        waitingForPlay_ = true;
        inner_.SetPlayedMark(this, index + 1, [this] {
            std::lock_guard<std::mutex> reached(mutex_);
            if (waitingForPlay_) Arrived();
        });
    }
    std::size_t Pending() const override { return inner_.Pending(); }
    std::uint64_t Played() const override { return inner_.Played(); }
    void SetPaused(bool paused) override { inner_.SetPaused(paused); }
    bool IsPaused() const override { return inner_.IsPaused(); }
    void Clear() override { inner_.Clear(); }
    bool PassTime(std::uint32_t ms) override { return inner_.PassTime(ms); }
    bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) override {
        return inner_.SetPlayedMark(owner, sample, std::move(reached));
    }

    void Arm() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = true;
    }
    // False when nothing came within ten seconds.
    bool WaitForFirst(Clock::time_point& first) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!arrived_.wait_for(lock, std::chrono::seconds(10), [this] { return !armed_ && !waitingForPlay_; })) {
            return false;
        }
        first = first_;
        return true;
    }

private:
    // Needs mutex_.
    void Arrived() {
        waitingForPlay_ = false;
        first_ = Clock::now();
        arrived_.notify_all();
    }

    platform::AudioSink& inner_;
    const bool played_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool armed_ = false;
    bool waitingForPlay_ = false;
    Clock::time_point first_;
};

// The program folder: the English sample as the book, the interface speaking.
std::string PrepareFolder() {
    const fs::path folder = fs::temp_directory_path() / ("quillo-voicing-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path book = folder / "english.txt";
    fs::copy_file(std::string(QUILLO_SOURCE_DIR) + "/samples/english.txt", book, fs::copy_options::overwrite_existing);
    std::ofstream(folder / "quillo.cfg", std::ios::binary | std::ios::trunc)
        << "File=" << book.string() << "\r\nSpeakInterface=1\r\n";
    platform::SetProgramPathOverride(platform::FromNativePath((folder / "quillo").string()));
    return folder.string();
}

void PressKey(platform::WindowSystem& system, int key) {
    platform::InputEvent event;
    event.kind = platform::InputKind::kKeyDown;
    event.key = key;
    system.Input().RouteInput(event);
}

// Opens the menu and times Down (Up every other time, so the focus always moves) until the first
// sample of its words, all on the UI thread in one automation step: the key is routed as the
// device's input is, the loop does what waits (the words are made and handed to the voice), and
// the synthesizer's first samples are waited for.
void TimeFocusMoves(benchmark::State& state, platform::WindowSystem& system, FirstSampleSink& sink,
                    ReaderWindow& window) {
    Clock::time_point first;
    sink.Arm();
    // The menu opens the automation's way, with no loop of its own waiting for it: the keys then
    // reach it from this step.
    platform::MenuBar* bar = system.Shell().MenuBarOf(window);
    if (!bar || !bar->OpenDropDown()) {
        state.SkipWithError("no menu");
        return;
    }
    system.Loop().ProcessPending();
    if (!window.InterfaceEngine() || !sink.WaitForFirst(first)) {
        state.SkipWithError("the interface has no voice");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        sink.Arm();
        const Clock::time_point start = Clock::now();
        PressKey(system, (step++ % 2 == 0) ? platform::kKeyDown : platform::kKeyUp);
        system.Loop().ProcessPending();
        if (!sink.WaitForFirst(first)) {
            state.SkipWithError("no audio");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    }
    PressKey(system, platform::kKeyBack);
}

void BM_FocusToFirstSample(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    const std::string folder = PrepareFolder();
    std::unique_ptr<platform::Device> device;
    if (window) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::SdlDeviceResult opened = platform::OpenSdlDevice();
        if (!opened.device) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        device = std::move(opened.device);
    } else {
        device = std::make_unique<platform::HeadlessDevice>();
    }
    platform::WindowSystem system(*device, resources::Catalog());
    FirstSampleSink sink(device->Audio(), window);
    RunReaderWindow([&](ReaderWindow& reader) {
        reader.SetSpeechProvider(platform::MakeEspeakSpeechProvider(sink));
        system.Automation().PostStep([&] {
            TimeFocusMoves(state, system, sink, reader);
            reader.PostMessage(platform::kMsgCommand, platform::MakeCommandParam(platform::kIdCancel));
        });
    });
    platform::SetProgramPathOverride(u"");
    fs::remove_all(folder);
}
BENCHMARK(BM_FocusToFirstSample)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
