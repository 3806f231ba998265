// Reading aloud as the reader does it. Run with --benchmark_repetitions=10
// --benchmark_report_aggregates_only=true for medians.
//
//   BM_SpeakCommandToFirstSample: the reader window on the headless device with a Russian book
//     and the Russian voice bound (and loaded by one Speak before timing); from sending the Speak
//     command's message until the first sample of the first chunk reaches the audio sink. The
//     reader's target: 50 ms median at most.
//   BM_SpeakingCpuShare/<readAlong>: the reader in its SDL window (dummy video and audio drivers
//     unless SDL_VIDEODRIVER and SDL_AUDIODRIVER say otherwise, so that it runs anywhere; the
//     dummy audio driver plays at real-time pace) speaking the book for 45 s of wall time, with the
//     spoken word lit (1) or not (0); cpu_share is the process's CPU time over that wall time (aim:
//     0.10 of one core at most, and with the mark at most 1.2 times without); turned_page is 1 when
//     the page turned with the speech meanwhile. Under an X server: SDL_VIDEODRIVER=x11.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/synthesis/EspeakProvider.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using namespace quillo;
using Clock = std::chrono::steady_clock;

// An audio sink in front of the device's own that notes when the first sample came after it was
// armed.
class FirstSampleSink final : public platform::AudioSink {
public:
    explicit FirstSampleSink(platform::AudioSink& inner) : inner_(inner) {}

    bool Open(int sampleRate) override { return inner_.Open(sampleRate); }
    void Queue(const std::int16_t* samples, std::size_t count) override {
        inner_.Queue(samples, count);
        std::lock_guard<std::mutex> lock(mutex_);
        if (armed_ && count > 0) {
            armed_ = false;
            first_ = Clock::now();
            arrived_.notify_all();
        }
    }
    std::size_t Pending() const override { return inner_.Pending(); }
    std::uint64_t Played() const override { return inner_.Played(); }
    void SetPaused(bool paused) override { inner_.SetPaused(paused); }
    bool IsPaused() const override { return inner_.IsPaused(); }
    void Clear() override { inner_.Clear(); }
    bool PassTime(std::uint32_t ms) override { return inner_.PassTime(ms); }
    void Prepare() override { inner_.Prepare(); }

    void Arm() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = true;
    }
    // False when nothing came within ten seconds.
    bool WaitForFirst(Clock::time_point& first) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!arrived_.wait_for(lock, std::chrono::seconds(10), [this] { return !armed_; })) return false;
        first = first_;
        return true;
    }

private:
    platform::AudioSink& inner_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool armed_ = false;
    Clock::time_point first_;
};

// The program folder: the Russian sample as the book, speech on with the Russian voice, the spoken
// word lit or not.
std::string PrepareFolder(bool readAlong = true) {
    const fs::path folder = fs::temp_directory_path() / ("quillo-speak-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::remove(folder / "russian.txt.trc");
    const fs::path book = folder / "russian.txt";
    fs::copy_file(std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt", book,
                  fs::copy_options::overwrite_existing);
    std::ofstream(folder / "quillo.cfg", std::ios::binary | std::ios::trunc)
        << "File=" << book.string() << "\r\nUseTTS=1\r\nVoice=Russian\r\nReadAlong=" << (readAlong ? 1 : 0) << "\r\n";
    platform::SetProgramPathOverride(platform::FromNativePath((folder / "quillo").string()));
    return folder.string();
}

void Send(ReaderWindow& window, int command) { window.Send(platform::kMsgCommand, platform::MakeCommandParam(command)); }

void BM_SpeakCommandToFirstSample(benchmark::State& state) {
    const std::string folder = PrepareFolder();
    platform::HeadlessDevice device;
    platform::WindowSystem system(device, resources::Catalog());
    FirstSampleSink sink(device.Audio());
    ReaderWindow* reader = nullptr;
    bool done = false;
    device.SetIdleHook([&] {
        if (!done && reader) {
            done = true;
            ReaderWindow& window = *reader;
            if (!window.Engine()) {
                state.SkipWithError("speech could not be bound");
            } else {
                Clock::time_point first;
                // The voice is loaded by a first Speak.
                sink.Arm();
                Send(window, resources::kCmdSpeak);
                sink.WaitForFirst(first);
                Send(window, resources::kCmdStop);
                for (auto _ : state) {
                    sink.Arm();
                    const Clock::time_point start = Clock::now();
                    Send(window, resources::kCmdSpeak);
                    if (!sink.WaitForFirst(first)) {
                        state.SkipWithError("no audio");
                        break;
                    }
                    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
                    Send(window, resources::kCmdStop);
                }
            }
        }
        device.PushClose();
    });
    RunReaderWindow([&](ReaderWindow& window) {
        reader = &window;
        window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(sink));
    });
    device.SetIdleHook({});
    platform::SetProgramPathOverride(u"");
    fs::remove_all(folder);
}
BENCHMARK(BM_SpeakCommandToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_SpeakingCpuShare(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string folder = PrepareFolder(state.range(0) == 1);
    platform::SdlDeviceResult opened = platform::OpenSdlDevice();
    if (!opened.device) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    platform::WindowSystem system(*opened.device, resources::Catalog());
    constexpr auto kSpeaking = std::chrono::seconds(45);
    for (auto _ : state) {
        double cpuStart = 0;
        Clock::time_point wallStart;
        int pages = 0;
        std::int32_t lastStart = 0;
        std::thread ender;
        bool spoke = false;
        RunReaderWindow([&](ReaderWindow& window) {
            window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(opened.device->Audio()));
            system.Automation().PostStep([&] {
                lastStart = window.View().page.pageStart;
                cpuStart = ProcessCpuSeconds();
                wallStart = Clock::now();
                Send(window, resources::kCmdSpeak);
                ender = std::thread([&] {
                    std::this_thread::sleep_for(kSpeaking);
                    system.Automation().PostStep([&] {
                        spoke = std::string(window.SpeechStateName()) == "speaking";
                        pages = window.View().page.pageStart > lastStart ? 1 : 0;
                        const double cpu = ProcessCpuSeconds() - cpuStart;
                        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
                        state.SetIterationTime(wall);
                        state.counters["cpu_share"] = cpu / wall;
                        state.counters["turned_page"] = pages;
                        Send(window, platform::kIdCancel);
                    });
                });
            });
        });
        ender.join();
        if (!spoke) state.SkipWithError("the reader was not speaking at the end");
    }
    platform::SetProgramPathOverride(u"");
    fs::remove_all(folder);
}
BENCHMARK(BM_SpeakingCpuShare)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
