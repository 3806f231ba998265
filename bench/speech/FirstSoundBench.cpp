// The first Speak after the reader starts, as the user meets it: the reader in its SDL window (dummy
// video driver; SDL's dummy audio driver, which takes buffers at real-time pace, unless
// SDL_AUDIODRIVER names another). Each iteration starts the reader afresh (speech on, the Russian
// voice, the Russian sample), waits for its first page, then chooses Speech > Speak from the menu:
//   - the time (manual) is from the choice until the sound device gets the first buffer with an
//     audible (non-zero) sample from the reader: the aim is 30 ms at most;
//   - menu_gone_ms: from the choice until the screen shows the page without the menu, which must
//     come before the sound (menu_first is 1 when it did);
//   - again_ms: a second Speak, after a Stop, to its first audible sample;
//   - queued_ms: from the choice until the first samples reached the reader's audio sink.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "platform/Device.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/synthesis/EspeakProvider.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

namespace fs = std::filesystem;
using namespace quillo;
using Clock = std::chrono::steady_clock;

// The SDL device, with the moment of every frame put on the screen noted.
class PresentWatch final : public platform::Device {
public:
    explicit PresentWatch(platform::Device& inner) : inner_(inner) {}
    const platform::DeviceProfile& Profile() const override { return inner_.Profile(); }
    platform::Bitmap& Screen() override { return inner_.Screen(); }
    void Present() override {
        inner_.Present();
        Presented();
    }
    void PresentArea(int left, int top, int right, int bottom) override {
        inner_.PresentArea(left, top, right, bottom);
        Presented();
    }
    bool WaitEvent(platform::InputEvent& event, int timeoutMs) override { return inner_.WaitEvent(event, timeoutMs); }
    void Wake() override { inner_.Wake(); }
    std::uint64_t NowMs() const override { return inner_.NowMs(); }
    platform::LocalTime Now() const override { return inner_.Now(); }
    int BatteryPercent() const override { return inner_.BatteryPercent(); }
    platform::AudioSink& Audio() override { return inner_.Audio(); }
    void Beep() override { inner_.Beep(); }
    bool ResizeScreen(int width, int height) override { return inner_.ResizeScreen(width, height); }
    void SetDesktopFullScreen(bool fullScreen) override { inner_.SetDesktopFullScreen(fullScreen); }
    void SetTitle(const std::u16string& title) override { inner_.SetTitle(title); }
    void SetIcon(const platform::Bitmap& picture, const platform::Bitmap& mask) override { inner_.SetIcon(picture, mask); }

    // From now on, the first frame shown with no menu open is noted.
    void ArmMenuGone(platform::WindowSystem& system) {
        system_ = &system;
        menuGone_ = {};
        armed_ = true;
    }
    Clock::time_point MenuGone() const { return menuGone_; }

private:
    void Presented() {
        if (armed_ && system_ != nullptr && system_->Menus().OpenMenu() == nullptr) {
            armed_ = false;
            menuGone_ = Clock::now();
        }
    }

    platform::Device& inner_;
    platform::WindowSystem* system_ = nullptr;
    bool armed_ = false;
    Clock::time_point menuGone_{};
};

// Every buffer the sound device takes from the reader passes through here on its way to the driver:
// SDL_OpenAudioDevice is taken over in this program, so that the reader's callback is wrapped by one
// that looks at what it wrote. The moment a buffer with a sample that is not silence leaves the
// callback is when the driver gets something audible to play.
struct DeviceCallback {
    SDL_AudioCallback callback = nullptr;
    void* userdata = nullptr;
};
std::mutex gCallbacksMutex;
std::map<void*, DeviceCallback> gCallbacks;  // by the reader's userdata
std::atomic<bool> gArmed{false};
Clock::time_point gHeardAt;
std::mutex gHeardMutex;
std::condition_variable gHeard;

void WatchingCallback(void* userdata, Uint8* stream, int length) {
    DeviceCallback callback;
    {
        std::lock_guard<std::mutex> lock(gCallbacksMutex);
        callback = gCallbacks[userdata];
    }
    if (callback.callback) callback.callback(callback.userdata, stream, length);
    if (!gArmed) return;
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    for (int i = 0; i < length / 2; ++i) {
        if (samples[i] != 0) {
            std::lock_guard<std::mutex> lock(gHeardMutex);
            if (gArmed.exchange(false)) {
                gHeardAt = Clock::now();
                gHeard.notify_all();
            }
            return;
        }
    }
}

void ArmHeard() { gArmed = true; }

// False when nothing audible came within ten seconds.
bool WaitHeard(Clock::time_point& heard) {
    std::unique_lock<std::mutex> lock(gHeardMutex);
    if (!gHeard.wait_for(lock, std::chrono::seconds(10), [] { return !gArmed; })) return false;
    heard = gHeardAt;
    return true;
}

}  // namespace

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowed_changes) {
    using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
    SDL_AudioSpec wanted = *desired;
    if (wanted.callback != nullptr) {
        std::lock_guard<std::mutex> lock(gCallbacksMutex);
        gCallbacks[wanted.userdata] = {wanted.callback, wanted.userdata};
        wanted.callback = &WatchingCallback;
    }
    return real(device, iscapture, &wanted, obtained, allowed_changes);
}

