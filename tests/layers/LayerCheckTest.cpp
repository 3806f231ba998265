/*
 * Checks that a program's includes and links keep to the layers its README lists. README text is
 * parsed into a table with the lowest layer first, and the table then goes with sources or CMake
 * files, as path and text pairs, to a checker that returns its faults as strings, so an empty list
 * means a pass. The earlier tests hold their small trees in memory and compare whole messages in
 * order, which fixes both wording and order. The last two read the project under
 * QUILLO_SOURCE_DIR, so they fail when a real include or link breaks the README's table.
 */
#include "tests/layers/LayerCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace quillo::testing {
namespace {

// A small tree's table: "mixed/" is a folder whose Low part sits a layer below the rest, "split/"
// one whose views sit a layer above the rest, and the core layer holds two folders.
constexpr char kReadme[] = R"(# A program

## Where the code lives

Some words first.

| layer | folders | what they hold |
|---|---|---|
| system | `sys/` | the machine |
| core | `core/`, `more/`, `mixed/Low`, `split/` | the middle |
| ui | `ui/`, `mixed/`, `split/*View` | the top |

Words after.
)";

// Puts each fault on its own line for a failure message; no faults give an empty string.
std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += fault + "\n";
    return text;
}

TEST(LayerTable, TheRowsComeLowestFirstWithTheirBacktickedNames) {
    const LayerTable table = ParseLayerTable(kReadme);
    // The column titles and the dashed row are not layers, so five table lines give three. It is
    // asserted because the indexing below would run past a shorter table.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].name, "system");
    EXPECT_EQ(table[0].entries, std::vector<std::string>{"sys"});
    // The closing slash of a folder is dropped, while a partial name such as mixed/Low stays as
    // written.
    EXPECT_EQ(table[1].entries, (std::vector<std::string>{"core", "more", "mixed/Low", "split"}));
    EXPECT_EQ(table[2].name, "ui");
}

TEST(LayerTable, WithoutTheHeadingThereIsNoTable) {
    // A well-formed table is not enough: the heading has to be there, and without it the result is
    // empty, not an error.
    EXPECT_TRUE(ParseLayerTable("# A program\n\n| layer | folders |\n|---|---|\n| a | `a/` |\n").empty());
}

TEST(LayerTable, AFileBelongsToTheLongestNameThatCoversIt) {
    const LayerTable table = ParseLayerTable(kReadme);
    struct Case {
        const char* path;
        int layer;
    };
    const Case cases[] = {
        {"sys/File.cpp", 0},  {"core/deep/Thing.h", 1}, {"mixed/Low.h", 1}, {"mixed/Low.cpp", 1},
        {"mixed/Lower.h", 2}, {"mixed/High.cpp", 2},    {"system/X.h", -1}, {"other/X.cpp", -1},
        {"split/Model.h", 1}, {"split/ListView.cpp", 2}, {"split/View.h", 2}, {"split/ViewModel.h", 1},
        {"split/deep/ListView.h", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Place(table, c.path).layer, c.layer) << c.path;
}

TEST(LayerIncludes, OnlyIncludesDownwardOrWithinALayerPass) {
    const LayerTable table = ParseLayerTable(kReadme);
    struct Case {
        const char* name;
        std::vector<TextFile> sources;
        std::vector<std::string> faults;  // each told fault holds one of these, in order
    };
    // Stands in for the disk. It separates a tree file in no layer, tests/Fake.h, which is a
    // fault, from a library's header, which passes. A path the table covers is judged without it:
    // mixed/High.h is missing here and still reported.
    const std::set<std::string> treeFiles = {"tests/Fake.h", "ui/Window.h", "core/Text.h"};
    // Reported line numbers count blank lines too, hence the 3 for the include up to ui/Window.h.
    // The cycle is one of folders, not files: core/Text.h includes more/Rope.h, and more/Rope.cpp
    // includes core/Text.h, so no single file comes back to itself.
    const Case cases[] = {
        {"down and alongside", {{"ui/Window.cpp", "#include \"ui/Window.h\"\n#include \"core/Text.h\"\n#include \"sys/File.h\"\n"}}, {}},
        {"up", {{"core/Text.cpp", "#include <vector>\n\n#include \"ui/Window.h\"\n"}},
         {"core/Text.cpp:3 includes ui/Window.h: layer core reaches up to layer ui"}},
        {"up, written loosely", {{"sys/File.cpp", "  #  include \"core/Text.h\"\n"}},
         {"sys/File.cpp:1 includes core/Text.h: layer system reaches up to layer core"}},
        {"a low file of a high folder reaching up into its folder", {{"mixed/Low.h", "#include \"mixed/High.h\"\n"}},
         {"mixed/Low.h:1 includes mixed/High.h: layer core reaches up to layer ui"}},
        {"the high part using the low one", {{"mixed/High.cpp", "#include \"mixed/Low.h\"\n"}}, {}},
        {"a low file of a folder reaching up to its views", {{"split/Model.cpp", "#include \"split/ListView.h\"\n"}},
         {"split/Model.cpp:1 includes split/ListView.h: layer core reaches up to layer ui"}},
        {"a file in no layer", {{"other/Thing.cpp", ""}}, {"other/Thing.cpp belongs to no layer of the table"}},
        {"a file of the tree in no layer", {{"core/Text.cpp", "#include \"tests/Fake.h\"\n"}},
         {"core/Text.cpp:1 includes tests/Fake.h, which belongs to no layer"}},
        {"a library's header", {{"sys/Sound.cpp", "#include \"espeak-ng/speak_lib.h\"\n"}}, {}},
        {"commented out", {{"core/Text.cpp", "// #include \"ui/Window.h\"\n"}}, {}},
        {"a cycle within one layer",
         {{"core/Text.h", "#include \"more/Rope.h\"\n"}, {"more/Rope.cpp", "#include \"core/Text.h\"\n"}},
         {"includes go round: core -> more -> core"}},
    };
    const auto exists = [&](const std::string& path) { return treeFiles.contains(path); };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = CheckIncludes(table, c.sources, exists);
        // The counts must agree before the loop, which indexes both lists by the same i; the
        // joined text shows what was really reported.
        ASSERT_EQ(faults.size(), c.faults.size()) << c.name << "\n" << Joined(faults);
        for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i], c.faults[i]) << c.name;
    }
}

