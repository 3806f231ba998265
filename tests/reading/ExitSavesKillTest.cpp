// The exit saves killed at random moments: the configuration and the book's state file are each
// always the old file or the new one, never a torn mixture, and a temporary file left behind is
// never more open than the file it was to replace.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "reading/BookState.h"
#include "settings/Settings.h"
#include "store/ConfigFile.h"
#include "tests/app/TestFiles.h"

namespace quillo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

struct Version {
    Settings settings;
    std::int32_t pageStart = 0;
    Bookmarks bookmarks;
};

Version MakeVersion(int which) {
    Version version;
    version.settings.findText = which == 0 ? "alpha" : "a much longer search text for the second version";
    for (int i = 0; i < 10; ++i) {
        version.settings.recentFiles.push_back(u"/books/" + std::u16string(200, which == 0 ? u'a' : u'b') +
                                               static_cast<char16_t>(u'0' + i) + u".txt");
    }
    version.pageStart = which == 0 ? 100 : 1500;
    for (int i = 0; i < (which == 0 ? 50 : 900); ++i) version.bookmarks[i * 3] = "t";
    return version;
}

// The two exit saves, in the reader's order: the settings, then the book's state.
void ExitSaves(const TempFolder& folder, const Version& version, BookState& state) {
    ConfigFile configFile;
    configFile.Load(folder.Path("quillo.cfg"));
    SaveSettings(version.settings, configFile, folder.Path("book.txt"));
    state.bookmarks = version.bookmarks;
    SaveBookState(state, version.pageStart, {});
}

void OpenBook(const TempFolder& folder, BookState& state) {
    state.book.bookPath = folder.Path("book.txt");
    ASSERT_TRUE(state.book.file.Open(state.book.bookPath, u"rb"));
}

TEST(ExitSavesKilled, LeaveEachFileOldOrNewNeverTorn) {
    TempFolder folder;
    WriteBytes(folder.Native("book.txt"), std::string(5000, 'x'));
    const Version versions[2] = {MakeVersion(0), MakeVersion(1)};

    // The exact texts each version saves.
    std::string configTexts[2];
    std::string stateTexts[2];
    for (int v = 0; v < 2; ++v) {
        BookState state;
        OpenBook(folder, state);
        ExitSaves(folder, versions[v], state);
        configTexts[v] = ReadBytes(folder.Native("quillo.cfg"));
        stateTexts[v] = ReadBytes(folder.Native("book.txt.trc"));
    }
    ASSERT_NE(configTexts[0], configTexts[1]);
    ASSERT_NE(stateTexts[0], stateTexts[1]);
    fs::permissions(folder.Native("quillo.cfg"), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    fs::permissions(folder.Native("book.txt.trc"), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);

    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> delay(0, 40000);  // microseconds
    int tornConfig = 0;
    int tornState = 0;
    int openTemporary = 0;
    int seenFirstVersion = 0;
    constexpr int kKills = 150;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves one version after the other until it is killed.
            BookState state;
            state.book.bookPath = folder.Path("book.txt");
            if (!state.book.file.Open(state.book.bookPath, u"rb")) ::_exit(3);
            for (int round = 0;; ++round) ExitSaves(folder, versions[round % 2], state);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";

        const std::string config = ReadBytes(folder.Native("quillo.cfg"));
        const std::string stateText = ReadBytes(folder.Native("book.txt.trc"));
        if (config != configTexts[0] && config != configTexts[1]) ++tornConfig;
        if (stateText != stateTexts[0] && stateText != stateTexts[1]) ++tornState;
        // The files hold the second version when the child starts; it saves the first one first.
        if (config == configTexts[0]) ++seenFirstVersion;
        for (const char* temporary : {"quillo.cfg.tmp", "book.txt.trc.tmp"}) {
            struct stat info {};
            if (::lstat(folder.Native(temporary).c_str(), &info) == 0 && (info.st_mode & 0077) != 0) ++openTemporary;
        }
    }
    EXPECT_EQ(tornConfig, 0);
    EXPECT_EQ(tornState, 0);
    EXPECT_EQ(openTemporary, 0);
    // The kills fell at different moments: some after a save had put a new configuration in place.
    EXPECT_GT(seenFirstVersion, 0);
    // The files still load as one of the versions.
    BookState state;
    std::int32_t pageStart = 0;
    OpenBook(folder, state);
    LoadBookState(state, pageStart);
    EXPECT_TRUE(pageStart == 100 || pageStart == 1500) << pageStart;
}

}  // namespace
}  // namespace quillo
