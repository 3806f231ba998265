// The reader window's command table: which commands stop speech, which lay the page out again
// whatever their outcome, what the commands do without a book, the About dialog, and the hot keys
// that run commands by their action names.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "settings/KeyMap.h"
#include "app/RecentFiles.h"
#include "resources/ResourceIds.h"
#include "support/Version.h"
#include "tests/app/ReaderTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using platform::kKeyDown;
using platform::kKeySoftLeft;
using platform::kKeySoftRight;

class ReaderCommands : public ReaderTest {
protected:
    void OpenSampleAtStart(const std::string& name = "russian-cp1251.txt") {
        book_ = CopySample(name);
        WriteConfig({"File=" + book_, "MRU=" + book_ + ";"});
    }
    // Sends the command at once. A command that opens a dialog finds the Back key waiting, so
    // its dialog closes (a cancel) and the send returns.
    // Find next without a text to find says so in a message box, which the Back key closes too.
    static bool OpensDialog(int command) {
        const int dialogCommands[] = {r::kCmdOpen,          r::kCmdConvert,      r::kCmdFont,        r::kCmdColors,
                                      r::kCmdTextParams,    r::kCmdStatusParams, r::kCmdKeys,        r::kCmdFindStart,
                                      r::kCmdFindNext,      r::kCmdAllBookmarks, r::kCmdGoToPage};
        return std::find(std::begin(dialogCommands), std::end(dialogCommands), command) != std::end(dialogCommands);
    }
    void SendNow(int command) {
        if (OpensDialog(command)) device_.PushKey(platform::kKeyBack);
        Window().Send(platform::kMsgCommand, platform::MakeCommandParam(command));
    }
    // Sends the command at once and gives how many complete paints it caused.
    int PaintsOf(int command) {
        const int before = Window().View().fullPaints;
        SendNow(command);
        return Window().View().fullPaints - before;
    }
    std::string book_;
};

TEST_F(ReaderCommands, EveryMenuItemHasItsRowAndTheFirstRecentEntryHasNone) {
    std::set<int> rows;
    for (const ReaderCommand& command : ReaderWindow::CommandTable()) EXPECT_TRUE(rows.insert(command.id).second);
    const int menuCommands[] = {r::kCmdSpeak, r::kCmdPause, r::kCmdStop, r::kCmdNextPage, r::kCmdPrevPage, r::kCmdOpen,
                   r::kCmdFindStart, r::kCmdFindNext, r::kCmdAddBookmark, r::kCmdAllBookmarks, r::kCmdMarkRead,
                   r::kCmdMarkUnread, r::kCmdGoToPage, r::kCmdFullScreen, r::kCmdVoice, r::kCmdFont, r::kCmdColors,
                   r::kCmdKeys, r::kCmdTextParams, r::kCmdStatusParams, r::kCmdConvert, r::kCmdAbout, r::kCmdExit,
                   r::kCmdSaveAudio, platform::kIdCancel};
    for (int id : menuCommands) {
        EXPECT_TRUE(rows.contains(id)) << id;
    }
    for (int id = r::kCmdRecentFirst + 1; id <= r::kCmdRecentLast; ++id) EXPECT_TRUE(rows.contains(id)) << id;
    EXPECT_FALSE(rows.contains(r::kCmdRecentFirst));
    EXPECT_FALSE(rows.contains(platform::kIdOk));
}

