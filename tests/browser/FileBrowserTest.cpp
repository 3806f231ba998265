// The file browser on the headless device, driven by its keys, soft keys and taps over a real
// folder: what it lists, where it starts, climbing and entering folders, choosing a file, deleting
// one, and the Action key it holds while its list has the focus.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/FileBrowser.h"
#include "platform/system/NativePath.h"
#include "platform/ui/FileIcons.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenModel.h"
#include "resources/Resources.h"
#include "support/TextFile.h"
#include "tests/app/TestFiles.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace quillo::testing {
namespace {

namespace r = resources;
using namespace platform;

// Runs a real browser over a temporary folder that is new for each test. A test hands Browse a
// list of steps, and these run inside the browser's modal loop while it waits for input. Keys
// pressed in one step have been handled by the time the next step runs, so a step presses and the
// following step checks. What outlives the browser, its result and chosen path, is checked after
// Browse returns.
class FileBrowserTest : public platform::testing::UiTest {
protected:
    FileBrowserTest() : UiTest(resources::Catalog()) {}

    // A folder (and those above it) inside the test's folder; gives its native path.
    std::string MakeFolder(const std::string& name) {
        std::filesystem::create_directories(folder_.Native(name));
        return folder_.Native(name);
    }
    // Does not make folders: the write would fail without a word if the folder in the name did not
    // exist, so MakeFolder has to come first.
    std::string MakeFile(const std::string& name, const std::string& bytes = "text") {
        WriteBytes(folder_.Native(name), bytes);
        return folder_.Native(name);
    }
    // The folder as the browser names it: with a '/' at the end.
    std::u16string FolderPath(const std::string& name = {}) {
        // CurrentFolder is compared with this string as a whole, so the '/' counts:
        // FolderPath("Books") is the test's folder, then /Books/.
        return Wide(name.empty() ? folder_.Root().string() : folder_.Native(name)) + u"/";
    }

    // Runs the browser from the initial path; the steps run while it waits for input, and when
    // they run out the browser is closed (a cancel).
    int Browse(const std::u16string& initialPath, std::vector<std::function<void()>> steps) {
        Steps(std::move(steps));
        FileBrowser browser;
        // The steps reach the browser through this pointer, so it must be set before RunModal,
        // which runs them.
        browser_ = &browser;
        browser.initialPath = initialPath;
        const int result = browser.RunModal(*system_);
        // The browser is a local and ends with this call; the chosen path is copied out for the
        // test, and the pointer is cleared so that it does not dangle. Browser() and List() are
        // therefore for use inside a step.
        chosen_ = browser.chosenPath;
        browser_ = nullptr;
        return result;
    }

    FileBrowser& Browser() { return *browser_; }
    ListView& List() { return *browser_->List(); }
    // Names are in column 1; column 0 has a width of 0 and is not seen.
    std::vector<std::u16string> Rows() {
        std::vector<std::u16string> names;
        for (int row = 0; row < List().RowCount(); ++row) names.push_back(List().CellText(row, 1));
        return names;
    }
    // The name in the selected row; empty when no row is selected.
    std::u16string Selected() { return List().Selection() < 0 ? u"" : List().CellText(List().Selection(), 1); }
    std::optional<MessageBoxModel> Box() { return system_->Automation().Describe().messageBox; }

    TempFolder folder_;
    FileBrowser* browser_ = nullptr;
    std::u16string chosen_;
};

// Uppercase letters have lower code units than lowercase ones, so Zeta (Z is 5A) comes before
// alpha (a is 61), and the dot of .hidden (2E) comes before A (41). war.txt.trc is left out
// because it ends in .trc; x.trc.txt has the same letters in the middle and stays.
TEST_F(FileBrowserTest, ListsFoldersFirstInCodeUnitOrderWithoutStateFiles) {
    MakeFile("b.txt");
    MakeFile("A.txt");
    MakeFile("war.txt.trc");
    MakeFile("x.trc.txt");
    MakeFile(".hidden");
    MakeFolder("Docs");
    MakeFolder("alpha");
    MakeFolder("Zeta");
    Browse(FolderPath(), {[&] {
               EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"..", u"Docs", u"Zeta", u"alpha", u".hidden", u"A.txt",
                                                              u"b.txt", u"x.trc.txt"}));
               EXPECT_EQ(List().CellText(0, 0), u"1342f");
               EXPECT_EQ(List().ColumnWidth(0), 0);
               EXPECT_EQ(Selected(), u"..");
               EXPECT_TRUE(List().HasFocus());
               // The folders and the parent row show the folder icon, text files the text icon.
               EXPECT_EQ(List().CellImage(0, 1), kFolderIcon);
               EXPECT_EQ(List().CellImage(1, 1), kFolderIcon);
               // Row 5 is A.txt: the parent row, three folders and .hidden take rows 0 to 4.
               EXPECT_EQ(List().CellImage(5, 1), kTextFileIcon);
               EXPECT_EQ(List().GetFont().Description().weight, 600);
               EXPECT_EQ(List().GetFont().Description().height, -13);
           }});
}