namespace {

// The device's sink, with the moment the first samples reached it after Arm noted.
class QueueWatch final : public platform::AudioSink {
public:
    explicit QueueWatch(platform::AudioSink& inner) : inner_(inner) {}
    bool Open(int sampleRate) override { return inner_.Open(sampleRate); }
    void Queue(const std::int16_t* samples, std::size_t count) override {
        if (armed_.exchange(false)) queuedAt_ = Clock::now();
        inner_.Queue(samples, count);
    }
    std::size_t Pending() const override { return inner_.Pending(); }
    std::uint64_t Played() const override { return inner_.Played(); }
    void SetPaused(bool paused) override { inner_.SetPaused(paused); }
    bool IsPaused() const override { return inner_.IsPaused(); }
    void Clear() override { inner_.Clear(); }
    bool SetPlayedMark(const void* owner, std::uint64_t sample, std::function<void()> reached) override {
        return inner_.SetPlayedMark(owner, sample, std::move(reached));
    }
    bool PassTime(std::uint32_t ms) override { return inner_.PassTime(ms); }
    void Prepare() override { inner_.Prepare(); }

    void Arm() { armed_ = true; }
    Clock::time_point QueuedAt() const { return queuedAt_; }

private:
    platform::AudioSink& inner_;
    std::atomic<bool> armed_{false};
    Clock::time_point queuedAt_{};
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_FirstSoundAfterStart(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("quillo-first-sound-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path book = folder / "russian.txt";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SetProgramPathOverride(platform::FromNativePath((folder / "quillo").string()));
    double menuGoneMs = 0;
    double againMs = 0;
    double queuedMs = 0;
    int menuFirst = 0;
    int runs = 0;
    for (auto _ : state) {
        fs::copy_file(std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt", book,
                      fs::copy_options::overwrite_existing);
        fs::remove(folder / "russian.txt.trc");
        std::ofstream(folder / "quillo.cfg", std::ios::binary | std::ios::trunc)
            << "File=" << book.string() << "\r\nUseTTS=1\r\nVoice=Russian\r\n";
        platform::SdlDeviceResult opened = platform::OpenSdlDevice();
        if (!opened.device) {
            state.SkipWithError(opened.error.c_str());
            break;
        }
        PresentWatch device(*opened.device);
        platform::WindowSystem system(device, resources::Catalog());
        QueueWatch sink(opened.device->Audio());
        bool ok = false;
        std::thread waiter;
        ReaderWindow* reader = nullptr;
        const auto command = [&reader](int id) {
            reader->PostMessage(platform::kMsgCommand, platform::MakeCommandParam(id));
        };
        RunReaderWindow([&](ReaderWindow& shown) {
            reader = &shown;
            shown.SetSpeechProvider(platform::MakeEspeakSpeechProvider(sink));
            system.Automation().PostStep([&] {
                if (!reader->Engine()) {
                    command(platform::kIdCancel);
                    return;
                }
                // The menu opens and is shown first, as the right soft key shows it.
                platform::MenuBar* bar = system.Shell().MenuBarOf(*reader);
                if (bar == nullptr || !bar->OpenDropDown()) {
                    command(platform::kIdCancel);
                    return;
                }
              system.Automation().PostStep([&] {
                ArmHeard();
                sink.Arm();
                device.ArmMenuGone(system);
                const Clock::time_point chosen = Clock::now();
                system.Automation().ChooseMenuPath({u"Speech", u"Speak"});
                // The reader's loop runs the command and the speech; the sound is waited for here.
                waiter = std::thread([&, chosen] {
                    Clock::time_point heard;
                    ok = WaitHeard(heard);
                    if (!ok) {
                        system.Automation().PostStep([&] { command(platform::kIdCancel); });
                        return;
                    }
                    state.SetIterationTime(std::chrono::duration<double>(heard - chosen).count());
                    const Clock::time_point gone = device.MenuGone();
                    menuGoneMs += Ms(gone - chosen);
                    queuedMs += Ms(sink.QueuedAt() - chosen);
                    menuFirst += gone != Clock::time_point{} && gone <= heard ? 1 : 0;
                    Clock::time_point again;
                    std::atomic<bool> sent{false};
                    system.Automation().PostStep([&] {
                        reader->Send(platform::kMsgCommand, platform::MakeCommandParam(resources::kCmdStop));
                        ArmHeard();
                        again = Clock::now();
                        command(resources::kCmdSpeak);
                        sent = true;
                    });
                    while (!sent) std::this_thread::sleep_for(std::chrono::microseconds(100));
                    if (WaitHeard(heard)) againMs += Ms(heard - again);
                    ++runs;
                    system.Automation().PostStep([&] {
                        reader->Send(platform::kMsgCommand, platform::MakeCommandParam(resources::kCmdStop));
                        command(platform::kIdCancel);
                    });
                });
              });
            });
        });
        if (waiter.joinable()) waiter.join();
        if (!ok) {
            state.SkipWithError("no audible sample within ten seconds");
            break;
        }
    }
    if (runs > 0) {
        state.counters["menu_gone_ms"] = menuGoneMs / runs;
        state.counters["menu_first"] = static_cast<double>(menuFirst) / runs;
        state.counters["again_ms"] = againMs / runs;
        state.counters["queued_ms"] = queuedMs / runs;
    }
    platform::SetProgramPathOverride(u"");
    fs::remove_all(folder);
}
BENCHMARK(BM_FirstSoundAfterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
