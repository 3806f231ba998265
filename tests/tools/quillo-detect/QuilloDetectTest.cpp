// Runs the quillo-detect program as a user would and checks its output, messages and status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/testing/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using quillo::testing::ProcessResult;
using quillo::testing::RunProgram;

// Gives each test an empty folder, named by process id and test name, and runs the program inside
// it. Files made with Write can therefore be passed either by the full path it returns or by their
// bare name.
class QuilloDetectTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quillo-detect-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path p = dir_ / name;
        // The stream is a temporary destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before the program is started on it.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    // Runs the program in the test's folder, so that relative names refer to its files.
    ProcessResult Run(const std::vector<std::string>& args) const {
        return RunProgram(dir_, "", QUILLO_DETECT_PROGRAM, args);
    }

    fs::path dir_;
};

// The program runs in dir_, so the fixtures folder has to be a path that can be resolved from
// there.
std::string Fixture(const std::string& name) { return std::string(QUILLO_FIXTURES_DIR) + "/text/" + name; }

TEST_F(QuilloDetectTest, NamesTheCodePageOfRealRussianText) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"russian.cp1251.txt", "Win"},  {"russian.cp866.txt", "DOS"}, {"russian.koi8r.txt", "KOI8R"},
        {"russian.iso88595.txt", "ISO"}, {"russian.utf8.txt", "UTF8"},
    };
    // All five files go into one run, so the comparison also fixes the order: one line per file,
    // in the order of the arguments.
    std::vector<std::string> args;
    std::string expected;
    for (const auto& c : cases) {
        args.push_back(Fixture(c.file));
        expected += std::string(c.name) + "\t" + Fixture(c.file) + "\n";
    }
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST_F(QuilloDetectTest, UndecidedEmptyAndPlainFiles) {
    // This single byte is a Russian letter in both cp1251 and cp866, so the two draw. An undecided
    // file is still an answer on standard output and leaves the status at 0.
    const std::string unknown = Write("unknown.txt", "\xA8");
    const std::string empty = Write("empty.txt", "");
    const std::string ascii = Write("ascii.txt", "Hello, world.\n");
    const ProcessResult r = Run({unknown, empty, ascii});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "UnknownCodePage\t" + unknown + "\nWin\t" + empty + "\nWin\t" + ascii + "\n");
}

TEST_F(QuilloDetectTest, OnlyTheFirst1000BytesCount) {
    // The six bytes after the filler are three Russian letters in UTF-8 and start at offset 1000,
    // the first one outside the sample. What remains is plain ASCII, which reads as Win.
    const std::string late = Write("late.txt", std::string(1000, 'x') + "\xD0\x9F\xD1\x80\xD0\xB8");
    const ProcessResult r = Run({late});
    EXPECT_EQ(r.out, "Win\t" + late + "\n");
}

TEST_F(QuilloDetectTest, UnreadableFilesAreReportedAndTheOthersStillDone) {
    const std::string good = Fixture("russian.koi8r.txt");
    const std::string missing = (dir_ / "missing.txt").string();
    const std::string folder = dir_.string();
    // A name that is not UTF-8 is read by its own bytes, and printed as it was given.
    const std::string oddName = (dir_ / "odd\xFFname.txt").string();
    std::filesystem::copy_file(good, oddName);
    const ProcessResult r = Run({missing, good, folder, oddName});
    // One failed file is enough for status 1, even though the readable ones were processed and
    // printed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "KOI8R\t" + good + "\nKOI8R\t" + oddName + "\n");
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    // The colon matters: the path of the missing file begins with the folder's path, so searching
    // for the folder alone would also match the message about that file.
    EXPECT_NE(r.err.find(folder + ":"), std::string::npos) << r.err;
    // One line per failed file.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2);
}

TEST_F(QuilloDetectTest, LineFeedsTabsAndBackslashesInNamesAreEscaped) {
    Write("a\tb\nc\\d.txt", "plain");
    const ProcessResult r = Run({"a\tb\nc\\d.txt", "missing\n.txt"});
    EXPECT_EQ(r.status, 1);
    // The tab after "Win" stays the only real tab in the line and the line feed at its end the
    // only real one, so the output can still be split by both. Backslashes are doubled to keep a
    // literal "\t" in a name distinct from an escaped tab.
    EXPECT_EQ(r.out, "Win\ta\\tb\\nc\\\\d.txt\n");
    // The message about a missing file is one line too.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("missing\\n.txt"), std::string::npos) << r.err;
}

TEST_F(QuilloDetectTest, AFifoIsRefusedAtOnce) {
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    const ProcessResult r = Run({"pipe"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("pipe: cannot open"), std::string::npos) << r.err;
}

TEST_F(QuilloDetectTest, HelpUsageAndOptions) {
    const ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("NAME<TAB>PATH"), std::string::npos);
    EXPECT_NE(help.out.find("UTF8"), std::string::npos);
    EXPECT_NE(help.out.find("standard error"), std::string::npos);

    const ProcessResult none = Run({});
    // A wrong command line gives status 2, which callers can tell from the 1 of a file that could
    // not be read.
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("Usage"), std::string::npos);

    EXPECT_EQ(Run({"--frobnicate"}).status, 2);

    Write("-dashed.txt", "plain");
    // The file exists, yet its leading dash makes it an unknown option; only after "--" is the
    // same name taken as a file.
    EXPECT_EQ(Run({"-dashed.txt"}).status, 2);
    const ProcessResult r = Run({"--", "-dashed.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Win\t-dashed.txt\n");
}

}  // namespace