TEST_F(FileBrowserTest, StartsWhereTheInitialPathSays) {
    MakeFolder("Books");
    const std::string book = MakeFile("Books/war.txt");
    MakeFile("Books/anna.txt");
    // A file that exists opens its folder with the file selected; a folder, with or without the
    // final '/', opens with the parent row selected. A missing file, an empty path and a relative
    // path all fall back to the root, even though Books itself exists in the case of gone.txt.
    const struct {
        std::u16string initial;
        std::u16string folder;
        std::u16string selected;
    } cases[] = {
        {Wide(book), FolderPath("Books"), u"war.txt"},
        {Wide(folder_.Native("Books")), FolderPath("Books"), u".."},
        {FolderPath("Books"), FolderPath("Books"), u".."},
        {Wide(folder_.Native("Books/gone.txt")), u"/", u""},
        {u"", u"/", u""},
        // Only a full path says where to start.
        {u"Books/war.txt", u"/", u""},
    };
    for (const auto& c : cases) {
        Browse(c.initial, {[&] {
                   EXPECT_EQ(Browser().CurrentFolder(), c.folder);
                   // At the root the entries depend on the machine, so those cases leave the name
                   // empty and the selection unchecked.
                   if (!c.selected.empty()) {
                       EXPECT_EQ(Selected(), c.selected);
                   }
                   if (c.folder == u"/") {
                       EXPECT_NE(Rows().front(), u"..");  // the root has no parent row
                   }
               }});
    }
}

TEST_F(FileBrowserTest, TheParentRowLeadsUpWithTheFolderLeftSelected) {
    MakeFolder("Books/Deep");
    MakeFolder("Other");
    // The browser opens with the parent row selected, so Action climbs at once. In Books the rows
    // are ".." and Deep, and Deep, the folder just left, is row 1; the first Left goes to row 0
    // and the second climbs again.
    Browse(FolderPath("Books/Deep"),
           {[&] { Press(kKeyAction); },
            [&] {
                EXPECT_EQ(Browser().CurrentFolder(), FolderPath("Books"));
                EXPECT_EQ(Selected(), u"Deep");
                Press(kKeyLeft);  // to row 0, the parent row
                Press(kKeyLeft);  // and up
            },
            [&] {
                EXPECT_EQ(Browser().CurrentFolder(), FolderPath());
                EXPECT_EQ(Selected(), u"Books");
            }});
}

TEST_F(FileBrowserTest, ClimbingToTheRootSelectsTheFolderLeftAndTheRootStaysPut) {
    Browse(u"/tmp", {[&] {
                         EXPECT_EQ(Browser().CurrentFolder(), u"/tmp/");
                         Press(kKeyAction);
                     },
                     [&] {
                         EXPECT_EQ(Browser().CurrentFolder(), u"/");
                         EXPECT_EQ(Selected(), u"tmp");
                         Press(kKeyLeft);  // at the root: row 0, nothing climbs
                     },
                     [&] {
                         EXPECT_EQ(Browser().CurrentFolder(), u"/");
                         EXPECT_EQ(List().Selection(), 0);
                         EXPECT_NE(Rows().front(), u"..");
                     }});
}

TEST_F(FileBrowserTest, TheLeftKeyJumpsToTheFirstRowAndThenClimbs) {
    MakeFolder("Books");
    const std::string book = MakeFile("Books/b.txt");
    MakeFile("Books/a.txt");
    // The rows are "..", a.txt and b.txt, so the start is row 2. Landing on row 0 shows that the
    // first Left jumps to the top instead of moving up one row to a.txt.
    Browse(Wide(book), {[&] {
                            EXPECT_EQ(Selected(), u"b.txt");
                            Press(kKeyLeft);
                        },
                        [&] {
                            EXPECT_EQ(List().Selection(), 0);
                            EXPECT_EQ(Browser().CurrentFolder(), FolderPath("Books"));
                            Press(kKeyLeft);
                        },
                        [&] { EXPECT_EQ(Browser().CurrentFolder(), FolderPath()); }});
}

