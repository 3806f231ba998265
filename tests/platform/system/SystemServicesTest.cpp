/*
 * Tests for what the program asks of the system around it: the single-instance lock, the runtime
 * folder, the battery level, the clock, and the places of the program and its settings file. Most
 * of them work on a TempFolder, with ScopedEnv giving environment variables their test values. The
 * program path override is shared by the whole process, so each test that sets it clears it again
 * with an empty path; otherwise later tests would see a false program path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/system/FileSystem.h"
#include "platform/system/LocalClock.h"
#include "platform/system/NativePath.h"
#include "platform/system/PowerStatus.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/SystemPaths.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/testing/ScopedEnv.h"

namespace quillo::platform {
namespace {

using testing::ScopedEnv;

TEST(SingleInstanceTest, TheInstanceNameHasTheFixedForm) {
    EXPECT_EQ(kInstanceName.size(), 24u);
    EXPECT_EQ(kInstanceName.substr(22), "==");
}

TEST(SingleInstanceTest, OnlyTheFirstHoldsTheLock) {
    TempFolder folder;
    {
        SingleInstanceLock first(kInstanceName, folder.Path());
        EXPECT_EQ(first.Status(), InstanceStatus::kFirst);
        EXPECT_EQ(first.Path(), folder / (std::string(kInstanceName) + ".lock"));
        // Both locks live in one process here, so the lock must also conflict within a process;
        // POSIX fcntl record locks, which belong to the process, would let the second one through.
        SingleInstanceLock second(kInstanceName, folder.Path());
        EXPECT_EQ(second.Status(), InstanceStatus::kAlreadyRunning);
        // Each name has its own lock file, so another name in the same folder is free.
        SingleInstanceLock other("AnotherProgramName0000==", folder.Path());
        EXPECT_EQ(other.Status(), InstanceStatus::kFirst);
    }
    // The file left behind does not block the next start.
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(kInstanceName) + ".lock")));
    // The end of the block released the first lock but left its file, so the presence of the file
    // says nothing about a running instance; only the lock does.
    SingleInstanceLock again(kInstanceName, folder.Path());
    EXPECT_EQ(again.Status(), InstanceStatus::kFirst);
}

TEST(SingleInstanceTest, ASecondProcessSeesTheFirst) {
    TempFolder folder;
    SingleInstanceLock first(kInstanceName, folder.Path());
    ASSERT_EQ(first.Status(), InstanceStatus::kFirst);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock second(kInstanceName, folder.Path());
        // The child reports through its exit status. Leaving by _exit keeps it from returning into
        // the test, where its copy of the TempFolder would delete the folder the parent still
        // uses, and from flushing output buffers copied by the fork.
        _exit(second.Status() == InstanceStatus::kAlreadyRunning ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit; a child ended by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SingleInstanceTest, SlashesInTheNameDoNotLeaveTheFolder) {
    TempFolder folder;
    // With every '/' turned into '_', the ".." is only part of a file name and no longer a step
    // upwards.
    SingleInstanceLock lock("ab/cd+ef/../gh", folder.Path());
    EXPECT_EQ(lock.Status(), InstanceStatus::kFirst);
    EXPECT_EQ(lock.Path(), folder / "ab_cd+ef_.._gh.lock");
}

TEST(SingleInstanceTest, ALinkInPlaceOfTheLockFileIsRefused) {
    TempFolder folder;
    folder.Write("target", "x");
    // The link stands exactly where the lock named "Name" goes, and its target is an ordinary file
    // that could be opened, so the failure comes from the link itself. The status is kFailed, not
    // kAlreadyRunning.
    ASSERT_EQ(symlink((folder / "target").c_str(), (folder / "Name.lock").c_str()), 0);
    SingleInstanceLock lock("Name", folder.Path());
    EXPECT_EQ(lock.Status(), InstanceStatus::kFailed);
}

TEST(SingleInstanceTest, TheLockFileIsPrivate) {
    TempFolder folder;
    SingleInstanceLock lock("Private", folder.Path());
    struct stat st {};
    ASSERT_EQ(stat(lock.Path().c_str(), &st), 0);
    // The mask 077 covers the group's and others' bits, all of which must be clear; the owner's
    // bits are not checked.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(RuntimeFolderTest, IsTheXdgRuntimeDirWhenSet) {
    TempFolder folder;
    ScopedEnv env("XDG_RUNTIME_DIR", folder.Path().c_str());
    EXPECT_EQ(RuntimeFolder(), folder.Path());
}

TEST(RuntimeFolderTest, FallsBackToAPrivateFolderInTmp) {
    // Unset, empty, relative and absolute but absent values all lead to the fallback. The cast
    // gives the braced list a single element type, without which the loop would not compile. From
    // the second round on the folder already exists and must be accepted again.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir", "/nonexistent-runtime-dir"}) {
        ScopedEnv env("XDG_RUNTIME_DIR", value);
        const std::string folder = RuntimeFolder();
        EXPECT_EQ(folder, "/tmp/quillo-" + std::to_string(getuid()));
        struct stat st {};
        // Unlike stat, lstat does not follow a link, so a link in place of the folder would fail
        // the directory check below.
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 077, 0u);
    }
}

struct PowerCase {
    const char* name;
    // Paths below the supply folder with their contents, written in this order; a case can
    // therefore create BAT1 before BAT0.
    std::vector<std::pair<std::string, std::string>> files;
    int percent;
};

class PowerStatusTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerStatusTest, ReadsTheBattery) {
    TempFolder folder;
    for (const auto& [file, text] : GetParam().files) {
        folder.Write(file, text);
    }
    EXPECT_EQ(ReadBatteryPercent(folder.Path()), GetParam().percent) << GetParam().name;
}

// The folders imitate Linux's power_supply tree, and 255 means that the level is unknown, which
// keeps it apart from a battery at 0. The capacity 50 under AC is ignored because its type is not
// Battery. BAT0 wins with 60 although BAT1 is written first, so the choice goes by name. A reading
// of 104 is capped at 100.
INSTANTIATE_TEST_SUITE_P(
    Supplies, PowerStatusTest,
    ::testing::Values(PowerCase{"battery", {{"BAT0/type", "Battery\n"}, {"BAT0/capacity", "87\n"}}, 87},
                    PowerCase{"mains only", {{"AC/type", "Mains\n"}, {"AC/online", "1\n"}}, 255},
                    PowerCase{"no supplies", {}, 255},
                    PowerCase{"mains then battery", {{"AC/type", "Mains\n"}, {"AC/capacity", "50\n"}, {"BAT1/type", "Battery\n"}, {"BAT1/capacity", "3\n"}}, 3},
                    PowerCase{"first battery by name", {{"BAT1/type", "Battery\n"}, {"BAT1/capacity", "40\n"}, {"BAT0/type", "Battery\n"}, {"BAT0/capacity", "60\n"}}, 60},
                    PowerCase{"over full", {{"BAT0/type", "Battery\n"}, {"BAT0/capacity", "104\n"}}, 100},
                    PowerCase{"empty", {{"BAT0/type", "Battery\n"}, {"BAT0/capacity", "0\n"}}, 0},
                    PowerCase{"unreadable capacity", {{"BAT0/type", "Battery\n"}, {"BAT0/capacity", "n/a\n"}}, 255},
                    PowerCase{"no capacity file", {{"BAT0/type", "Battery\n"}}, 255}),
    [](const ::testing::TestParamInfo<PowerCase>& info) {
        std::string name = info.param.name;
        // GoogleTest allows only letters, digits and underscores in these names, so "mains only"
        // becomes "mains_only". Case names must also stay distinct after this change.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(PowerStatusTest, AMissingFolderIsUnknown) { EXPECT_EQ(ReadBatteryPercent("/nonexistent/power_supply"), 255); }

TEST(LocalClockTest, AddingMillisecondsCrossesTheCalendar) {
    struct Case {
        LocalTime start;
        std::int64_t ms;
        LocalTime expected;
    };
    // 61500 ms is 1 minute, 1 second and 500 ms. 86400000 ms is one day: from 28 February it leads
    // to the 29th in the leap year 2024 but to 1 March in 2023. The step of -1 borrows through
    // every field down to the month.
    const Case cases[] = {
        {{2000, 1, 1, 0, 0, 0, 0}, 0, {2000, 1, 1, 0, 0, 0, 0}},
        {{2000, 1, 1, 0, 0, 0, 0}, 61500, {2000, 1, 1, 0, 1, 1, 500}},
        {{2023, 12, 31, 23, 59, 59, 999}, 1, {2024, 1, 1, 0, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0, 0}, 86400000, {2024, 2, 29, 12, 0, 0, 0}},
        {{2023, 2, 28, 12, 0, 0, 0}, 86400000, {2023, 3, 1, 12, 0, 0, 0}},
        {{2024, 3, 1, 0, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59, 999}},
    };
    for (const Case& c : cases) {
        const LocalTime t = AddMilliseconds(c.start, c.ms);
        EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond),
                  std::make_tuple(c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                                  c.expected.minute, c.expected.second, c.expected.millisecond))
            << c.start.year << "-" << c.start.month << "-" << c.start.day << " + " << c.ms;
    }
}

TEST(LocalClockTest, RealTimeIsPlausible) {
    const LocalTime now = CurrentLocalTime();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.millisecond, 999);
    const std::uint64_t a = MonotonicMs();
    const std::uint64_t b = MonotonicMs();
    // Equality is allowed, since both calls can fall within the same millisecond.
    EXPECT_LE(a, b);
}

TEST(ProgramPathTest, IsThisExecutableUnlessOverridden) {
    const std::u16string path = ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], u'/');
    // This ties the test to the name of the test executable: renaming the build target means
    // changing it here too.
    EXPECT_NE(path.find(u"quillo_platform_system_tests"), std::u16string::npos);
    SetProgramPathOverride(u"/home/reader/Книги/quillo");
    EXPECT_EQ(ProgramPath(), u"/home/reader/Книги/quillo");
    SetProgramPathOverride(u"");
    EXPECT_EQ(ProgramPath(), path);
}

TEST(ConfigPathTest, BesideAWritableProgram) {
    TempFolder folder;
    const std::u16string dir = FromNativePath(folder.Path());
    struct Case {
        const char16_t* program;
        const char16_t* config;
    };
    // Only the last extension is replaced, so "reader.v2.bin" keeps its ".v2". A leading dot
    // starts no extension: ".quillo" gets ".cfg" added instead of losing its whole name.
    for (const Case c : {Case{u"quillo", u"quillo.cfg"}, Case{u"quillo.exe", u"quillo.cfg"},
                         Case{u"reader.v2.bin", u"reader.v2.cfg"}, Case{u".quillo", u".quillo.cfg"}}) {
        EXPECT_EQ(ConfigFilePathFor(dir + u"/" + c.program, u"/fallback"), dir + u"/" + c.config);
    }
}

TEST(ConfigPathTest, ElsewhereWhenTheProgramFolderCannotBeWritten) {
    // A folder that does not exist cannot be written, even by root.
    EXPECT_EQ(ConfigFilePathFor(u"/nonexistent-quillo-folder/quillo", u"/home/u/.config/quillo"),
              u"/home/u/.config/quillo/quillo.cfg");
}

TEST(ConfigPathTest, TheFallbackFolderIsCreated) {
    TempFolder folder;
    // Neither "config" nor "quillo" below it exists yet, so ConfigFilePath has to create both
    // levels.
    ScopedEnv env("XDG_CONFIG_HOME", (folder / "config").c_str());
    // A program folder that does not exist cannot take the settings file, which forces the
    // fallback.
    SetProgramPathOverride(u"/nonexistent-quillo-folder/quillo");
    const std::u16string path = ConfigFilePath();
    SetProgramPathOverride(u"");
    EXPECT_EQ(path, FromNativePath(folder / "config/quillo/quillo.cfg"));
    EXPECT_EQ(QueryPath(FromNativePath(folder / "config/quillo")), PathKind::kFolder);
}

TEST(ConfigPathTest, HomeConfigWhenNoXdgConfigHome) {
    TempFolder folder;
    // Without XDG_CONFIG_HOME the fallback is ".config" below HOME, so both variables are
    // controlled to keep the real user's settings folder out of the test.
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", folder.Path().c_str());
    SetProgramPathOverride(u"/nonexistent-quillo-folder/quillo");
    const std::u16string path = ConfigFilePath();
    SetProgramPathOverride(u"");
    EXPECT_EQ(path, FromNativePath(folder / ".config/quillo/quillo.cfg"));
}

TEST(ConfigPathTest, AHomeFolderGivenToTheProgram) {
    TempFolder folder;
    // No file named "quillo" is ever created: the folder being writable is enough for the settings
    // to go beside the program.
    SetProgramPathOverride(FromNativePath(folder / "quillo"));
    const std::u16string path = ConfigFilePath();
    SetProgramPathOverride(u"");
    EXPECT_EQ(path, FromNativePath(folder / "quillo.cfg"));
}

}  // namespace
}  // namespace quillo::platform
