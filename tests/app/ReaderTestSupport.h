// The reader window under test: a private program folder (its quillo.cfg is the configuration),
// copies of the sample books in it, a headless device with the reader's resources, and a script
// of steps that the device's idle hook runs one at a time whenever the reader waits for input,
// also inside its dialogs and message boxes. When the steps run out the reader gets close
// requests until it ends, so its exit sequence always runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ReaderApp.h"
#include "app/ReaderWindow.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"
#include "speech/SpeechEngine.h"
#include "tests/app/TestFiles.h"

namespace quillo::testing {

using platform::HeadlessDevice;
using platform::WindowSystem;

// An engine that speaks nothing and counts what the reader asks of it.
class CountingSpeechEngine final : public SpeechEngine {
public:
    struct Counts {
        int stops = 0;
        int speaks = 0;
        bool speaking = false;
    };
    explicit CountingSpeechEngine(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}

    int IsSpeaking(std::int32_t& speaking) override {
        speaking = counts_->speaking ? 1 : 0;
        return kSpeechOk;
    }
    int ResumeSpeaking() override { return kSpeechOk; }
    int PauseSpeaking() override { return kSpeechOk; }
    int NextEvent(SpeechEvent*, std::uint32_t, std::uint32_t& fetched) override {
        fetched = 0;
        return kSpeechFalse;
    }
    int WaitUntilDone(std::int32_t) override { return kSpeechOk; }
    int IsPaused(std::int32_t& paused) override {
        paused = 0;
        return kSpeechOk;
    }
    int SetVoice(const char*) override { return kSpeechOk; }
    int SetEventInterest(std::uint32_t) override { return kSpeechOk; }
    int StopSpeaking() override {
        ++counts_->stops;
        counts_->speaking = false;
        return kSpeechOk;
    }
    int SetNotify(std::function<void()>) override { return kSpeechOk; }
    int SpeakText(const char*, std::uint32_t) override {
        ++counts_->speaks;
        return kSpeechOk;
    }
    int SetRate(std::int32_t) override { return kSpeechOk; }
    int SetPitch(std::int32_t) override { return kSpeechOk; }
    int SetVolume(std::int32_t) override { return kSpeechOk; }

private:
    std::shared_ptr<Counts> counts_;
};

// The sample books of the project, by file name.
inline std::string SamplePath(const std::string& name) { return std::string(QUILLO_SOURCE_DIR) + "/samples/" + name; }

class ReaderTest : public ::testing::Test {
protected:
    using Step = std::function<void()>;

    void TearDown() override { platform::SetProgramPathOverride(u""); }

    std::string HomeFile(const std::string& name) const { return home_.Native(name); }
    std::u16string HomePath(const std::string& name) const { return home_.Path(name); }

    // Writes the configuration, one entry per line.
    void WriteConfig(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        WriteBytes(HomeFile("quillo.cfg"), text);
    }
    std::string ConfigText() const { return ReadBytes(HomeFile("quillo.cfg")); }

    // A copy of a sample book in the program folder (so that its state file lands there too);
    // gives its native path.
    std::string CopySample(const std::string& name, const std::string& as = {}) {
        const std::string target = HomeFile(as.empty() ? name : as);
        std::filesystem::copy_file(SamplePath(name), target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    // A book of the given bytes in the program folder.
    std::string WriteBook(const std::string& name, const std::string& bytes) {
        WriteBytes(HomeFile(name), bytes);
        return HomeFile(name);
    }

    // Runs the reader until it ends; gives its exit code. `prepare` sees the window before it
    // runs (after the window system exists).
    int Run(std::vector<Step> steps, const std::function<void(ReaderWindow&)>& prepare = {}) {
        platform::SetProgramPathOverride(HomePath("quillo"));
        steps_ = std::move(steps);
        next_ = 0;
        closes_ = 0;
        WindowSystem system(device_, resources::Catalog());
        system_ = &system;
        device_.SetIdleHook([this] { Idle(); });
        const int result = RunReaderWindow([&](ReaderWindow& window) {
            window_ = &window;
            if (prepare) prepare(window);
        });
        device_.SetIdleHook({});
        EXPECT_EQ(next_, steps_.size()) << "the reader ended before every step ran";
        window_ = nullptr;
        system_ = nullptr;
        return result;
    }

    ReaderWindow& Window() { return *window_; }
    // The close requests the last Run sent once its steps had run out: 0 when the reader ended
    // by itself.
    int ClosesSent() const { return closes_; }
    WindowSystem& System() { return *system_; }
    std::string Dump() { return platform::FormatScreenModel(system_->Automation().Describe()); }

    // Steps that do one thing each.
    Step Press(int key) {
        return [this, key] { device_.PushKey(key); };
    }
    Step Menu(std::vector<std::u16string> path) {
        return [this, path] { EXPECT_TRUE(system_->Automation().ChooseMenuPath(path)); };
    }
    // Posts the command, as a menu choice or a soft key does, so a dialog it opens runs in the
    // reader's own loop and later steps can see and close it.
    Step Command(int id) {
        return [this, id] { window_->PostMessage(platform::kMsgCommand, platform::MakeCommandParam(id)); };
    }

    std::shared_ptr<CountingSpeechEngine::Counts> AttachCountingEngine(ReaderWindow& window) {
        auto counts = std::make_shared<CountingSpeechEngine::Counts>();
        window.AttachSpeechEngine(std::make_unique<CountingSpeechEngine>(counts));
        return counts;
    }

    TempFolder home_;
    HeadlessDevice device_;

private:
    void Idle() {
        if (next_ < steps_.size()) {
            Step step = steps_[next_++];
            step();
            return;
        }
        device_.PushClose();
        if (++closes_ > 50) {
            ADD_FAILURE() << "the reader does not close";
            std::_Exit(3);
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int closes_ = 0;
    ReaderWindow* window_ = nullptr;
    WindowSystem* system_ = nullptr;
};

}  // namespace quillo::testing