TEST_F(FileBrowserTest, TheRightKeyEntersAFolderAndChoosesAFileButNotOnTheParentRow) {
    MakeFolder("Books");
    MakeFile("Books/war.txt");
    const int result = Browse(FolderPath(), {[&] {
                                                 Press(kKeyRight);  // on ".." nothing
                                             },
                                             [&] {
                                                 EXPECT_EQ(Browser().CurrentFolder(), FolderPath());
                                                 Press(kKeyDown);
                                                 Press(kKeyRight);
                                             },
                                             [&] {
                                                 EXPECT_EQ(Browser().CurrentFolder(), FolderPath("Books"));
                                                 Press(kKeyDown);
                                                 Press(kKeyRight);
                                             }});
    // A browser that is closed because the steps ran out gives a cancel, so kIdOk proves that the
    // key itself chose the file.
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(chosen_, FolderPath("Books") + u"war.txt");
}

TEST_F(FileBrowserTest, SelectAndActionChooseTheSelectedFile) {
    MakeFile("a.txt");
    MakeFile("b.txt");
    for (const int key : {kKeySoftLeft, kKeyAction}) {
        const int result = Browse(FolderPath(), {[&] {
                                                     Press(kKeyDown);
                                                     Press(kKeyDown);
                                                     Press(key);
                                                 }});
        EXPECT_EQ(result, kIdOk) << key;
        EXPECT_EQ(chosen_, FolderPath() + u"b.txt") << key;
    }
}

TEST_F(FileBrowserTest, NamesThatAreNotUtf8AreShownWithAReplacementAndReachedByTheirBytes) {
    // A folder and a file whose names are Latin-1 bytes, as an old archive leaves them.
    MakeFolder("bad\xFF");
    // A hex escape takes in every hex digit after it, so the '/' and the '.' that follow FF and E9
    // also end the escapes. A name going on with a letter from a to f would need a split string.
    const std::string book = MakeFile("bad\xFF/n\xE9.txt");
    MakeFile("bad\xFF/ok.txt");
    std::string screen;
    const int result =
        Browse(FolderPath(), {[&] {
                   ASSERT_EQ(Rows().size(), 2u);
                   Press(kKeyDown);
               },
               [&] {
                   // Taken while the folder is still listed, and checked after the run: in the
                   // dump, which is UTF-8, the byte FF has become U+FFFD, the bytes EF BF BD.
                   screen = FormatScreenModel(system_->Automation().Describe());
                   Press(kKeyAction);
               },
               [&] {
                   // Listed, not empty: the folder was opened by its own bytes.
                   EXPECT_EQ(Rows().size(), 3u);
                   // The first file row is the one with the byte E9, since its n sorts before the
                   // o of ok.txt.
                   Press(kKeyDown);
                   Press(kKeyAction);
               }});
    EXPECT_NE(screen.find("value=\"bad\xEF\xBF\xBD\""), std::string::npos) << screen;
    EXPECT_EQ(result, kIdOk);
    // The shown name has lost the original byte, so the path must carry it by other means: turned
    // back to a native path, it has to equal the bytes the file was made with.
    EXPECT_EQ(ToNativePath(chosen_), book);
    // The chosen path opens the very file.
    TextFile file;
    EXPECT_TRUE(file.Open(chosen_, u"rb"));
}