TEST(LayerLinks, LinksGoDownNeverRoundAndCoverWhatIsIncluded) {
    const LayerTable table = ParseLayerTable(kReadme);
    struct Case {
        const char* name;
        std::vector<TextFile> cmakeFiles;
        std::vector<TextFile> sources;
        std::vector<std::string> faults;
    };
    // Owns sys/File.h in the cases below: a header belongs to the target of its folder even though
    // add_library does not list it.
    const TextFile sys{"sys/CMakeLists.txt", "add_library(sys_lib STATIC File.cpp)\n"};
    const TextFile text{"core/Text.cpp", "#include \"core/Text.h\"\n#include \"sys/File.h\"\n"};
    // The first case also shows that comments are skipped, that a command may run over several
    // lines, and that a target none of the files defines, PkgConfig::ZLIB, is no fault. Source
    // names are taken relative to their CMakeLists.txt, so main.cpp becomes other/main.cpp. In the
    // last case core_lib reaches sys_lib only through more_lib, and that counts as linked.
    const Case cases[] = {
        {"down",
         {sys, {"core/CMakeLists.txt", "# The core.\nadd_library(core_lib STATIC\n  Text.cpp)\n"
                                       "target_link_libraries(core_lib PUBLIC sys_lib PkgConfig::ZLIB)\n"}},
         {text},
         {}},
        {"up",
         {sys, {"ui/CMakeLists.txt", "add_library(ui_lib STATIC Window.cpp)\n"},
          {"core/CMakeLists.txt", "add_library(core_lib STATIC Text.cpp)\ntarget_link_libraries(core_lib PRIVATE ui_lib)\n"}},
         {},
         {"core/CMakeLists.txt: core_lib (layer core) links ui_lib (layer ui)"}},
        {"round",
         {{"core/CMakeLists.txt", "add_library(a INTERFACE)\nadd_library(b INTERFACE)\n"
                                  "target_link_libraries(a INTERFACE b)\ntarget_link_libraries(b INTERFACE a)\n"}},
         {},
         {"links go round: a -> b -> a"}},
        {"a source in no layer",
         {{"other/CMakeLists.txt", "add_executable(tool main.cpp)\n"}},
         {},
         {"other/CMakeLists.txt: tool builds other/main.cpp, which belongs to no layer"}},
        {"included but not linked",
         {sys, {"core/CMakeLists.txt", "add_library(core_lib STATIC Text.cpp)\n"}},
         {text, {"core/Text.h", "#pragma once\n#include \"sys/File.h\"\n"}},
         {"core/Text.cpp:2 includes sys/File.h of sys_lib, which core_lib does not link",
          "core/Text.h:2 includes sys/File.h of sys_lib, which core_lib does not link"}},
        {"linked through another",
         {sys, {"more/CMakeLists.txt", "add_library(more_lib STATIC Rope.cpp)\ntarget_link_libraries(more_lib PUBLIC sys_lib)\n"},
          {"core/CMakeLists.txt", "add_library(core_lib STATIC Text.cpp)\ntarget_link_libraries(core_lib PUBLIC more_lib)\n"}},
         {text},
         {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = CheckLinks(table, c.cmakeFiles, c.sources);
        ASSERT_EQ(faults.size(), c.faults.size()) << c.name << "\n" << Joined(faults);
        for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i], c.faults[i]) << c.name;
    }
}

// ---- The project itself, against README.md's table.

LayerTable ProjectTable() {
    // A README that cannot be opened reads as empty text, which has no heading and so yields no
    // layers; the callers' size checks then fail.
    std::ifstream in(QUILLO_SOURCE_DIR "/README.md", std::ios::binary);
    return ParseLayerTable(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

TEST(ProjectLayers, EveryIncludeKeepsTheLayersOfTheReadme) {
    const LayerTable table = ProjectTable();
    ASSERT_GE(table.size(), 2u) << "README.md has no layer table under \"Where the code lives\"";
    const std::vector<TextFile> sources = ReadSources(QUILLO_SOURCE_DIR);
    // Without sources there would be no faults either, and the test would pass having checked
    // nothing.
    ASSERT_FALSE(sources.empty());
    // Here the real tree answers which includes are its own files and which come from libraries.
    const auto exists = [](const std::string& path) { return FileExistsUnder(QUILLO_SOURCE_DIR, path); };
    const std::vector<std::string> faults = CheckIncludes(table, sources, exists);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(ProjectLayers, EveryLinkKeepsTheLayersOfTheReadme) {
    const LayerTable table = ProjectTable();
    ASSERT_GE(table.size(), 2u);
    const std::vector<TextFile> cmakeFiles = ReadCMakeFiles(QUILLO_SOURCE_DIR);
    // As with the sources, an empty list would pass without checking a single link.
    ASSERT_FALSE(cmakeFiles.empty());
    const std::vector<std::string> faults = CheckLinks(table, cmakeFiles, ReadSources(QUILLO_SOURCE_DIR));
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

}  // namespace
}  // namespace quillo::testing
