// quillo-speak as a user runs it: the audio it writes (the same for any number of workers, every
// format decoding back, exactly the range asked for, split and chapter files in order with their
// tags), its progress line on a terminal only, and its failures, each one line, status 1 and no
// file left behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/SoundFileReader.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/RunProgram.h"

// posix_spawn takes the environment as an argument, and the SIGTERM test hands on its own. The
// declaration stands outside the namespaces so that it names the C library's variable.
extern char** environ;

namespace quillo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(QUILLO_SOURCE_DIR) + "/samples/russian-cp1251.txt";

// The names directly inside a folder, subfolders included but not entered. They are sorted because
// a directory iterator has no fixed order, and the tests compare whole lists.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that does not decode marks the test as failed and gives an empty list, so the caller can
// go on comparing.
std::vector<std::int16_t> Samples(const std::string& path) {
    const auto sound = platform::DecodeSoundFile(path);
    EXPECT_TRUE(sound) << path;
    return sound ? sound->samples : std::vector<std::int16_t>();
}

// Every test starts with a temporary folder that holds book.txt and config. Tests that compare the
// whole folder therefore list "config" too, and any other name has to be explained by the test.
class QuilloSpeak : public ::testing::Test {
protected:
    void SetUp() override {
        // The program writes beside the book when no output is named, so it gets a copy of the
        // sample.
        WriteBytes(folder_.Native("book.txt"), ReadBytes(kSample));
        // No configuration of the machine's user reaches the tests.
        fs::create_directory(folder_.Root() / "config");
        // Nor does its runtime folder: the sound libraries loaded with the speech engine keep
        // theirs there (without one, a folder in /tmp that nobody removes).
        fs::create_directory(folder_.Root() / "config" / "run");
        // The XDG rules want a runtime folder that only its owner can use; owner_all replaces the
        // bits and leaves none for group and others.
        fs::permissions(folder_.Root() / "config" / "run", fs::perms::owner_all);
    }
    ProcessResult Speak(const std::vector<std::string>& args, const std::string& prefix = {}) {
        return RunProgram(folder_.Root(), "XDG_CONFIG_HOME=config XDG_RUNTIME_DIR=" + folder_.Native("config/run") + " " + prefix,
                          QUILLO_SPEAK_PROGRAM, args);
    }
    TempFolder folder_;
};

// The speech is made in chunks by as many workers as -j says; their number may change the time it
// takes but not a byte of the file.
TEST_F(QuilloSpeak, OneWorkerAndFourWriteTheSameFile) {
    const ProcessResult one = Speak({"-j", "1", "book.txt", "-o", "one.wav"});
    ASSERT_EQ(one.status, 0) << one.err;
    const ProcessResult four = Speak({"-j", "4", "book.txt", "-o", "four.wav"});
    ASSERT_EQ(four.status, 0) << four.err;
    EXPECT_EQ(one.err, "") << "nothing but errors when standard error is no terminal";
    const std::string a = ReadBytes(folder_.Native("one.wav"));
    // At 22050 samples of two bytes a second, four million bytes are about 90 seconds.
    EXPECT_GT(a.size(), 4'000'000u) << "minutes of speech";
    // The files are compared inside EXPECT_TRUE, so a difference does not print megabytes of
    // sound.
    EXPECT_TRUE(a == ReadBytes(folder_.Native("four.wav"))) << "the files differ";
    // The full list also shows that neither run left a working file behind.
    EXPECT_EQ(Names(folder_.Root()), (std::vector<std::string>{"book.txt", "config", "four.wav", "one.wav"}));
}

