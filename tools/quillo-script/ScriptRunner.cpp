#include "tools/quillo-script/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/WindowSystem.h"
#include "platform/synthesis/EspeakProvider.h"
#include "platform/tts/WavRecordingSink.h"
#include "speech/SpeechEngine.h"

namespace quillo::script {

namespace {

// How far wait-speech moves the clock per round, and how long it waits at most: a whole book
// read aloud takes hours.
constexpr std::uint64_t kSpeechRoundMs = 20;
constexpr std::uint64_t kSpeechLimitMs = 48ull * 60 * 60 * 1000;
// A reader that does not end after this many close requests will not end at all.
constexpr int kCloseLimit = 100;

bool IsDeviceSetting(const Step& step) { return step.kind == StepKind::kTime || step.kind == StepKind::kBattery; }

class Runner {
public:
    Runner(const std::vector<Step>& steps, std::ostream& out, std::ostream& err)
        : steps_(steps), out_(out), err_(err) {}

    // The time and battery steps at the top of the script set the device up before the reader
    // starts, so that the start-up already sees them (the first clock tick is armed then).
    void SetUp(platform::HeadlessDevice& device) {
        while (next_ < steps_.size() && IsDeviceSetting(steps_[next_])) Apply(device, steps_[next_++]);
    }

    void Attach(ReaderWindow& window, platform::HeadlessDevice& device) {
        window_ = &window;
        device_ = &device;
        device.SetIdleHook([this] { Idle(); });
    }

    bool Failed() const { return failed_; }
    // Steps the reader ended before.
    std::size_t Unrun() const { return failed_ ? 0 : steps_.size() - std::min(next_, steps_.size()); }
    int UnrunLine() const { return next_ < steps_.size() ? steps_[next_].line : 0; }

private:
    void Idle() {
        if (next_ >= steps_.size() || failed_) {
            device_->PushClose();
            if (++closes_ > kCloseLimit) {
                err_ << "quillo-script: the reader does not close\n";
                err_.flush();
                std::_Exit(kStepFailedExitCode);
            }
            return;
        }
        if (Run(steps_[next_])) {
            ++next_;
            progress_ = 0;
        }
    }

    void Apply(platform::HeadlessDevice& device, const Step& step) {
        if (step.kind == StepKind::kBattery) {
            device.SetBatteryPercent(step.battery);
            return;
        }
        platform::LocalTime now = device.Now();
        now.hour = step.hour;
        now.minute = step.minute;
        now.second = step.second;
        now.millisecond = 0;
        device.SetLocalTime(now);
    }

    void Fail(const Step& step, const std::string& why) {
        err_ << "quillo-script: line " << step.line << ": " << why << "\n";
        failed_ = true;
    }

    // Runs (a round of) the step; true when the step is done.
    bool Run(const Step& step) {
        platform::WindowSystem* system = platform::WindowSystem::Current();
        switch (step.kind) {
            case StepKind::kPress: device_->PushKey(step.key); return true;
            case StepKind::kTap: device_->PushTap(step.x, step.y); return true;
            case StepKind::kType: device_->PushText(step.text); return true;
            case StepKind::kDrop: {
                platform::InputEvent drop;
                drop.kind = platform::InputKind::kDrop;
                drop.text = step.text;
                device_->PushEvent(std::move(drop));
                return true;
            }
            case StepKind::kMenu:
                if (!system || !system->Automation().ChooseMenuPath(step.path)) Fail(step, "no menu item has this path");
                return true;
            case StepKind::kClock: return AdvanceClock(step, system);
            case StepKind::kTime:
            case StepKind::kBattery: Apply(*device_, step); return true;
            case StepKind::kWaitSpeech: return WaitForSpeech(step);
            case StepKind::kShot:
                if (!device_->WriteScreenPng(step.file)) Fail(step, "cannot write " + step.file);
                return true;
            case StepKind::kDump:
                if (system) out_ << platform::FormatScreenModel(system->Automation().Describe());
                out_.flush();
                return true;
        }
        return true;
    }

    // The clock moves on from timer to timer, so that every tick due on the way is delivered, as
    // it would be while the time passed. While the reader speaks it moves in rounds of
    // kSpeechRoundMs, so that the page turns come as the words are heard, and it waits for the
    // synthesizer whenever it has not made the audio yet: on a device with a sound card
    // synthesis runs far ahead of playback, and the headless clock must not outrun it.
    bool AdvanceClock(const Step& step, platform::WindowSystem* system) {
        const std::uint64_t left = step.milliseconds - progress_;
        if (left == 0) return true;
        std::uint64_t advance = left;
        if (ReaderSpeaks()) {
            if (WaitingForSynthesis(step)) return false;
            advance = std::min(advance, kSpeechRoundMs);
        }
        if (system) {
            if (const std::optional<std::uint64_t> delay = system->Loop().NextTimerDelay()) {
                // A timer due now ticks first; the loop delivers it before the next round.
                if (*delay == 0) return false;
                advance = std::min(advance, *delay);
            }
        }
        device_->AdvanceClock(advance);
        progress_ += advance;
        return progress_ >= step.milliseconds;
    }