TEST_F(FileBrowserTest, CancelGivesNothing) {
    MakeFile("a.txt");
    EXPECT_EQ(BrowseForFile(FolderPath(), *system_), std::nullopt);  // the steps run out: a close request
    Steps({[&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Cancel"})); }});
    FileBrowser browser;
    // A file is selected from the start, so Cancel is seen to win over a selection that Select
    // would have chosen.
    browser.initialPath = FolderPath() + u"a.txt";
    EXPECT_EQ(browser.RunModal(*system_), kIdCancel);
}

TEST_F(FileBrowserTest, ATapSelectsARowWithoutOpeningIt) {
    MakeFolder("Books");
    MakeFile("a.txt");
    Browse(FolderPath(), {[&] {
                              const Rect list = List().ScreenRect();
                              // Aims at the middle of row 2, which is a.txt after ".." and Books.
                              // With a row height of 20, y would be the list's top plus 2 + 40 +
                              // 10 = 52.
                              Tap(list.left + 40, list.top + 2 + List().RowHeight() * 2 + List().RowHeight() / 2);
                          },
                          [&] {
                              EXPECT_EQ(Selected(), u"a.txt");
                              EXPECT_EQ(Browser().CurrentFolder(), FolderPath());
                          }});
}

TEST_F(FileBrowserTest, AnEmptyFolderShowsOnlyTheParentRowSelected) {
    MakeFolder("Empty");
    Browse(FolderPath("Empty"), {[&] {
               EXPECT_EQ(Rows(), (std::vector<std::u16string>{u".."}));
               EXPECT_EQ(Selected(), u"..");
           }});
}

TEST_F(FileBrowserTest, AFolderThatCannotBeReadShowsAsEmpty) {
    if (RunningAsRoot()) GTEST_SKIP() << "root reads every folder";
    MakeFolder("Locked");
    // The file is what tells unreadable from empty: if the folder could be read, its name would be
    // a second row. It must be written before the mode is set to 0, after which nothing can be
    // created inside.
    MakeFile("Locked/secret.txt");
    ::chmod(folder_.Native("Locked").c_str(), 0);
    Browse(FolderPath("Locked"), {[&] {
               EXPECT_EQ(Rows(), (std::vector<std::u16string>{u".."}));
               EXPECT_FALSE(Box().has_value());
               // The parent row is there although the folder could not be read, so the way up
               // still works.
               Press(kKeyAction);
           },
           [&] {
               EXPECT_EQ(Browser().CurrentFolder(), FolderPath());
               EXPECT_EQ(Selected(), u"Locked");
           }});
    ::chmod(folder_.Native("Locked").c_str(), 0700);
}

TEST_F(FileBrowserTest, AFolderGoneBeforeItIsEnteredShowsAsEmpty) {
    MakeFolder("Gone");
    Browse(FolderPath(), {[&] {
                              // Removed after the list was built, so the row is still there to be
                              // entered. The browser then stands in a path that no longer exists,
                              // with the parent row and without a message.
                              std::filesystem::remove(folder_.Native("Gone"));
                              Press(kKeyDown);
                              Press(kKeyAction);
                          },
                          [&] {
                              EXPECT_EQ(Browser().CurrentFolder(), FolderPath("Gone"));
                              EXPECT_EQ(Rows(), (std::vector<std::u16string>{u".."}));
                              EXPECT_EQ(Selected(), u"..");
                              EXPECT_FALSE(Box().has_value());
                          }});
}

TEST_F(FileBrowserTest, DeletingAMiddleRowSelectsTheRowThatTookItsPlace) {
    MakeFile("a.txt");
    MakeFile("b.txt");
    MakeFile("c.txt");
    Browse(FolderPath(), {[&] {
                              Press(kKeyDown);
                              Press(kKeyDown);
                          },
                          [&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"})); },
                          [&] {
                              // An ASSERT in a step returns from that lambda alone; the steps
                              // after it still run, as does the rest of the test.
                              ASSERT_TRUE(Box().has_value());
                              EXPECT_EQ(Box()->caption, u"Confirm.");
                              EXPECT_EQ(Box()->text, u"Do You wish to delete \"b.txt\"?");
                              Press(kKeyAction);
                          },
                          [&] {
                              EXPECT_FALSE(Box().has_value());
                              EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"..", u"a.txt", u"c.txt"}));
                              // b.txt was row 2. With it gone, c.txt moves up from row 3 to row 2,
                              // and the selection stays on that number.
                              EXPECT_EQ(Selected(), u"c.txt");
                              // The stored names must lose the entry too, not just the view; they
                              // have no entry for the parent row.
                              EXPECT_EQ(Browser().Contents().fileNames, (std::vector<WideString>{u"a.txt", u"c.txt"}));
                          }});
    EXPECT_FALSE(std::filesystem::exists(folder_.Native("b.txt")));
    EXPECT_TRUE(std::filesystem::exists(folder_.Native("a.txt")));
}

TEST_F(FileBrowserTest, DeletingTheLastRowLeavesNoneSelectedAndKeepsTheStateFile) {
    MakeFile("a.txt");
    MakeFile("b.txt");
    MakeFile("b.txt.trc");
    Browse(FolderPath(), {[&] {
                              // End goes to the last row, which is b.txt: its state file is not
                              // listed.
                              Press(platform::kKeyEnd);
                          },
                          [&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"})); },
                          [&] { Press(kKeySoftLeft); },  // the box's OK
                          [&] {
                              EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"..", u"a.txt"}));
                              // b.txt was the last row, row 2, so no row took its number and
                              // nothing is selected.
                              EXPECT_EQ(List().Selection(), -1);
                              // With nothing selected, Delete and Select do nothing.
                              EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"}));
                          },
                          [&] {
                              EXPECT_FALSE(Box().has_value());
                              Press(kKeySoftLeft);
                          },
                          [&] { EXPECT_TRUE(Browser().IsRunning()); }});
    EXPECT_FALSE(std::filesystem::exists(folder_.Native("b.txt")));
    EXPECT_TRUE(std::filesystem::exists(folder_.Native("b.txt.trc")));
}

