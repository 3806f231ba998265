// Starting and ending the reader: the exit codes, one instance at a time, a start without a
// configuration, a failed start-up, and the reading position carried over an exit and a restart.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "app/ReaderApp.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/SystemPaths.h"
#include "platform/system/Unicode.h"
#include "resources/ResourceIds.h"
#include "tests/app/ReaderTestSupport.h"
#include "text/TextHelpers.h"

namespace quillo::testing {
namespace {

using platform::kKeyBack;
using platform::kKeySoftLeft;

// Drives the reader from start-up to its end and checks the returned code, the window's state on
// the way and the files left on disk. Most tests write a configuration, pass a list of steps to
// Run, and read the results afterwards. Tests about the lock, the device or signals fill in a
// ReaderProgram and call RunReaderProgram, while two failed start-ups build a WindowSystem and
// call RunReaderWindow directly. quillo.cfg and the book's .trc file in the fixture's home folder
// carry state from one run to the next, so the order of runs within a test matters.
class ReaderStart : public ReaderTest {};

TEST_F(ReaderStart, WithoutConfigurationUsesTheDefaultsShowsNoBookAndWritesTheFileAtExit) {
    // Filled inside the step, while the window is there to be asked, and compared after the run
    // has ended.
    Settings seen;
    const int result = Run({[&] {
        seen = Window().View().settings;
        EXPECT_EQ(Window().Text(), u"Quillo");
        EXPECT_FALSE(HasOpenBook(Window().View().bookState.book));
        // The page welcomes the reader and says how to open a book.
        EXPECT_TRUE(Window().View().page.blankPage);
        EXPECT_NE(Dump().find("text=\"Welcome to Quillo\""), std::string::npos) << Dump();
        EXPECT_NE(Dump().find("File > Open..."), std::string::npos) << Dump();
        EXPECT_NE(Dump().find("softkeys=\"Next page\"|\"Menu\""), std::string::npos);
    }});
    // The list has no step that ends the reader, so the result is that of a close request, as in
    // the empty case of ExitCodesFollowHowTheReaderWasEnded.
    EXPECT_EQ(result, platform::kIdCancel);
    EXPECT_EQ(seen, Settings{});
    const std::string written = ConfigText();
    // Every key the reader owns, in key order; no "File" while no book was open.
    EXPECT_EQ(written.find("File="), std::string::npos);
    // Where the previous key was found. Starting the next search there turns a plain search into a
    // check of the order: were "Font=" written before "Find=", the search for "Font=" would start
    // past it and fail.
    std::size_t at = 0;
    for (const char* key : {"BackColor=16777215", "Buttons=", "CodePage=Win", "ColorPreset=Default", "ColorPresets=",
                            "Find=", "Font=-21,0,0,0,0,DejaVu Sans", "MRU=", "Margins=Auto", "Pitch=0", "Rate=0",
                            "ReadAlong=1", "StatusParams=11111", "TextColor=0", "TextOrientation=0", "TextParams=1110",
                            "UseTTS=0", "Voice=", "Volume=10"}) {
        const std::size_t found = written.find(key, at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
}

// With a sample installed beside the program (PREFIX/share/quillo/samples for PREFIX/bin/quillo),
// the welcome offers it and Enter opens it; the title is "Quillo" until then.
TEST_F(ReaderStart, TheWelcomePageOpensTheInstalledSample) {
    // The program file itself is not created under bin. The override names its path, and the
    // samples folder is found relative to that path.
    const std::filesystem::path prefix = std::filesystem::path(HomeFile("prefix"));
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/quillo/samples");
    const std::filesystem::path sample = prefix / "share/quillo/samples/english.txt";
    std::filesystem::copy_file(SamplePath("english.txt"), sample);
    Run({[&] {
             EXPECT_EQ(Window().Text(), u"Quillo");
             EXPECT_NE(Dump().find("Press Enter to open the sample book"), std::string::npos) << Dump();
         },
         Press(platform::kKeyAction),
         [&] {
             // An ASSERT inside a step returns from that lambda alone, so the steps after it still
             // run even if no book was opened.
             ASSERT_TRUE(HasOpenBook(Window().View().bookState.book));
             EXPECT_EQ(Window().Text(), u"english.txt");
             EXPECT_FALSE(Window().View().page.blankPage);
             EXPECT_NE(Dump().find("The Night Train to Halvern"), std::string::npos);
         },
         // With a book open Enter does nothing of the kind.
         Press(platform::kKeyAction), [&] { EXPECT_EQ(Window().View().page.pageStart, 0); }},
        [&](ReaderWindow&) { platform::SetProgramPathOverride(platform::Utf8ToUtf16((prefix / "bin/quillo").string())); });
    // Without the sample, the welcome does not offer it, and Enter leaves the page as it is.
    std::filesystem::remove(sample);
    // The second run gets the same path override as the first, so the missing offer can be put
    // down to the removed sample and not to a different program folder.
    Run({[&] { EXPECT_EQ(Dump().find("Press Enter"), std::string::npos) << Dump(); }, Press(platform::kKeyAction),
         [&] { EXPECT_TRUE(Window().View().page.blankPage); }},
        [&](ReaderWindow&) { platform::SetProgramPathOverride(platform::Utf8ToUtf16((prefix / "bin/quillo").string())); });
}

TEST_F(ReaderStart, ExitCodesFollowHowTheReaderWasEnded) {
    struct Case {
        const char* how;
        // A function rather than a ready list, so that a case can prepare its files when its turn
        // comes. The last case writes its key binding here; built with the table, that file would
        // already be in place for the first case.
        std::function<std::vector<Step>()> steps;
        int result;
    };
    const Case cases[] = {
        {"Exit", [this] { return std::vector<Step>{Menu({u"Exit"})}; }, platform::kIdOk},
        {"Back key", [this] { return std::vector<Step>{Press(kKeyBack)}; }, platform::kIdCancel},
        {"close request", [] { return std::vector<Step>{}; }, platform::kIdCancel},
        {"Exit action key",
         [this] {
             // The list is counted from 0: nine None entries fill places 0 to 8, so Exit stands at
             // 9 and answers to kKey0 + 9. The file stays in the home folder, so a case added
             // after this one would start with that binding.
             WriteConfig({"Buttons=None,None,None,None,None,None,None,None,None,Exit,None,None,None,None,None,None,None,"});
             return std::vector<Step>{Press(platform::kKey0 + 9)};
         },
         platform::kIdOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The steps are made before Run is entered, so a configuration written while making them
        // is there when the reader starts.
        EXPECT_EQ(Run(c.steps()), c.result);
    }
}

TEST_F(ReaderStart, TheTitleBarOkButtonDoesNothing) {
    // The menu's Exit also gives kIdOk, so the result alone could not tell whether the button had
    // ended the reader. The HasEnded check in the step between them is what shows it did not.
    const int result = Run({[&] { Window().Send(platform::kMsgCommand, platform::MakeCommandParam(platform::kIdOk)); },
                            [&] { EXPECT_FALSE(Window().HasEnded()); }, Menu({u"Exit"})});
    EXPECT_EQ(result, platform::kIdOk);
}

TEST_F(ReaderStart, AFailedShellSetUpEndsWithCancelAndWritesNothing) {
    for (const auto operation : {platform::ShellOperation::kInitDialog, platform::ShellOperation::kCreateMenuBar}) {
        const std::string book = CopySample("english.txt");
        WriteConfig({"File=" + book});
        const std::string before = ConfigText();
        platform::SetProgramPathOverride(HomePath("quillo"));
        // Made afresh in each pass, so a failure set for one shell operation does not carry over
        // to the next. It has to be set before RunReaderWindow, because the set-up happens inside
        // that call.
        WindowSystem system(device_, resources::Catalog());
        system.Automation().SetShellFailure(operation, true);
        EXPECT_EQ(RunReaderWindow(), platform::kIdCancel);
        EXPECT_EQ(ConfigText(), before);
        // The book was named in the configuration, so a normal exit could have left a state file
        // beside it. Its absence shows that the failed start saved no reading position.
        EXPECT_FALSE(std::filesystem::exists(book + ".trc"));
    }
}

TEST_F(ReaderStart, AWindowThatCannotBeMadeGivesMinusOne) {
    // An entry unlike the defaults, so that a save at the end would change the file and be noticed
    // in the comparison below.
    WriteConfig({"BackColor=255"});
    platform::SetProgramPathOverride(HomePath("quillo"));
    // A window system without the reader's resources has no dialog 103. (The catalog must outlive
    // the window system, which keeps a reference to it.)
    const platform::ResourceCatalog noResources;
    WindowSystem system(device_, noResources);
    EXPECT_EQ(RunReaderWindow(), -1);
    EXPECT_EQ(ConfigText(), "BackColor=255\r\n");
}

TEST_F(ReaderStart, ASecondInstanceLeavesAtOnceWithZeroAndOpensNoDevice) {
    // Holds the lock until the test ends. Name and folder must match those the program uses; with
    // another lockFolder the program would count as the first instance and go on to open its
    // device.
    platform::SingleInstanceLock first(platform::kInstanceName, home_.Root().string());
    ASSERT_EQ(first.Status(), platform::InstanceStatus::kFirst);
    bool opened = false;
    ReaderProgram program;
    program.lockFolder = home_.Root().string();
    program.openDevice = [&](int&) -> std::unique_ptr<platform::Device> {
        // Records the call, since a null device alone would not show whether the program had got
        // this far.
        opened = true;
        return nullptr;
    };
    EXPECT_EQ(RunReaderProgram(program), kExitAlreadyRunning);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(std::filesystem::exists(HomeFile("quillo.cfg")));
}

TEST_F(ReaderStart, ALockThatCannotBeMadeGivesOneAndSaysWhyNamingTheFolder) {
    ReaderProgram program;
    program.lockFolder = HomeFile("no/such/folder");
    program.openDevice = [](int&) -> std::unique_ptr<platform::Device> { return nullptr; };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunReaderProgram(program), kExitLockFailed);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The last part is the system's own wording for a missing folder, so this comparison depends
    // on the C library's message text as well as on the reader's.
    EXPECT_EQ(said, "quillo: cannot make the single-instance lock in " + HomeFile("no/such/folder") +
                        ": No such file or directory\n");
}

TEST_F(ReaderStart, ALastBookThatIsAFifoIsRefusedAtOnce) {
    // No writer ever opens this FIFO: a start-up that opened it to read would wait forever.
    const std::string fifo = HomeFile("book.txt");
    // Mode 0600 lets the owner read and write, so a refusal cannot come from missing permissions.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WriteConfig({"File=" + fifo, "MRU=" + fifo + ";"});
    // Starts as true so that the check below also fails if the step never ran.
    bool bookOpen = true;
    EXPECT_EQ(Run({[&] { bookOpen = HasOpenBook(Window().View().bookState.book); }}), platform::kIdCancel);
    EXPECT_FALSE(bookOpen);
    EXPECT_FALSE(std::filesystem::exists(fifo + ".trc"));
}

// The name becomes the end of the test's name, as in RunsTheExitSequence/Term, and so may hold
// only letters, digits and underscores.
struct CloseSignalCase {
    int signal;
    const char* name;
};

// A signal from outside (a logout, Ctrl+C, a closed terminal) ends the reader through its exit
// sequence: the position read so far is in the state file afterwards, the settings are written,
// and this process lives on to see it.
class ReaderCloseSignal : public ReaderTest, public ::testing::WithParamInterface<CloseSignalCase> {};

TEST_P(ReaderCloseSignal, RunsTheExitSequence) {
    const std::string book = CopySample("english.txt");
    WriteConfig({"File=" + book});
    platform::SetProgramPathOverride(HomePath("quillo"));
    std::int32_t reached = 0;
    int idle = 0;
    // Both pointers are borrowed and are set while RunReaderProgram runs: headless when the device
    // is opened, reader in prepare. The idle hook uses them during that same call; they must not
    // be used after it returns.
    ReaderWindow* reader = nullptr;
    platform::HeadlessDevice* headless = nullptr;
    ReaderProgram program;
    program.lockFolder = home_.Root().string();
    program.openDevice = [&](int&) -> std::unique_ptr<platform::Device> {
        auto device = std::make_unique<platform::HeadlessDevice>();
        headless = device.get();
        // Acts as a script, with one action for each time the reader runs out of input: two page
        // turns, then the signal. Waiting for the third idle call means both turns have been
        // handled before the position is read.
        device->SetIdleHook([&] {
            ++idle;
            if (idle == 1) headless->PushKey(kKeySoftLeft);
            if (idle == 2) headless->PushKey(kKeySoftLeft);
            if (idle == 3) {
                reached = reader->View().page.pageStart;
                // raise returns after a handler has run, but the default action of these signals
                // would end the test process. The reader's handler must therefore be in place
                // before the first idle call.
                std::raise(GetParam().signal);
            }
            // Afterwards the reader only waits; nothing but the signal can end it.
            if (idle > 2000000) {
                ADD_FAILURE() << "the signal did not close the reader";
                headless->PushClose();
            }
        });
        return device;
    };
    program.prepare = [&](ReaderWindow& window, platform::Device&) { reader = &window; };
    EXPECT_EQ(RunReaderProgram(program), platform::kIdCancel);
    // A position of 0 would prove nothing, because a reader that ignored both key presses would
    // also be at 0.
    ASSERT_GT(reached, 0);
    EXPECT_NE(ReadBytes(book + ".trc").find("Page=" + std::to_string(reached)), std::string::npos);
    EXPECT_NE(ConfigText().find("File=" + book), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, ReaderCloseSignal,
                         ::testing::Values(CloseSignalCase{SIGTERM, "Term"}, CloseSignalCase{SIGINT, "Int"},
                                           CloseSignalCase{SIGHUP, "Hup"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderStart, AFileSizeLimitFailsTheSaveInsteadOfKillingTheReader) {
    const std::string book = CopySample("english.txt");
    WriteConfig({"File=" + book});
    platform::SetProgramPathOverride(HomePath("quillo"));
    const std::string before = ConfigText();
    // The limit belongs to the whole process, so it has to be put back for the tests that follow.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    ReaderProgram program;
    program.lockFolder = home_.Root().string();
    program.openDevice = [&](int&) -> std::unique_ptr<platform::Device> {
        auto device = std::make_unique<platform::HeadlessDevice>();
        platform::HeadlessDevice* headless = device.get();
        device->SetIdleHook([headless, saved] {
            // Only the exit saves meet the limit: the configuration is some 400 bytes.
            struct rlimit small = saved;
            // Only the soft limit is lowered. The hard limit stays as it was, which lets an
            // ordinary user raise the soft one again afterwards. A write past the limit raises
            // SIGXFSZ, which by default ends the process; it fails with an error only when that
            // signal is ignored or handled.
            small.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &small);
            headless->PushClose();
        });
        return device;
    };
    const int result = RunReaderProgram(program);
    // Restored before the checks, so that a failing check cannot leave the process with a 64-byte
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, platform::kIdCancel);
    EXPECT_EQ(ConfigText(), before);  // the failed save kept the old file
    EXPECT_FALSE(std::filesystem::exists(HomeFile("quillo.cfg.tmp")));
}

TEST_F(ReaderStart, ADeviceThatCannotBeOpenedGivesItsExitCode) {
    ReaderProgram program;
    program.lockFolder = home_.Root().string();
    program.openDevice = [](int& exitCode) -> std::unique_ptr<platform::Device> {
        // The opener reports its reason through the reference and returns null; the program hands
        // the same number back, here 3.
        exitCode = 3;
        return nullptr;
    };
    EXPECT_EQ(RunReaderProgram(program), 3);
}

TEST_F(ReaderStart, ThePositionSurvivesAnExitAndARestart) {
    const std::string book = CopySample("english.txt");
    WriteConfig({"File=" + book});
    std::int32_t reached = 0;
    EXPECT_EQ(Run({Press(kKeySoftLeft), Press(kKeySoftLeft), [&] { reached = Window().View().page.pageStart; },
                   Menu({u"Exit"})}),
              platform::kIdOk);
    ASSERT_GT(reached, 0);
    EXPECT_NE(ReadBytes(book + ".trc").find("Page=" + std::to_string(reached)), std::string::npos);
    EXPECT_NE(ConfigText().find("File=" + book), std::string::npos);

    // A second reader that knows the position only from the files the first one left.
    Run({[&] {
        EXPECT_EQ(Window().View().page.pageStart, reached);
        EXPECT_EQ(Window().Text(), u"english.txt");
        ASSERT_FALSE(Window().View().page.layout.lines.empty());
        // Offsets in the layout count from the start of the page and not of the book: the page
        // begins at reached, yet its first line begins at 0.
        EXPECT_EQ(Window().View().page.layout.lines.front().offsets.front(), 0);
    }});
}

// The file's identity: a save writes a new file and renames it over the old one, so a file that
// was not saved keeps its inode.
ino_t Inode(const std::string& path) {
    struct stat info {};
    // Gives 0 when the file cannot be examined. Two missing files would thus compare as equal,
    // which is why the caller first checks that both numbers are not 0.
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(ReaderStart, AnExitWritesOnlyTheFilesWhoseEntriesChanged) {
    const std::string book = CopySample("english.txt");
    WriteConfig({"File=" + book});
    // This run settles the files. The configuration starts with a single entry and gains the
    // others at exit, so the inodes to compare with can be taken only afterwards.
    Run({Press(kKeySoftLeft)});
    const std::string config = ConfigText();
    const std::string state = ReadBytes(book + ".trc");
    const ino_t configInode = Inode(HomeFile("quillo.cfg"));
    const ino_t stateInode = Inode(book + ".trc");
    ASSERT_NE(configInode, 0u);
    ASSERT_NE(stateInode, 0u);

    // A run that changes nothing writes nothing.
    Run({[&] { EXPECT_EQ(Window().Text(), u"english.txt"); }});
    EXPECT_EQ(Inode(HomeFile("quillo.cfg")), configInode);
    EXPECT_EQ(Inode(book + ".trc"), stateInode);
    EXPECT_EQ(ConfigText(), config);

    // A page turn changes the book's state file alone.
    Run({Press(kKeySoftLeft)});
    EXPECT_EQ(Inode(HomeFile("quillo.cfg")), configInode);
    // The new file exists beside the old one until the rename, so the two cannot share an inode
    // number, and a single save is sure to show as a change.
    EXPECT_NE(Inode(book + ".trc"), stateInode);
    EXPECT_NE(ReadBytes(book + ".trc"), state);
}

TEST_F(ReaderStart, ABookNamedInTheConfigurationThatIsGoneIsNotOpenedAndItsEntryStays) {
    WriteConfig({"File=" + HomeFile("gone.txt"), "MRU=" + HomeFile("gone.txt") + ";"});
    Run({[&] {
        EXPECT_FALSE(HasOpenBook(Window().View().bookState.book));
        EXPECT_EQ(Window().Text(), u"Quillo");
        EXPECT_FALSE(System().Input().ModalStack().back()->Kind() == platform::WindowKind::kMessageBox);
    }});
    EXPECT_NE(ConfigText().find("File=" + HomeFile("gone.txt")), std::string::npos);
}

TEST_F(ReaderStart, UnknownConfigurationEntriesSurviveARun) {
    WriteConfig({"Zoom=3", "BackColor = 255 "});
    // The blanks around the key and the value are dropped on reading, so 255 arrives as 0x0000FF;
    // the exit then writes the entry without them.
    Run({[&] { EXPECT_EQ(Window().View().settings.backColor, 0x0000FFu); }});
    EXPECT_NE(ConfigText().find("Zoom=3\r\n"), std::string::npos);
    EXPECT_NE(ConfigText().find("BackColor=255\r\n"), std::string::npos);
}

TEST_F(ReaderStart, TheStartUpLaysOutTheSavedPageInTheConfiguredOrientationAndRegistersBoundKeys) {
    const std::string book = CopySample("russian-cp1251.txt");
    // Page is a byte position in the book, and the start-up must lay the page out from there
    // instead of from 0.
    WriteBytes(book + ".trc", "Page=1000\r\n");
    WriteConfig({"File=" + book, "TextOrientation=1",
                 "Buttons=None,None,None,None,None,None,None,None,None,None,None,None,Previous page,Next page,None,None,None,"});
    Run({[&] {
        EXPECT_EQ(Window().View().page.pageStart, 1000);
        EXPECT_GT(Window().View().page.pageLength, 0);
        EXPECT_EQ(Window().View().fonts.textFont.Escapement(), 900);
        EXPECT_EQ(Window().View().fonts.statusFont.Escapement(), 900);
        EXPECT_TRUE(Window().View().hotKeysRegistered);
        EXPECT_EQ(System().Input().HotKeyHolder(0, platform::kKeyDown), &Window());
        EXPECT_EQ(System().Input().HotKeyHolder(0, platform::kKeyUp), &Window());
        // Left has no action in the Buttons list, so it must stay free: registration follows the
        // bindings and does not claim the arrow keys as a group.
        EXPECT_EQ(System().Input().HotKeyHolder(0, platform::kKeyLeft), nullptr);
        // The window fills the screen between the shell's two bars, its soft-key bar below it.
        EXPECT_EQ(Window().ScreenRect(), System().Shell().WorkArea());
        ASSERT_NE(Window().View().menuBar, nullptr);
        EXPECT_EQ(Window().View().menuBar->ScreenRect(), System().Shell().SoftKeyBarRect());
    }});
}

}  // namespace
}  // namespace quillo::testing