    // Speech is idle when the reader's engine (or the one of a dialog's test, which waits by
    // itself) has nothing left to say, twice in a row: between two chunks the engine is idle for
    // a moment, until the reader's handler of its notification hands over the next chunk, and
    // that notification is delivered before the next round.
    bool WaitForSpeech(const Step& step) {
        if (!ReaderSpeaks()) {
            synthesisWaitStart_.reset();
            if (++idleRounds_ < 2) return false;
            idleRounds_ = 0;
            return true;
        }
        idleRounds_ = 0;
        if (progress_ >= kSpeechLimitMs) {
            Fail(step, "speech did not end within 48 hours");
            return true;
        }
        // The clock moves only over audio, so the virtual time of a run is the time its speech
        // takes.
        if (WaitingForSynthesis(step)) return false;
        device_->AdvanceClock(kSpeechRoundMs);
        progress_ += kSpeechRoundMs;
        return false;
    }

    // The book's voice or the interface's.
    bool ReaderSpeaks() const {
        if (!window_) return false;
        const auto speaks = [](SpeechEngine* engine) {
            std::int32_t speaking = 0;
            return engine && engine->IsSpeaking(speaking) >= 0 && speaking == 1;
        };
        return speaks(window_->Engine()) || speaks(window_->InterfaceEngine());
    }

    // True while speech has no audio ready yet (a round of the step is then spent waiting a
    // little in real time); fails the step when the synthesizer gives nothing for ten seconds.
    bool WaitingForSynthesis(const Step& step) {
        using Clock = std::chrono::steady_clock;
        if (device_->NullAudio().Pending() > 0) {
            synthesisWaitStart_.reset();
            return false;
        }
        const Clock::time_point now = Clock::now();
        if (!synthesisWaitStart_) synthesisWaitStart_ = now;
        if (now - *synthesisWaitStart_ > std::chrono::seconds(10)) {
            Fail(step, "speech gave no audio for ten seconds");
            synthesisWaitStart_.reset();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return true;
    }

    const std::vector<Step>& steps_;
    std::ostream& out_;
    std::ostream& err_;
    ReaderWindow* window_ = nullptr;
    platform::HeadlessDevice* device_ = nullptr;
    std::size_t next_ = 0;
    std::uint64_t progress_ = 0;  // of a step that takes rounds: milliseconds done
    int closes_ = 0;
    int idleRounds_ = 0;
    std::optional<std::chrono::steady_clock::time_point> synthesisWaitStart_;
    bool failed_ = false;
};

}  // namespace

int RunScript(const std::string& home, const std::vector<Step>& steps, std::ostream& out, std::ostream& err,
              const RunOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(home, error);
    const std::filesystem::path folder = std::filesystem::absolute(home, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        err << "quillo-script: cannot make the home folder " << home << "\n";
        return kNoHomeExitCode;
    }
    platform::SetProgramPathOverride(platform::FromNativePath((folder / "quillo").lexically_normal().string()));

    Runner runner(steps, out, err);
    platform::HeadlessDevice* headless = nullptr;
    ReaderProgram program;
    program.programName = "quillo-script";
    program.lockFolder = folder.string();
    program.openDevice = [&](int&) -> std::unique_ptr<platform::Device> {
        platform::DeviceProfile profile;
        if (options.screen) {
            profile.width = options.screen->width;
            profile.height = options.screen->height;
        }
        auto device = std::make_unique<platform::HeadlessDevice>(profile);
        device->SetScreenFixed(options.screen.has_value());
        headless = device.get();
        runner.SetUp(*device);
        return device;
    };
    // With a WAV file asked for, every engine the reader makes (its own and a voice test's)
    // plays through a recorder in front of the device's sink. The recorder outlives the reader.
    std::unique_ptr<platform::WavRecordingSink> recorder;
    program.prepare = [&](ReaderWindow& window, platform::Device&) {
        if (!options.wavPath.empty()) {
            recorder = std::make_unique<platform::WavRecordingSink>(headless->Audio(), options.wavPath);
            window.SetSpeechProvider(platform::MakeEspeakSpeechProvider(*recorder));
        }
        runner.Attach(window, *headless);
    };
    const int result = RunReaderProgram(program);
    if (recorder && !recorder->Finish()) {
        err << "quillo-script: cannot write " << options.wavPath << "\n";
        return kStepFailedExitCode;
    }
    platform::SetProgramPathOverride(u"");
    if (!headless) {
        if (result == kExitAlreadyRunning) err << "quillo-script: another reader runs with the home folder " << home << "\n";
        return result;
    }
    if (runner.Failed()) return kStepFailedExitCode;
    if (const std::size_t unrun = runner.Unrun(); unrun > 0) {
        err << "quillo-script: the reader ended before line " << runner.UnrunLine() << "; " << unrun
            << " step(s) did not run\n";
    }
    return result;
}

}  // namespace quillo::script
