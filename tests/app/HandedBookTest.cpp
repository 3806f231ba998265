// A book named to the program: opened after start-up has restored the last one, reported when it
// cannot be opened, and handed by a second start to the reader that runs, which opens it when its
// own window is in front and comes to the front.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/AboutDialog.h"
#include "platform/system/InstanceChannel.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

class HandedBook : public ReaderTest {
protected:
    // Runs the whole program on a headless device with the steps, as RunReaderProgram runs it.
    int RunProgram(const std::u16string& bookPath, std::vector<Step> steps) {
        platform::SetProgramPathOverride(HomePath("quillo"));
        std::size_t next = 0;
        int closes = 0;
        ReaderProgram program;
        program.lockFolder = home_.Root().string();
        program.bookPath = bookPath;
        program.openDevice = [&](int&) -> std::unique_ptr<platform::Device> {
            auto device = std::make_unique<platform::HeadlessDevice>();
            headless_ = device.get();
            device->SetIdleHook([&] {
                if (next < steps.size()) {
                    Step step = steps[next++];
                    again_ = false;
                    step();
                    if (again_) --next;
                    return;
                }
                headless_->PushClose();
                if (++closes > 50) std::_Exit(3);
            });
            return device;
        };
        program.prepare = [&](ReaderWindow& window, platform::Device&) { reader_ = &window; };
        const int result = RunReaderProgram(program);
        EXPECT_EQ(next, steps.size()) << "the reader ended before every step ran";
        reader_ = nullptr;
        return result;
    }

    // The hand-over comes from another thread: the step is taken again at the next idle moment
    // until the condition holds, for at most a few seconds of real time. It must not run the
    // reader's pending work itself: that may open a modal box, whose loop would then wait inside
    // this step for the very steps that answer it.
    Step WaitUntil(std::function<bool()> condition) {
        auto tries = std::make_shared<int>(0);
        return [this, condition, tries] {
            if (condition()) return;
            if (++*tries >= 300) {
                ADD_FAILURE() << "the condition did not come true";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            again_ = true;
        };
    }
    Step TitleIs(std::u16string title) {
        return WaitUntil([this, title] { return reader_->Text() == title; });
    }
    // The reader's window system, reached through its window.
    platform::WindowSystem& System() const { return *reader_->System(); }
    Step MessageBoxShown() {
        return WaitUntil([this] { return System().Automation().Describe().messageBox.has_value(); });
    }

    ReaderWindow* reader_ = nullptr;
    platform::HeadlessDevice* headless_ = nullptr;
    // Set by a step that wants to be taken again.
    bool again_ = false;
};

TEST_F(HandedBook, ANamedBookOpensAfterTheLastOneAndJoinsTheRecentFiles) {
    const std::string first = CopySample("english.txt");
    const std::string second = CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + first, "MRU=" + first + ";"});
    RunProgram(Wide(second), {TitleIs(u"russian-cp1251.txt"), [&] {
                                  EXPECT_EQ(reader_->View().settings.recentFiles,
                                            (std::vector<WideString>{Wide(second), Wide(first)}));
                                  EXPECT_EQ(headless_->FrontRequests(), 1);
                              }});
    // The last book was restored first: its state was saved when the named one opened.
    EXPECT_TRUE(std::filesystem::exists(first + ".trc"));
    EXPECT_NE(ConfigText().find("File=" + second), std::string::npos);
}

TEST_F(HandedBook, ANamedBookThatIsMissingShowsTheOpenError) {
    const std::string first = CopySample("english.txt");
    WriteConfig({"File=" + first, "MRU=" + first + ";"});
    RunProgram(HomePath("missing.txt"),
               {MessageBoxShown(),
                [&] {
                    const auto box = System().Automation().Describe().messageBox;
                    ASSERT_TRUE(box.has_value());
                    EXPECT_EQ(box->text, u"ERROR: can't open file!");
                    headless_->PushKey(platform::kKeyAction);
                },
                [&] {
                    EXPECT_EQ(reader_->View().settings.recentFiles, std::vector<WideString>{Wide(first)});
                    // The book restored at start-up is still open.
                    EXPECT_TRUE(HasOpenBook(reader_->View().bookState.book));
                    EXPECT_EQ(reader_->View().bookState.book.bookPath, Wide(first));
                }});
}

TEST_F(HandedBook, ASecondStartHandsItsBookToTheRunningReader) {
    const std::string first = CopySample("english.txt");
    const std::string second = CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + first, "MRU=" + first + ";"});
    RunProgram({}, {[&] {
                        EXPECT_EQ(reader_->Text(), u"english.txt");
                        EXPECT_EQ(headless_->FrontRequests(), 0);
                        // A second start with the same lock folder.
                        bool opened = false;
                        ReaderProgram again;
                        again.lockFolder = home_.Root().string();
                        again.bookPath = Wide(second);
                        again.openDevice = [&](int&) -> std::unique_ptr<platform::Device> {
                            opened = true;
                            return nullptr;
                        };
                        EXPECT_EQ(RunReaderProgram(again), kExitAlreadyRunning);
                        EXPECT_FALSE(opened);
                    },
                    TitleIs(u"russian-cp1251.txt"), [&] {
                        EXPECT_EQ(headless_->FrontRequests(), 1);
                        EXPECT_EQ(reader_->View().settings.recentFiles.front(), Wide(second));
                    }});
}

