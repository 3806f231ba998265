// The layers of the source tree, checked. The order is written once, in README.md's table under
// "Where the code lives": each row a layer, lowest first, its second column naming in backticks
// the folders and files that belong to it. A name is a folder (`settings/`) or a file without its
// extension (`speech/SpeechEngine`), where '*' stands for any part of a file's name
// (`reading/*Dialog`); a file belongs to the name that covers it most closely (the one with the
// most characters besides '*'), so one part of a folder may sit apart from the rest.
//
// What is checked, and told as one line per fault:
// - every source file of the tree belongs to some layer;
// - an #include "..." reaches only the file's own layer or a lower one, and never a file of the
//   tree that belongs to no layer (the tests, say);
// - the names do not include each other in a cycle, not even within one layer;
// - the libraries and programs of the CMake files do not link in a cycle, and one made of sources
//   links nothing above its own layer (the highest layer of its sources);
// - a library's sources, and the headers beside them, include a file of another library only when
//   they link it, directly or through others.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::testing {

struct Layer {
    std::string name;
    std::vector<std::string> entries;  // "settings", "reading/BookState"; no trailing slash
};

// The layers, lowest first. Empty when the text has no such table.
using LayerTable = std::vector<Layer>;

struct TextFile {
    std::string path;  // from the source root, with '/' between parts: "reading/BookState.cpp"
    std::string text;
};

// The rows of the first table after the heading "## Where the code lives".
LayerTable ParseLayerTable(std::string_view readme);

// The layer (index into table) and the entry a path belongs to; layer -1 when no entry covers it.
struct Placement {
    int layer = -1;
    std::string entry;
};
Placement Place(const LayerTable& table, std::string_view path);

// Faults of the sources' includes. exists tells whether a path names a file of the tree, so that an
// include of a header from elsewhere (a library's) is left alone.
std::vector<std::string> CheckIncludes(const LayerTable& table, const std::vector<TextFile>& sources,
                                       const std::function<bool(const std::string& path)>& exists);

// Faults of the CMake files' targets and links; each file's path is that of its CMakeLists.txt.
// The sources are those the includes are read from.
std::vector<std::string> CheckLinks(const LayerTable& table, const std::vector<TextFile>& cmakeFiles,
                                    const std::vector<TextFile>& sources);

// The tree as the checks read it: the C and C++ sources and the CMake files under root, leaving
// out tests/, bench/, fuzz/, hidden folders and build trees (any folder holding CMakeCache.txt).
std::vector<TextFile> ReadSources(const std::filesystem::path& root);
std::vector<TextFile> ReadCMakeFiles(const std::filesystem::path& root);
bool FileExistsUnder(const std::filesystem::path& root, const std::string& path);

}  // namespace quillo::testing
