// The quillo program as a user starts it: without a display it says so and names quillo-script;
// a second start while one runs leaves at once, quietly, with 0, handing over the book it was
// given as a full path; --help and --version answer, and a mistake in the command line gives the
// usage line and exit code 2.
#include <gtest/gtest.h>


#include "platform/system/InstanceChannel.h"
#include "platform/system/NativePath.h"
#include "platform/system/SingleInstance.h"
#include "support/Version.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/RunProgram.h"

namespace quillo::testing {
namespace {

class QuilloProgram : public ::testing::Test {
protected:
    // No display of any kind, and a runtime folder of the test's own for the instance lock.
    std::string Environment() const {
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" +
               ShellQuote(runtime_.Root().string());
    }
    TempFolder runtime_;
};

TEST_F(QuilloProgram, WithoutADisplayItSaysSoAndNamesTheHeadlessTool) {
    const ProcessResult run = RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, {"some-book.txt"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("quillo-script"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(QuilloProgram, ASecondInstanceLeavesQuietlyWithZero) {
    platform::SingleInstanceLock first(platform::kInstanceName, runtime_.Root().string());
    ASSERT_EQ(first.Status(), platform::InstanceStatus::kFirst);
    const ProcessResult run = RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
}

TEST_F(QuilloProgram, ASecondStartHandsItsBookOverAsAFullPath) {
    platform::SingleInstanceLock first(platform::kInstanceName, runtime_.Root().string());
    ASSERT_EQ(first.Status(), platform::InstanceStatus::kFirst);
    platform::InstanceChannelListener channel(platform::kInstanceName, runtime_.Root().string());
    channel.Start([] {});
    std::filesystem::create_directories(runtime_.Root() / "books");
    // A name that is not UTF-8 goes across by its bytes.
    const struct {
        const char* given;
        const char* meant;
    } cases[] = {{"books/./war.txt", "books/war.txt"}, {"books/n\xFF.txt", "books/n\xFF.txt"}};
    for (const auto& c : cases) {
        const ProcessResult run = RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, {c.given});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // The answer came before the program ended; the path is the one the user meant, in full.
        const std::optional<std::u16string> taken = channel.TakeLatest();
        ASSERT_TRUE(taken.has_value()) << c.given;
        EXPECT_EQ(platform::ToNativePath(*taken), (runtime_.Root() / c.meant).string());
    }
}

TEST_F(QuilloProgram, HelpAndVersionAnswerOnStandardOutput) {
    const ProcessResult help = RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: quillo [BOOK]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, {"-h"}).out, help.out);
    const ProcessResult version = RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("quillo ") + kVersion + "\n");
}

TEST_F(QuilloProgram, AMistakeInTheCommandLineGivesTheUsageLineAndTwo) {
    const std::vector<std::vector<std::string>> mistakes = {{"--frobnicate"}, {"a.txt", "b.txt"}, {""}, {"-"}};
    for (const auto& args : mistakes) {
        const ProcessResult run = RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, args);
        EXPECT_EQ(run.status, 2) << args.front();
        EXPECT_EQ(run.err, "Usage: quillo [BOOK]\nTry 'quillo --help'.\n") << args.front();
        EXPECT_EQ(run.out, "");
    }
    // After "--" a name that starts with a dash is a book (here: none runs, and there is no display).
    EXPECT_EQ(RunProgram(runtime_.Root(), Environment(), QUILLO_PROGRAM, {"--", "-odd.txt"}).status, 3);
}

}  // namespace
}  // namespace quillo::testing