TEST_F(FileBrowserTest, CancellingTheQuestionDeletesNothingAndFoldersAreNeverDeleted) {
    MakeFile("a.txt");
    MakeFolder("Docs");
    Browse(FolderPath(), {[&] {
                              Press(kKeyEnd);
                          },
                          [&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"})); },
                          [&] { Press(kKeyBack); },
                          [&] {
                              EXPECT_EQ(Rows().size(), 3u);
                              Press(kKeyUp);  // Docs
                          },
                          [&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"})); },
                          [&] {
                              // For a folder the error comes at once, with no question before it.
                              ASSERT_TRUE(Box().has_value());
                              EXPECT_EQ(Box()->caption, u"Error");
                              EXPECT_EQ(Box()->text, u"Can't delete directory!");
                              Press(kKeyAction);
                              // The first key goes to the box and closes it, so the second reaches
                              // the list and moves it; the order of the two matters.
                              Press(kKeyUp);  // ".."
                          },
                          [&] {
                              EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"}));
                          },
                          [&] {
                              ASSERT_TRUE(Box().has_value());
                              EXPECT_EQ(Box()->text, u"Can't delete directory!");
                              Press(kKeyAction);
                          }});
    EXPECT_TRUE(std::filesystem::exists(folder_.Native("a.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Native("Docs")));
}

TEST_F(FileBrowserTest, AFileThisProgramHoldsOpenIsNotDeleted) {
    const std::string book = MakeFile("book.txt");
    TextFile open;
    // The file must stay open while the browser runs, so the object lives outside Browse. The
    // system itself lets an open file be unlinked, so the refusal below has to come from the
    // program's own check.
    ASSERT_TRUE(open.Open(Wide(book), u"rb"));
    Browse(Wide(book), {[&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"})); },
                        [&] { Press(kKeyAction); },
                        [&] {
                            ASSERT_TRUE(Box().has_value());
                            EXPECT_EQ(Box()->caption, u"Error");
                            EXPECT_EQ(Box()->text, u"Can't delete file! It is possibly opened by Quillo or another app.");
                            Press(kKeyAction);
                        },
                        [&] {
                            EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"..", u"book.txt"}));
                            EXPECT_EQ(Selected(), u"book.txt");
                        }});
    EXPECT_TRUE(std::filesystem::exists(book));
}

TEST_F(FileBrowserTest, TheListHoldsTheActionKeyOnlyWhileItHasTheFocusAndNoMenuIsOpen) {
    MakeFile("a.txt");
    Browse(FolderPath(), {[&] {
                              EXPECT_TRUE(Browser().HoldsActionKey());
                              // The browser's own answer and the window system's record of who
                              // holds the key have to agree, so both are checked here and again
                              // once the menu is open.
                              EXPECT_EQ(system_->Input().HotKeyHolder(0, kKeyAction), &Browser());
                              Press(kKeySoftRight);  // opens the menu
                          },
                          [&] {
                              ASSERT_NE(system_->Menus().OpenMenu(), nullptr);
                              EXPECT_FALSE(Browser().HoldsActionKey());
                              EXPECT_EQ(system_->Input().HotKeyHolder(0, kKeyAction), nullptr);
                              Press(kKeyBack);  // closes it
                          },
                          [&] {
                              EXPECT_TRUE(Browser().HoldsActionKey());
                              // Leaves the parent row for a.txt; Delete on a folder would bring
                              // the error box and not the question.
                              Press(kKeyDown);
                          },
                          [&] { EXPECT_TRUE(system_->Automation().ChooseMenuPath({u"Delete"})); },
                          [&] {
                              // The question has the focus, and Action answers it.
                              EXPECT_FALSE(Browser().HoldsActionKey());
                              // If the browser still held the key, this press would go to it and
                              // not to the question, and a.txt would stay on disk.
                              Press(kKeyAction);
                          },
                          [&] {
                              EXPECT_FALSE(Box().has_value());
                              EXPECT_TRUE(Browser().HoldsActionKey());
                          }});
    EXPECT_FALSE(std::filesystem::exists(folder_.Native("a.txt")));
}

}  // namespace
}  // namespace quillo::testing
