// The command-line habits every tool shares: --help and -h on standard output with status 0,
// --version with the project's one version, a mistake in the command line answered by the usage
// line and a pointer to --help on standard error, and a failure by one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/SingleInstance.h"
#include "support/Version.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/RunProgram.h"

namespace quillo::testing {
namespace {

// One row describes one program, and every ToolConventions test runs once for each row.
struct Tool {
    const char* name;
    const char* program;
    // Compared in full with the first line on standard error after a mistake, so a changed option
    // list has to be changed here too.
    const char* usageLine;
    int usageStatus;  // quillo-script keeps 1 and 2 for the reader's own results
    // Each inner list is one command line that must be refused; the empty one is the program
    // called with no arguments.
    std::vector<std::vector<std::string>> mistakes;
    // GoogleTest finds this by argument-dependent lookup and prints the tool's name for the
    // parameter instead of its raw bytes.
    friend void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }
};

// A new tool comes under all the shared tests by adding its row here.
const Tool kTools[] = {
    {"quillo-convert", QUILLO_CONVERT_PROGRAM, "Usage: quillo-convert [--verbose] html|fb2|utf8|epub|auto INPUT [OUTPUT]", 2,
     {{}, {"--bogus"}, {"-x", "html", "in"}, {"html"}, {"pdf", "in"}, {"html", "a", "b", "c"}}},
    {"quillo-detect", QUILLO_DETECT_PROGRAM, "Usage: quillo-detect FILE...", 2, {{}, {"--bogus"}, {"-x", "a.txt"}}},
    {"quillo-speak", QUILLO_SPEAK_PROGRAM, "Usage: quillo-speak [OPTIONS] BOOK [-o OUT]", 2,
     {{}, {"--bogus"}, {"-j"}, {"--rate", "x", "book.txt"}, {"a.txt", "b.txt"}}},
    {"quillo-script", QUILLO_SCRIPT_PROGRAM, "Usage: quillo-script --home DIR [--wav FILE] [--screen WxH] [SCRIPT]", 64,
     {{}, {"--bogus"}, {"--home"}, {"a", "b"}}},
};

class ToolConventions : public ::testing::TestWithParam<Tool> {
protected:
    ProcessResult Run(const std::vector<std::string>& args) { return RunProgram(folder_.Root(), "", GetParam().program, args); }
    TempFolder folder_;
};

TEST_P(ToolConventions, HelpGoesToStandardOutput) {
    const std::string usage = std::string(GetParam().usageLine);
    for (const char* option : {"--help", "-h"}) {
        const ProcessResult run = Run({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.err, "") << option;
        // rfind with position 0 can match only at the start, so the help has to begin with the
        // usage text.
        EXPECT_EQ(run.out.rfind("Usage: " + std::string(GetParam().name), 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos) << option;
    }
}

TEST_P(ToolConventions, VersionIsTheProjectsVersion) {
    const ProcessResult run = Run({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string(GetParam().name) + " " + kVersion + "\n");
    // The number is written out on purpose beside kVersion: raising the version means changing
    // this line as well.
    EXPECT_EQ(std::string(kVersion), "0.2.0");
    EXPECT_EQ(run.err, "");
}

TEST_P(ToolConventions, AMistakeGivesTheUsageLineAndAPointerToHelp) {
    // Standard error must be exactly these two lines, with no word about which argument was wrong.
    const std::string expected =
        std::string(GetParam().usageLine) + "\nTry '" + GetParam().name + " --help'.\n";
    for (const std::vector<std::string>& args : GetParam().mistakes) {
        const ProcessResult run = Run(args);
        // An empty list has no front, so the call without arguments gets a label of its own.
        const std::string shown = args.empty() ? "(none)" : args.front();
        EXPECT_EQ(run.status, GetParam().usageStatus) << shown;
        EXPECT_EQ(run.err, expected) << shown;
        EXPECT_EQ(run.out, "") << shown;
    }
}

// GoogleTest accepts no '-' in a test name, so "quillo-convert" becomes "quilloconvert".
INSTANTIATE_TEST_SUITE_P(Tools, ToolConventions, ::testing::ValuesIn(kTools), [](const auto& info) {
    std::string name = info.param.name;
    std::erase(name, '-');
    return name;
});

// A command line that is well formed but cannot be carried out, which gives status 1 where a
// mistake gives usageStatus.
struct Failure {
    const char* program;
    std::vector<std::string> args;
    const char* message;  // the start of the one line on standard error
};

TEST(ToolFailures, GiveOneLineAndStatusOne) {
    TempFolder folder;
    // The lock's file name is taken by a folder, so the single-instance lock cannot be made.
    std::filesystem::create_directories(folder.Root() / "home" /
                                        (std::string(platform::kInstanceName) + ".lock") / "inside");
    WriteBytes(folder.Native("steps.txt"), "dump\n");
    const Failure failures[] = {
        {QUILLO_CONVERT_PROGRAM, {"html", "missing.html"}, "quillo-convert: cannot open the input file"},
        {QUILLO_DETECT_PROGRAM, {"missing.txt"}, "quillo-detect: missing.txt: cannot open"},
        {QUILLO_SPEAK_PROGRAM, {"missing.txt"}, "quillo-speak: cannot read missing.txt"},
        {QUILLO_SCRIPT_PROGRAM, {"--home", "home", "steps.txt"},
         "quillo-script: cannot make the single-instance lock in "},
    };
    for (const Failure& failure : failures) {
        const ProcessResult run = RunProgram(folder.Root(), "", failure.program, failure.args);
        EXPECT_EQ(run.status, 1) << failure.program;
        EXPECT_EQ(run.err.rfind(failure.message, 0), 0u) << run.err;
        // The first line end must also be the last character, so there is one line and no more.
        // Empty text would pass this check, as npos equals 0 - 1, but not the one above.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    const ProcessResult script = RunProgram(folder.Root(), "", QUILLO_SCRIPT_PROGRAM, {"--home", "home", "steps.txt"});
    // The home folder was given as the relative "home", yet the message has to name its full path.
    EXPECT_NE(script.err.find((folder.Root() / "home").string()), std::string::npos) << script.err;
    EXPECT_EQ(script.out, "");
}

}  // namespace
}  // namespace quillo::testing
