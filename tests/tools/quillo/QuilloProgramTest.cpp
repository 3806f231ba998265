// The quillo program as a user starts it: without a display it says so and names quillo-script;
// a second start while one runs leaves at once, quietly, with 0. Arguments are not looked at.
#include <gtest/gtest.h>

#include "platform/system/SingleInstance.h"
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

}  // namespace
}  // namespace quillo::testing
