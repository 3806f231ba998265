// What a save leaves on disk when it is cut short: at any one of its writes, and as a temporary
// file that someone else may look at while it is being written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "store/ConfigFile.h"
#include "support/WriteFaults.h"
#include "tests/app/TestFiles.h"

namespace quillo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Disarms the injected failure and the observer however a test ends.
struct WriteFaultsOff {
    ~WriteFaultsOff() {
        FailWriteStep(0);
        ObserveWriteSteps(nullptr);
    }
};

void FillStore(ConfigFile& store) {
    store.SetText("Voice", "changed");
    store.SetText("Big", std::string(40000, 'z'));  // more than one stream buffer
    for (int i = 0; i < 20; ++i) store.SetInt("Key" + std::to_string(i), i);
}

TEST(ConfigFileFaults, ASaveFailingAtAnyOfItsWritesKeepsTheOldFile) {
    WriteFaultsOff off;
    TempFolder folder;
    const std::string original = "Voice=Anna\r\nZoom=3\r\n";
    WriteBytes(folder.Native("quillo.cfg"), original);

    // How many write steps a whole save takes.
    std::uint64_t steps = 0;
    {
        TempFolder scratch;
        WriteBytes(scratch.Native("quillo.cfg"), original);
        ConfigFile store;
        store.Load(scratch.Path("quillo.cfg"));
        FillStore(store);
        ResetWriteSteps();
        ASSERT_TRUE(store.Save());
        steps = WriteStepsCounted();
    }
    ASSERT_GT(steps, 40u);

    for (std::uint64_t n = 1; n <= steps; ++n) {
        ConfigFile store;
        store.Load(folder.Path("quillo.cfg"));
        FillStore(store);
        FailWriteStep(n);
        EXPECT_FALSE(store.Save()) << "write " << n;
        EXPECT_EQ(ReadBytes(folder.Native("quillo.cfg")), original) << "write " << n;
        EXPECT_TRUE(store.IsDirty()) << "write " << n;
        EXPECT_FALSE(fs::exists(folder.Root() / "quillo.cfg.tmp")) << "write " << n;
    }

    // One step more than a save takes is never reached: the save succeeds whole.
    ConfigFile store;
    store.Load(folder.Path("quillo.cfg"));
    FillStore(store);
    FailWriteStep(steps + 1);
    ASSERT_TRUE(store.Save());
    ConfigFile reloaded;
    reloaded.Load(folder.Path("quillo.cfg"));
    EXPECT_EQ(reloaded.AllEntries(), store.AllEntries());
}

fs::path gWatched;
unsigned gModeSeen = 0;
bool gSawFile = false;

void RecordTemporaryMode(std::uint64_t) {
    struct stat info {};
    if (::lstat(gWatched.c_str(), &info) == 0) {
        gSawFile = true;
        gModeSeen |= info.st_mode & 0777;
    }
}

TEST(ConfigFileFaults, TheTemporaryFileIsNeverMoreOpenThanTheOldFile) {
    WriteFaultsOff off;
    TempFolder folder;
    WriteBytes(folder.Native("private.cfg"), "a=1\n");
    fs::permissions(folder.Native("private.cfg"), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    gWatched = folder.Root() / "private.cfg.tmp";
    gModeSeen = 0;
    gSawFile = false;
    ObserveWriteSteps(RecordTemporaryMode);
    const mode_t oldMask = ::umask(022);
    ConfigFile store;
    store.Load(folder.Path("private.cfg"));
    FillStore(store);
    const bool saved = store.Save();
    ::umask(oldMask);
    ASSERT_TRUE(saved);
    // At every write of the save, the text on disk was readable by its owner only.
    EXPECT_TRUE(gSawFile);
    EXPECT_EQ(gModeSeen, 0600u);
    EXPECT_EQ(fs::status(folder.Native("private.cfg")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ConfigFileFaults, ANewFileGetsTheUsualPermissions) {
    TempFolder folder;
    const mode_t oldMask = ::umask(027);
    ConfigFile store;
    store.Load(folder.Path("new.cfg"));
    store.SetInt("a", 1);
    const bool saved = store.Save();
    ::umask(oldMask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(folder.Native("new.cfg")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ConfigFileFaults, ReplacingALinkNeverWritesWhatItPointsTo) {
    TempFolder folder;
    WriteBytes(folder.Native("victim.txt"), "my notes\nk=old\n");
    fs::permissions(folder.Native("victim.txt"), fs::perms::owner_all | fs::perms::others_all, fs::perm_options::replace);
    fs::create_symlink(folder.Native("victim.txt"), folder.Native("state.trc"));
    ConfigFile store;
    store.Load(folder.Path("state.trc"));
    EXPECT_EQ(store.GetText("k"), "old");  // reading through the link is harmless
    store.SetText("k", "new");
    ASSERT_TRUE(store.Save(LinkSave::kReplaceLink));
    EXPECT_EQ(ReadBytes(folder.Native("victim.txt")), "my notes\nk=old\n");
    EXPECT_FALSE(fs::is_symlink(folder.Native("state.trc")));
    EXPECT_EQ(ReadBytes(folder.Native("state.trc")), "k=new\r\n");
    // The new file does not take the target's permission bits (here writable by anyone).
    EXPECT_EQ(fs::status(folder.Native("state.trc")).permissions() & fs::perms::others_write, fs::perms::none);
}

}  // namespace
}  // namespace quillo