TEST_F(ReaderCommands, CommandsStopSpeechAsTheTableSays) {
    OpenSampleAtStart();
    struct Case {
        int command;
        bool stops;
    };
    // Every command of the menu but Exit, which ends the window (checked below), and those whose
    // dialogs are tested with their subsystems (Voice: tests/speech).
    const Case cases[] = {
        {r::kCmdNextPage, true},      {r::kCmdPrevPage, true},     {r::kCmdOpen, true},
        {r::kCmdRecentFirst + 1, true}, {r::kCmdSpeak, false},     {r::kCmdPause, false},
        {r::kCmdFindStart, true},     {r::kCmdFindNext, true},     {r::kCmdAddBookmark, false},
        {r::kCmdAllBookmarks, true},  {r::kCmdMarkRead, false},    {r::kCmdMarkUnread, false},
        {r::kCmdGoToPage, true},      {r::kCmdFullScreen, false},  {r::kCmdFullScreen, false},
        {r::kCmdFont, true},          {r::kCmdColors, true},
        {r::kCmdKeys, true},          {r::kCmdTextParams, true},   {r::kCmdStatusParams, true},
        {r::kCmdConvert, true},       {r::kCmdRecentFirst, false},
    };
    std::shared_ptr<CountingSpeechEngine::Counts> counts;
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([&, c] {
            const int before = counts->stops;
            SendNow(c.command);
            EXPECT_EQ(counts->stops - before, c.stops ? 1 : 0) << "command " << c.command;
        });
    }
    // About opens a dialog: the speech stops before it opens.
    int stopsBeforeAbout = 0;
    steps.push_back([&] { stopsBeforeAbout = counts->stops; });
    steps.push_back(Command(r::kCmdAbout));
    steps.push_back([&] {
        EXPECT_EQ(counts->stops - stopsBeforeAbout, 1);
        EXPECT_EQ(System().Input().ActiveWindow()->Text(), u"About Quillo");
    });
    steps.push_back(Press(kKeySoftLeft));
    steps.push_back([&] { stopsBeforeAbout = counts->stops; });
    steps.push_back(Menu({u"Exit"}));
    EXPECT_EQ(Run(steps, [&](ReaderWindow& window) { counts = AttachCountingEngine(window); }), platform::kIdOk);
    EXPECT_EQ(counts->stops - stopsBeforeAbout, 1);
}