TEST_F(QuilloSpeak, DefaultsToOpusBesideTheBookTaggedWithTitleTrackAndVoice) {
    // No -o is given, so name and format are the program's choice; --to 600 keeps the run short.
    const ProcessResult run = Speak({"-j", "3", "--to", "600", "book.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto sound = platform::DecodeSoundFile(folder_.Native("book.opus"));
    ASSERT_TRUE(sound);
    // The WAV files have 22050 samples a second, but that is not a rate Opus knows; 24000 is.
    EXPECT_EQ(sound->sampleRate, 24000);
    EXPECT_GT(sound->samples.size(), 24000u * 10);
    const auto loud = std::count_if(sound->samples.begin(), sound->samples.end(), [](std::int16_t s) { return std::abs(s) > 1000; });
    // More than 24000 loud samples add up to over one second of sound that is clearly not silence.
    EXPECT_GT(loud, 24000) << "speech, not silence";
    EXPECT_EQ(sound->tags.title, "book");
    EXPECT_EQ(sound->tags.trackNumber, "1");
    EXPECT_EQ(sound->tags.artist, "Russian");
}

TEST_F(QuilloSpeak, FromAndToSpeakExactlyThatRange) {
    // The range spoken from the book sounds as that range alone does as a book of its own.
    const std::string book = ReadBytes(kSample);
    // 1700 bytes from 1500 on end just before 3200, so the part matches --from 1500 --to 3200 with
    // the end position left out.
    WriteBytes(folder_.Native("part.txt"), book.substr(1500, 1700));
    ASSERT_EQ(Speak({"-j", "2", "--from", "1500", "--to", "3200", "book.txt", "-o", "range.wav"}).status, 0);
    // The code page is named so that the result does not hang on what detection makes of the
    // shorter text.
    ASSERT_EQ(Speak({"-j", "2", "--code-page", "Win", "part.txt", "-o", "part.wav"}).status, 0);
    const std::vector<std::int16_t> range = Samples(folder_.Native("range.wav"));
    // At least 30 seconds of sound rule out that two nearly empty files are found equal.
    EXPECT_GT(range.size(), 22050u * 30);
    EXPECT_TRUE(range == Samples(folder_.Native("part.wav")));
}

TEST_F(QuilloSpeak, SplitFilesAreNumberedAndTogetherAreTheWholeBook) {
    ASSERT_EQ(Speak({"-j", "4", "book.txt", "-o", "whole.wav"}).status, 0);
    const ProcessResult split = Speak({"-j", "4", "--split", "1", "book.txt", "-o", "part.wav"});
    ASSERT_EQ(split.status, 0) << split.err;
    std::vector<std::int16_t> joined;
    int files = 0;
    // Files are counted up until a number is missing. The name built here fits one digit, part-001
    // to part-009.
    for (int n = 1; fs::exists(folder_.Root() / ("part-00" + std::to_string(n) + ".wav")); ++n) {
        const auto sound = platform::DecodeSoundFile(folder_.Native("part-00" + std::to_string(n) + ".wav"));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->tags.trackNumber, std::to_string(n));
        // Only the last file may be short, so the loop looks ahead to see whether another follows.
        const bool last = !fs::exists(folder_.Root() / ("part-00" + std::to_string(n + 1) + ".wav"));
        if (!last) {
            // A minute is 22050 * 60 = 1,323,000 samples; a file is closed at the first chunk end
            // after that, never before it.
            EXPECT_GE(sound->samples.size(), 22050u * 60) << "file " << n << " is shorter than a minute";
        }
        joined.insert(joined.end(), sound->samples.begin(), sound->samples.end());
        ++files;
    }
    EXPECT_GE(files, 3);
    // With --split the name given to -o only lends its stem and extension; no file has that name
    // itself.
    EXPECT_FALSE(fs::exists(folder_.Root() / "part.wav"));
    // Equal samples mean that nothing is lost, repeated or padded where one file ends and the next
    // begins.
    EXPECT_TRUE(joined == Samples(folder_.Native("whole.wav"))) << "the split files are not the book cut between chunks";
}

TEST_F(QuilloSpeak, ChaptersBeginFilesOfTheirOwnNamedByTheirHeadings) {
    // "Глава 1", "Глава 2" in cp1251, with a line of foreword before them.
    const std::string chapter1 = "\xC3\xEB\xE0\xE2\xE0 1";
    const std::string chapter2 = "\xC3\xEB\xE0\xE2\xE0 2";
    // The foreword stands before the first heading and gets a file of its own, so two chapters
    // make three files and "Глава 1" is in ch-002.
    const std::string text = "\xCF\xF0\xE5\xE4\xE8\xF1\xEB\xEE\xE2\xE8\xE5.\r\n\r\n" + chapter1 +
                             "\r\n\xCE\xED \xEF\xF0\xE8\xF8\xB8\xEB \xE4\xEE\xEC\xEE\xE9.\r\n\r\n" + chapter2 +
                             "\r\n\xCE\xED \xF3\xF8\xB8\xEB.\r\n";
    WriteBytes(folder_.Native("chapters.txt"), text);
    const ProcessResult run = Speak({"-j", "2", "--chapters", "--code-page", "Win", "chapters.txt", "-o", "ch.ogg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Names(folder_.Root()),
              (std::vector<std::string>{"book.txt", "ch-001.ogg", "ch-002.ogg", "ch-003.ogg", "chapters.txt", "config"}));
    const auto second = platform::DecodeSoundFile(folder_.Native("ch-002.ogg"));
    ASSERT_TRUE(second);
    // The heading is cp1251 in the book but has to be UTF-8 in the tag.
    EXPECT_EQ(second->tags.title, "Глава 1");
    EXPECT_EQ(second->tags.album, "chapters");
    EXPECT_EQ(second->tags.trackNumber, "2");
    EXPECT_GT(second->samples.size(), 22050u);
}

TEST_F(QuilloSpeak, ShowsItsProgressLineOnATerminalOnly) {
    int master = -1;
    // The child gets a new terminal as its standard input, output and error, and the parent reads
    // from master what appears on it.
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    // The child must turn into the program at once. If execl fails it returns, and _exit ends the
    // child so that it does not run on through the tests as a second copy.
    if (child == 0) {
        ::chdir(folder_.Root().c_str());
        ::setenv("XDG_CONFIG_HOME", "config", 1);
        ::setenv("XDG_RUNTIME_DIR", folder_.Native("config/run").c_str(), 1);
        ::execl(QUILLO_SPEAK_PROGRAM, QUILLO_SPEAK_PROGRAM, "-j", "2", "book.txt", "-o", "tty.wav", nullptr);
        ::_exit(127);
    }
    std::string screen;
    char buffer[4096];
    // Reading goes on while the program runs and waitpid comes after it: a terminal holds only a
    // little text, and a program that fills it would wait forever for a reader.
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the program has ended
        screen.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
    // The line is rewritten in place and ends complete: the whole book, its audio, the speed.
    EXPECT_NE(screen.find('\r'), std::string::npos) << screen;
    EXPECT_NE(screen.find("100%"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" of audio"), std::string::npos) << screen;
    EXPECT_NE(screen.find("x real time"), std::string::npos) << screen;
    EXPECT_EQ(screen.back(), '\n');
    EXPECT_TRUE(fs::exists(folder_.Root() / "tty.wav"));
}

// One command line that has to end in status 1, with the words its message must hold.
struct FailureCase {
    // Becomes the last part of the test's name, so it holds letters and digits only.
    const char* name;
    std::vector<std::string> args;
    const char* message;  // a part of the one line on standard error
    std::string prefix;   // before the program in the shell
};

// Takes over the folder, SetUp and Speak of QuilloSpeak and adds the parameter, so every case
// starts from a fresh folder.
class QuilloSpeakFailure : public QuilloSpeak, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(QuilloSpeakFailure, OneLineStatusOneAndNothingLeft) {
    const FailureCase& c = GetParam();
    WriteBytes(folder_.Native("book.wav"), ReadBytes(kSample));  // a book that has a sound file's name
    WriteBytes(folder_.Native("empty.txt"), "");
    WriteBytes(folder_.Native("utf8.txt"), ReadBytes(std::string(QUILLO_FIXTURES_DIR) + "/text/russian.utf8.txt"));
    fs::create_directory(folder_.Root() / "locked");
    // Without the write bit the folder can be listed and entered, but no file can be made in it.
    fs::permissions(folder_.Root() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // The list is taken after all the inputs are in place, so any difference at the end is the
    // program's doing.
    const auto before = Names(folder_.Root());
    // The parameter is const and shared, so the output path is changed in a copy.
    std::vector<std::string> args = c.args;
    // Root writes into any folder whose bits say no; /sys takes no new file even from root.
    for (std::string& arg : args) {
        if (arg == "locked/out.wav" && RunningAsRoot()) arg = "/sys/quillo-speak-test.wav";
    }
    const ProcessResult run = Speak(args, c.prefix);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.rfind("quillo-speak: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The prefix, the message and a single line end together make it exactly one line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Names(folder_.Root()), before);
    // Names does not look into subfolders, so the locked one is checked by itself.
    EXPECT_EQ(Names(folder_.Root() / "locked"), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(folder_.Native("book.wav")), ReadBytes(kSample)) << "the book is untouched";
}

// The limit for Opus is ten times lower than for WAV because Opus packs the same speech into a far
// smaller file, which might otherwise fit.
INSTANTIATE_TEST_SUITE_P(
    Failures, QuilloSpeakFailure,
    ::testing::Values(
        FailureCase{"MissingFolder", {"book.txt", "-o", "missing/out.wav"}, "the folder missing does not exist", ""},
        FailureCase{"ReadOnlyFolder", {"-j", "2", "book.txt", "-o", "locked/out.wav"}, "Permission denied", ""},
        FailureCase{"OutputIsTheBook", {"book.wav", "-o", "./book.wav"}, "is the book itself", ""},
        FailureCase{"UnknownExtension", {"book.txt", "-o", "out.aiff"}, "unknown sound file extension", ""},
        FailureCase{"NoVoiceData", {"--voice-data", "no-such-folder", "book.txt"}, "no voice data", ""},
        FailureCase{"UnknownVoice", {"--voice", "Nosuchvoice", "book.txt"}, "no voice is named Nosuchvoice", ""},
        FailureCase{"MissingBook", {"nothing.txt"}, "cannot read nothing.txt", ""},
        FailureCase{"EmptyBook", {"empty.txt"}, "is empty", ""},
        FailureCase{"Utf8Book", {"utf8.txt"}, "is UTF-8 text", ""},
        FailureCase{"PastTheEnd", {"--from", "999999", "book.txt"}, "is not inside the book", ""},
        // A file-size limit of 100 KB stands for a full disk; the WAV would be 12 MB.
        FailureCase{"DiskFull", {"-j", "2", "book.txt", "-o", "out.wav"}, "cannot write ", "ulimit -f 200;"},
        FailureCase{"DiskFullOpus", {"-j", "2", "book.txt", "-o", "out.opus"}, "cannot write ", "ulimit -f 20;"}),
    [](const auto& info) { return std::string(info.param.name); });

// Besides unknown options these are values out of range, a range that ends before it begins and a
// second book. They are refused with status 2 before any work, while the failures above give 1.
TEST_F(QuilloSpeak, AMistakeInTheCommandLineIsStatusTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--bogus", "book.txt"}, {"--rate", "11", "book.txt"}, {"--volume", "-1", "book.txt"},
             {"-j", "0", "book.txt"}, {"--split", "0", "book.txt"}, {"--code-page", "UTF8", "book.txt"},
             {"--from", "10", "--to", "5", "book.txt"}, {"a.txt", "b.txt"}}) {
        const ProcessResult run = Speak(args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args.front());
        EXPECT_EQ(run.err, "Usage: quillo-speak [OPTIONS] BOOK [-o OUT]\nTry 'quillo-speak --help'.\n");
    }
}

TEST_F(QuilloSpeak, SigtermStopsItAndLeavesNoPartialFile) {
    // A book long enough to be stopped in the middle.
    std::string book;
    // Ten copies of the sample in a row.
    for (int i = 0; i < 10; ++i) book += ReadBytes(kSample);
    WriteBytes(folder_.Native("long.txt"), book);
    const std::string err = folder_.Native("err.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program is started without RunProgram because the test needs its process id for the
    // signal, so standard error has to be caught in a file here.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string in = folder_.Native("long.txt");
    const std::string out = folder_.Native("long.wav");
    // posix_spawn wants a list of pointers that ends with a null. They point into in and out,
    // which stay alive and unchanged until the call.
    const std::vector<const char*> args = {QUILLO_SPEAK_PROGRAM, "-j", "2", in.c_str(), "-o", out.c_str(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, QUILLO_SPEAK_PROGRAM, &actions, nullptr, const_cast<char* const*>(args.data()), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Wait until the output is being written, then stop it.
    bool writing = false;
    // Up to 500 looks with 10 ms between them, so the wait gives up after about five seconds.
    for (int i = 0; i < 500 && !writing; ++i) {
        // A name that ends in ".part" is the output while it is being written.
        for (const std::string& name : Names(folder_.Root())) writing = writing || name.ends_with(".part");
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // This does not end the test when it fails, so the program is still stopped and waited for.
    EXPECT_TRUE(writing);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WIFEXITED is false for a process killed by a signal, so the program has to catch SIGTERM,
    // tidy up and exit with status 1 by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    const std::string message = ReadBytes(err);
    EXPECT_NE(message.find("quillo-speak: stopped by"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    // The error file is the test's own, so it goes before the folder is compared; what remains
    // must hold neither long.wav nor a ".part" file.
    fs::remove(err);
    EXPECT_EQ(Names(folder_.Root()), (std::vector<std::string>{"book.txt", "config", "long.txt"}));
}

}  // namespace
}  // namespace quillo::testing