TEST_F(HandedBook, AHandedBookWaitsWhileADialogIsOpen) {
    const std::string first = CopySample("english.txt");
    const std::string second = CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + first});
    RunProgram({}, {[&] { reader_->PostMessage(platform::kMsgCommand, platform::MakeCommandParam(resources::kCmdAbout)); },
                    [&] {
                        ASSERT_NE(dynamic_cast<AboutDialog*>(System().Input().ActiveWindow()), nullptr);
                        std::thread starter([&] {
                            EXPECT_TRUE(platform::HandPathToRunningInstance(Wide(second), platform::kInstanceName,
                                                                            home_.Root().string()));
                        });
                        starter.join();
                        // Time passes with the dialog open; the book waits.
                        for (int i = 0; i < 30; ++i) {
                            System().Loop().ProcessPending();
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        }
                        EXPECT_EQ(reader_->Text(), u"english.txt");
                        headless_->PushKey(platform::kKeySoftLeft);  // the dialog's Ok
                    },
                    TitleIs(u"russian-cp1251.txt")});
}

// Entries of a folder of /proc/self: the process's open descriptors ("fd") or threads ("task").
std::size_t CountOwn(const char* what) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(std::string("/proc/self/") + what)) ++n;
    return n;
}

TEST_F(HandedBook, HandOversAreQueuedWhileAMessageBoxIsOpenAndTheLatestOpensAfterIt) {
    // The running reader shows "can't open" for a book that is gone; every later start is
    // answered at once (many more than the socket's backlog) and the last book named opens when
    // the box is answered. The books named before it do not open on the way.
    const std::string first = CopySample("english.txt");
    const std::string second = CopySample("russian-cp1251.txt");
    const std::string third = CopySample("russian-cp866.txt");
    WriteConfig({"File=" + first, "MRU=" + first + ";"});
    RunProgram(HomePath("missing.txt"),
               {MessageBoxShown(),
                [&] {
                    for (int i = 0; i < 20; ++i) {
                        ReaderProgram again;
                        again.lockFolder = home_.Root().string();
                        again.bookPath = Wide(i % 2 == 0 ? third : second);
                        again.openDevice = [](int&) -> std::unique_ptr<platform::Device> { return nullptr; };
                        ::testing::internal::CaptureStderr();
                        EXPECT_EQ(RunReaderProgram(again), kExitAlreadyRunning);
                        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "start " << i;
                    }
                    const auto box = System().Automation().Describe().messageBox;
                    ASSERT_TRUE(box.has_value());
                    EXPECT_EQ(box->text, u"ERROR: can't open file!");
                    headless_->PushKey(platform::kKeyAction);
                },
                TitleIs(u"russian-cp1251.txt"), [&] {
                    EXPECT_EQ(reader_->View().settings.recentFiles, (std::vector<WideString>{Wide(second), Wide(first)}));
                }});
}

TEST_F(HandedBook, TwoThousandHandOversBehindABoxLeaveNoThreadOrDescriptorBehind) {
    const std::string first = CopySample("english.txt");
    const std::string second = CopySample("russian-cp1251.txt");
    WriteConfig({"File=" + first, "MRU=" + first + ";"});
    std::size_t fdsBefore = 0;
    std::size_t threadsBefore = 0;
    RunProgram(HomePath("missing.txt"),
               {MessageBoxShown(),
                [&] {
                    fdsBefore = CountOwn("fd");
                    threadsBefore = CountOwn("task");
                    // Four senders at a time, as a desktop that starts many at once would.
                    std::atomic<int> queued{0};
                    std::vector<std::thread> senders;
                    for (int t = 0; t < 4; ++t) {
                        senders.emplace_back([&, t] {
                            for (int i = 0; i < 500; ++i) {
                                const std::string& book = t == 3 && i == 499 ? second : first;
                                if (platform::HandPathToRunningInstance(Wide(book), platform::kInstanceName,
                                                                        home_.Root().string())) {
                                    ++queued;
                                }
                            }
                        });
                    }
                    for (std::thread& sender : senders) sender.join();
                    EXPECT_EQ(queued, 2000);
                    // The last sender's book was queued last of all.
                    EXPECT_TRUE(platform::HandPathToRunningInstance(Wide(second), platform::kInstanceName,
                                                                    home_.Root().string()));
                },
                // The listener closes each connection right after its answer.
                WaitUntil([&] { return CountOwn("fd") == fdsBefore; }),
                [&] {
                    EXPECT_EQ(CountOwn("task"), threadsBefore);
                    ASSERT_TRUE(System().Automation().Describe().messageBox.has_value());
                    headless_->PushKey(platform::kKeyAction);
                },
                TitleIs(u"russian-cp1251.txt"), [&] {
                    EXPECT_EQ(CountOwn("task"), threadsBefore);
                    // One book was open before and one is open now.
                    EXPECT_EQ(CountOwn("fd"), fdsBefore);
                }});
}

}  // namespace
}  // namespace quillo::testing