TEST_F(ReaderCommands, TheStopCommandStopsOnlyWithABookThatHasText) {
    WriteBook("empty.txt", "");
    struct Case {
        std::string config;
        int stops;
    };
    const Case cases[] = {
        {"", 0},
        {"File=" + HomeFile("empty.txt"), 0},
        {"File=" + CopySample("english.txt"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        WriteConfig({c.config});
        std::shared_ptr<CountingSpeechEngine::Counts> counts;
        Run({[&] {
                 Window().Send(platform::kMsgCommand, platform::MakeCommandParam(r::kCmdStop));
                 EXPECT_EQ(counts->stops, c.stops);
                 EXPECT_EQ(Window().View().speech.cursor.stopRequested, c.stops == 1);
             }},
            [&](ReaderWindow& window) { counts = AttachCountingEngine(window); });
    }
}

TEST_F(ReaderCommands, DialogCommandsLayThePageOutAgainAndTheOthersDoNot) {
    OpenSampleAtStart();
    struct Case {
        int command;
        int paints;  // besides the one of a dialog closing
    };
    // Adding a bookmark and marking the book repaint the page for the status bar's icons, without
    // a new layout; Go to page, cancelled, lays the page out again.
    const Case cases[] = {
        {r::kCmdOpen, 1},        {r::kCmdFont, 1},
        {r::kCmdColors, 1},      {r::kCmdKeys, 1},        {r::kCmdTextParams, 1},
        {r::kCmdStatusParams, 1}, {r::kCmdConvert, 1},    {r::kCmdAddBookmark, 1},
        {r::kCmdMarkRead, 1},    {r::kCmdMarkRead, 0},    {r::kCmdMarkUnread, 1},
        {r::kCmdSpeak, 0},       {r::kCmdGoToPage, 1},    {r::kCmdRecentFirst, 0},
    };
    std::vector<Step> steps;
    for (const Case& c : cases) {
        steps.push_back([&, c] {
            const std::int32_t start = Window().View().page.pageStart;
            // A dialog closing paints the window once as it gets the focus back; the relayout
            // paints it again.
            const int focusPaint = OpensDialog(c.command) ? 1 : 0;
            EXPECT_EQ(PaintsOf(c.command), focusPaint + c.paints) << "command " << c.command;
            EXPECT_EQ(Window().View().page.pageStart, start);
        });
    }
    Run(steps);
}

TEST_F(ReaderCommands, AboutShowsItsDialogAndLaysThePageOutAgainWhenItCloses) {
    OpenSampleAtStart();
    int paints = 0;
    Run({Menu({u"About"}),
         [&] {
             const std::string dump = Dump();
             EXPECT_NE(dump.find("window kind=dialog id=184 title=\"About Quillo\" focus=1 softkeys=\"Ok\"|\"Menu\""),
                       std::string::npos)
                 << dump;
             // The same version as every tool's --version.
             EXPECT_NE(dump.find("text=\"Quillo " + std::string(kVersion) + "\""), std::string::npos) << dump;
             EXPECT_FALSE(Window().View().hotKeysRegistered);
             paints = Window().View().fullPaints;
         },
         Press(kKeySoftRight),
         [&] { EXPECT_NE(Dump().find("text=\"Cancel\""), std::string::npos); },
         Press(platform::kKeyAction),
         [&] {
             EXPECT_EQ(System().Input().ActiveWindow(), &Window());
             EXPECT_GT(Window().View().fullPaints, paints);
             EXPECT_TRUE(Window().View().hotKeysRegistered);
         }});
}

TEST_F(ReaderCommands, WithoutABookNextPageOnlyRepaintsAndPreviousPageAndGoToPageDoNothing) {
    Run({[&] {
        EXPECT_EQ(PaintsOf(r::kCmdNextPage), 1);
        EXPECT_EQ(PaintsOf(r::kCmdPrevPage), 0);
        EXPECT_EQ(PaintsOf(r::kCmdGoToPage), 0);
        EXPECT_EQ(System().Input().ActiveWindow(), &Window());
    }});
}

TEST_F(ReaderCommands, NextAndPreviousPageTurnAndMoveTheFindCursor) {
    OpenSampleAtStart();
    std::int32_t second = 0;
    Run({Press(kKeySoftLeft),
         [&] {
             second = Window().View().page.pageStart;
             EXPECT_GT(second, 0);
             EXPECT_EQ(Window().View().findCursor, second);
         },
         Menu({u"Navigation", u"Next page"}),
         [&] { EXPECT_GT(Window().View().page.pageStart, second); },
         Menu({u"Navigation", u"Prev page"}),
         [&] {
             EXPECT_EQ(Window().View().page.pageStart, second);
             EXPECT_EQ(Window().View().findCursor, second);
         }});
}

TEST_F(ReaderCommands, BoundKeysRunTheirActionsAndWorkInTheMenuAsUsual) {
    OpenSampleAtStart();
    WriteConfig({"File=" + book_,
                 "Buttons=None,None,None,None,None,None,None,None,None,None,Full-screen,Nonsense,Previous page,"
                 "Next page,None,None,None,"});
    Run({Press(kKeyDown),
         [&] { EXPECT_GT(Window().View().page.pageStart, 0); },
         Press(platform::kKeyUp),
         [&] { EXPECT_EQ(Window().View().page.pageStart, 0); },
         // In the menu the pad moves the selection instead.
         Press(kKeySoftRight),
         [&] { EXPECT_FALSE(Window().View().hotKeysRegistered); },
         Press(kKeyDown),
         Press(kKeyDown),
         [&] {
             EXPECT_EQ(Window().View().page.pageStart, 0);
             EXPECT_NE(Dump().find("menu level=0"), std::string::npos);
         },
         Press(platform::kKeyBack),
         [&] { EXPECT_TRUE(Window().View().hotKeysRegistered); },
         // '*' toggles full-screen mode each time; an action name no action has does nothing.
         Press(platform::kKeyStar),
         [&] { EXPECT_TRUE(Window().View().fullScreen); },
         Press(platform::kKeyHash),
         [&] {
             EXPECT_TRUE(Window().View().fullScreen);
             EXPECT_EQ(Window().View().page.pageStart, 0);
         },
         Press(platform::kKeyStar),
         [&] { EXPECT_FALSE(Window().View().fullScreen); }});
}

TEST_F(ReaderCommands, UnboundKeysAreNotTakenFromTheSystem) {
    Run({[&] {
        EXPECT_TRUE(Window().View().hotKeysRegistered);
        for (const KeyBinding& binding : MakeDefaultKeyMap()) {
            EXPECT_EQ(System().Input().HotKeyHolder(0, binding.virtualKey), nullptr) << binding.virtualKey;
        }
    }});
}

TEST_F(ReaderCommands, ABoundKeyHeldElsewhereIsTakenOver) {
    WriteConfig({"Buttons=Next page,None,None,None,None,None,None,None,None,None,None,None,None,None,None,None,None,"});
    platform::Window other;
    Run({[&] { EXPECT_EQ(System().Input().HotKeyHolder(0, platform::kKey0), &Window()); }},
        [&](ReaderWindow&) {
            ASSERT_TRUE(System().CreateTopLevel(other, nullptr, {0, 0, 1, 1}));
            ASSERT_TRUE(other.RegisterHotKey(1, 0, platform::kKey0));
        });
}

}  // namespace
}  // namespace quillo::testing
