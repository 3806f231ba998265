// The reader window's own commands and the actions of the hot keys alone, over a reader without a
// window: paging moves the find cursor, opening a book asks the browser, and a pressed key runs its
// action, locks, or leaves full-screen mode first. The same through the whole reader is in
// ReaderCommandsTest and HotKeysTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/HotKeys.h"
#include "app/ReaderWindow.h"
#include "platform/Keys.h"
#include "platform/ui/Message.h"
#include "resources/ResourceIds.h"
#include "tests/app/TestFiles.h"
#include "tests/testing/FakeReader.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using Calls = std::vector<std::string>;

// Runs the first row of the command table that has this id and a handler; a row with the id but no
// handler is passed over. When nothing matches, ADD_FAILURE marks the test as failed but does not
// stop it, so the checks after the call still run.
void RunRow(int id, ReaderContext& context) {
    for (const ReaderCommand& command : ReaderWindow::CommandTable()) {
        if (command.id == id && command.handler) {
            command.handler(context);
            return;
        }
    }
    ADD_FAILURE() << "no handler for " << id;
}

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + ".\n";
    return text;
}

TEST(WindowCommands, NextAndPreviousPageTurnAndMoveTheFindCursorToThePageTurnedTo) {
    TempFolder folder;
    WriteBytes(folder.Native("book.txt"), Lines(100));
    FakeReader reader;
    ASSERT_TRUE(reader.Open(folder.Native("book.txt")));
    reader.findCursor = 5;
    ReaderContext context = reader.Context();

    RunRow(r::kCmdNextPage, context);
    // Where a page starts depends on the layout, so the test keeps the second page's start instead
    // of a fixed number, and Previous page must come back to exactly it.
    const std::int32_t second = reader.page.pageStart;
    EXPECT_GT(second, 0);
    EXPECT_EQ(reader.findCursor, second);
    RunRow(r::kCmdNextPage, context);
    EXPECT_GT(reader.page.pageStart, second);
    RunRow(r::kCmdPrevPage, context);
    EXPECT_EQ(reader.page.pageStart, second);
    EXPECT_EQ(reader.findCursor, second);
    EXPECT_EQ(reader.services.Take(), (Calls{"repaint", "repaint", "repaint"}));

    // At the book's start Previous page turns nothing but still sets the cursor.
    RunRow(r::kCmdPrevPage, context);
    // The call above went from the second page back to the first. With 7 set here, the 0 expected
    // below can come only from the next call, which has no page to turn.
    reader.findCursor = 7;
    RunRow(r::kCmdPrevPage, context);
    EXPECT_EQ(reader.page.pageStart, 0);
    EXPECT_EQ(reader.findCursor, 0);
}

TEST(WindowCommands, OpenAsksTheBrowserFromTheLastBookAndOpensWhatItChose) {
    TempFolder folder;
    WriteBytes(folder.Native("last.txt"), "text");
    WriteBytes(folder.Native("open.txt"), "text");
    // Without a last book nor an open one the browser starts in the user's home, never at "/".
    const char* savedHome = std::getenv("HOME");
    // A copy, because setenv may invalidate the string getenv pointed to; savedHome is afterwards
    // used just to tell an unset HOME from an empty one.
    const std::string home = savedHome ? savedHome : "";
    setenv("HOME", folder.Native("home").c_str(), 1);
    struct Case {
        const char* name;
        bool lastExists;
        bool bookOpen;
        std::optional<std::string> chosen;
        Calls calls;
    };
    const std::string last = folder.Native("last.txt");
    // The starting place goes by preference: the last book when its file exists, even with another
    // book open; else the open book; else the home folder with a '/' added. new.txt is never
    // created, as the test looks at the recorded request to open it.
    const Case cases[] = {
        {"chosen", true, true, folder.Native("new.txt"), {"browse " + last, "open " + folder.Native("new.txt")}},
        {"cancelled", true, false, std::nullopt, {"browse " + last}},
        {"the last book gone", false, true, std::nullopt, {"browse " + folder.Native("open.txt")}},
        {"no last book, none open", false, false, std::nullopt, {"browse " + folder.Native("home") + "/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReader reader;
        if (c.bookOpen) ASSERT_TRUE(reader.Open(folder.Native("open.txt")));
        // gone.txt is never written, so the recent list has an entry but no file behind it.
        reader.settings.recentFiles = {Wide(c.lastExists ? last : folder.Native("gone.txt"))};
        if (c.chosen) reader.services.chosenFile = Wide(*c.chosen);
        ReaderContext context = reader.Context();
        RunRow(r::kCmdOpen, context);
        EXPECT_EQ(reader.services.Calls(), c.calls);
    }
    if (savedHome) {
        setenv("HOME", home.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

TEST(WindowCommands, ExitAndCancelEndTheReaderWithTheirResults) {
    FakeReader reader;
    ReaderContext context = reader.Context();
    RunRow(r::kCmdExit, context);
    RunRow(platform::kIdCancel, context);
    EXPECT_EQ(reader.services.Calls(),
              (Calls{"end " + std::to_string(platform::kIdOk), "end " + std::to_string(platform::kIdCancel)}));
}

// ---- The hot keys' actions

KeyMap Bound(std::initializer_list<std::pair<int, const char16_t*>> bindings) {
    // Starts from the default map and changes the action of keys already in it. A key the map
    // lacks is skipped without a failure, so a test must bind a key that has a default binding.
    KeyMap map = MakeDefaultKeyMap();
    for (const auto& [key, action] : bindings) {
        for (KeyBinding& binding : map) {
            if (binding.virtualKey == key) binding.actionName = action;
        }
    }
    return map;
}

TEST(HotKeyActions, AKeyRunsItsActionsCommandLocksOrDoesNothing) {
    const int digit = platform::kKey0 + 3;
    struct Case {
        const char16_t* action;
        bool fullScreen;
        Calls calls;
    };
    // Lock in full screen gives no "full screen" call, so locking keeps the mode; a name that
    // matches no action behaves like None.
    const Case cases[] = {
        {u"Next page", false, {"run " + std::to_string(r::kCmdNextPage)}},
        {u"Lock", false, {"lock"}},
        {u"Lock", true, {"lock"}},
        {u"None", false, {}},
        {u"No such action", false, {}},
        // A dialog's action leaves full-screen mode before the dialog opens.
        {u"Find", true, {"full screen", "run " + std::to_string(r::kCmdFindStart)}},
        {u"Find", false, {"run " + std::to_string(r::kCmdFindStart)}},
        // Any other action keeps the mode.
        {u"Next page", true, {"run " + std::to_string(r::kCmdNextPage)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.action) + (c.fullScreen ? " in full screen" : ""));
        FakeReader reader;
        reader.settings.keyMap = Bound({{digit, c.action}});
        reader.services.fullScreen = c.fullScreen;
        ReaderContext context = reader.Context();
        OnHotKey(context, digit);
        EXPECT_EQ(reader.services.Calls(), c.calls);
    }
}

TEST(HotKeyActions, TheBackKeyInFullScreenLeavesTheModeAndDoesNothingElse) {
    FakeReader reader;
    reader.services.fullScreen = true;
    ReaderContext context = reader.Context();
    OnHotKey(context, platform::kKeyBack);
    // The list must hold exactly one call, so a command run for the same key press would show up
    // as a second entry.
    EXPECT_EQ(reader.services.Calls(), Calls{"full screen"});
    EXPECT_FALSE(reader.services.fullScreen);
}

}  // namespace
}  // namespace quillo::testing
