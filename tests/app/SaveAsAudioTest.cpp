// Speech > "Save as audio..." in the window: the dialog proposes the book's name with ".opus",
// exports the open book in the background while the reader pages on, shows its progress and its
// end, and Cancel stops it with nothing left on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/sound/SoundFileReader.h"
#include "platform/synthesis/ExportProcess.h"
#include "platform/system/NativePath.h"
#include "platform/ui/Dialog.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
namespace fs = std::filesystem;
using platform::kKeySoftLeft;

class SaveAsAudio : public ReaderTest {
protected:
    void SetUp() override {
        platform::SetSpeakProgramOverride(QUILLO_SPEAK_PROGRAM);
        ::setenv("XDG_CONFIG_HOME", config_.Native("config").c_str(), 1);
        // The sound libraries that quillo-speak loads keep their runtime folder in the test's
        // folder, not in a folder of /tmp that nobody removes.
        fs::create_directory(config_.Root() / "run");
        fs::permissions(config_.Root() / "run", fs::perms::owner_all);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        savedRuntime_ = runtime ? std::optional<std::string>(runtime) : std::nullopt;
        ::setenv("XDG_RUNTIME_DIR", config_.Native("run").c_str(), 1);
    }
    void TearDown() override {
        if (savedRuntime_) {
            ::setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        platform::SetSpeakProgramOverride("");
        ReaderTest::TearDown();
    }
    void OpenBook(const std::string& bytes) {
        book_ = WriteBook("story.txt", bytes);
        WriteConfig({"File=" + book_, "MRU=" + book_ + ";", "CodePage=Win"});
    }
    // The dialog's controls as the screen model tells them.
    std::string ControlLine(int id) {
        const std::string dump = Dump();
        const std::size_t at = dump.find("control id=" + std::to_string(id) + " ");
        return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
    }
    // Steps that let real time pass for the export while the device's clock moves its timers on,
    // until the condition holds (or about a minute has gone).
    void WaitUntil(std::vector<Step>& steps, std::function<bool()> condition) {
        auto done = std::make_shared<bool>(false);
        for (int i = 0; i < 1200; ++i) {
            steps.push_back([this, condition, done] {
                if (*done) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                device_.AdvanceClock(300);
                *done = condition();
            });
        }
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(home_.Root())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string book_;
    TempFolder config_;
    std::optional<std::string> savedRuntime_;
};

TEST_F(SaveAsAudio, ExportsTheOpenBookWhileTheReaderPagesOn) {
    OpenBook(ReadBytes(SamplePath("russian-cp1251.txt")));
    const std::string wav = HomeFile("story.wav");
    std::vector<Step> steps;
    steps.push_back(Menu({u"Speech", u"Save as audio..."}));
    steps.push_back([&] {
        EXPECT_EQ(System().Input().ActiveWindow()->Text(), u"Save as audio");
        EXPECT_NE(ControlLine(r::kSaveAudioOutput).find("text=\"" + HomeFile("story.opus") + "\""), std::string::npos)
            << ControlLine(r::kSaveAudioOutput);
    });
    // WAV is quicker to make than Opus: the extension chooses the format.
    steps.push_back([&] {
        static_cast<platform::Dialog*>(System().Input().ActiveWindow())->SetCellText(r::kSaveAudioOutput, platform::FromNativePath(wav));
    });
    steps.push_back(Press(kKeySoftLeft));  // Ok: the export starts
    steps.push_back([&] { EXPECT_NE(ControlLine(r::kSaveAudioStatus).find("Speaking"), std::string::npos) << Dump(); });
    steps.push_back(Press(kKeySoftLeft));  // Ok again: the dialog goes, the export goes on
    std::int32_t firstPage = -1;
    steps.push_back([&] {
        EXPECT_EQ(System().Input().ActiveWindow()->Text(), u"story.txt") << "the reader is back";
        firstPage = Window().View().page.pageStart;
    });
    steps.push_back(Menu({u"Navigation", u"Next page"}));
    steps.push_back([&] { EXPECT_GT(Window().View().page.pageStart, firstPage) << "the reader pages while it exports"; });
    steps.push_back(Menu({u"Speech", u"Save as audio..."}));
    WaitUntil(steps, [&] { return ControlLine(r::kSaveAudioStatus).find("Saved") != std::string::npos; });
    steps.push_back([&] { EXPECT_NE(ControlLine(r::kSaveAudioStatus).find("Saved"), std::string::npos) << Dump(); });
    steps.push_back(Press(kKeySoftLeft));  // Ok: closes
    steps.push_back(Menu({u"Exit"}));
    Run(steps);
    const auto sound = platform::DecodeSoundFile(wav);
    ASSERT_TRUE(sound) << "no " << wav;
    EXPECT_GT(sound->samples.size(), 22050u * 60) << "minutes of speech";
    EXPECT_EQ(sound->tags.title, "story");
}

TEST_F(SaveAsAudio, CancelStopsTheExportAndLeavesNoFile) {
    std::string long_;
    for (int i = 0; i < 20; ++i) long_ += ReadBytes(SamplePath("russian-cp1251.txt"));
    OpenBook(long_);
    const auto before = Names();
    std::vector<Step> steps;
    steps.push_back(Menu({u"Speech", u"Save as audio..."}));
    steps.push_back(Press(kKeySoftLeft));  // Ok: the export starts, to story.opus
    // Until it has begun to write.
    WaitUntil(steps, [&] {
        for (const std::string& name : Names()) {
            if (name.ends_with(".part")) return true;
        }
        return false;
    });
    steps.push_back([&] {
        bool writing = false;
        for (const std::string& name : Names()) writing = writing || name.ends_with(".part");
        EXPECT_TRUE(writing) << "the export never began to write: " << ControlLine(r::kSaveAudioStatus);
    });
    steps.push_back(Menu({u"Cancel"}));
    steps.push_back([&] {
        EXPECT_EQ(System().Input().ActiveWindow()->Text(), u"story.txt") << "the dialog closed";
        std::vector<std::string> now = Names();
        std::erase(now, std::string("story.txt.trc"));
        EXPECT_EQ(now, before) << "the partial file is gone";
    });
    steps.push_back(Menu({u"Exit"}));
    Run(steps);
}

}  // namespace
}  // namespace quillo::testing
