/*
 * Checks a source tree against the layers listed in a README table by scanning text.
 * ParseLayerTable turns the table into a list whose index is the layer's rank, and Place finds the
 * closest entry for a path; both checks rest on these two. CheckIncludes compares the layers at
 * the two ends of a quoted include. CheckLinks does so for CMake targets, then follows their links
 * to see whose headers a target may include. Both hand their edges to Cycles and return faults as
 * lines of text, an empty list when none is found. ReadSources and ReadCMakeFiles supply the texts
 * beforehand.
 */
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace quillo::testing {

namespace {

// Compared with a whole trimmed line, so a reworded heading in the README gives an empty table,
// and then no path has a layer.
constexpr std::string_view kHeading = "## Where the code lives";

// Returns a view into the same characters. A '\r' is taken from the end only, where splitting a
// CRLF text at '\n' leaves it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The views point into text, which must outlive them. Blank lines are kept, so an index plus one
// is the line number; a final '\n' adds no extra line, so "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On the last line end may be npos, and substr then takes all that is left.
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The cells of a table row "| a | b | c |".
std::vector<std::string_view> Cells(std::string_view row) {
    // The outer bars go first, or the split would yield an empty cell before the name and shift
    // the columns.
    row = Trim(row);
    if (row.starts_with('|')) row.remove_prefix(1);
    if (row.ends_with('|')) row.remove_suffix(1);
    std::vector<std::string_view> cells;
    for (;;) {
        const std::size_t bar = row.find('|');
        cells.push_back(Trim(row.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        row.remove_prefix(bar + 1);
    }
    return cells;
}

std::vector<std::string> Backticked(std::string_view cell) {
    std::vector<std::string> names;
    for (;;) {
        const std::size_t open = cell.find('`');
        if (open == std::string_view::npos) break;
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string_view::npos) break;
        std::string name(cell.substr(open + 1, close - open - 1));
        while (name.ends_with('/')) name.pop_back();
        if (!name.empty()) names.push_back(std::move(name));
        cell.remove_prefix(close + 1);
    }
    return names;
}

std::string WithoutExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder's name, so "a.b/c" is returned whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
    return std::string(path.substr(0, dot));
}

// Whether the pattern, where '*' stands for any run of characters but '/', is the whole name.
bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        // Tries each length for the star, from nothing up to the whole name. For "*Dialog" and
        // "GotoDialog" the rest matches once four characters are skipped.
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Matches(pattern.substr(1), name.substr(skip))) return true;
            // Comes after the attempt at this position, so the star may stop right before a '/'
            // but not pass over it.
            if (skip < name.size() && name[skip] == '/') break;
        }
        return false;
    }
    return !name.empty() && pattern.front() == name.front() && Matches(pattern.substr(1), name.substr(1));
}

// An entry covers a path as a folder or as a file without its extension. The '/' check keeps
// "settings" from covering "settingsPage/A.h", and dropping the extension lets one entry cover
// both a header and its source.
bool Covers(std::string_view entry, std::string_view path) {
    if (path.size() > entry.size() && path.starts_with(entry) && path[entry.size()] == '/') return true;
    return Matches(entry, WithoutExtension(path));
}

// How closely an entry names what it covers: the more characters it fixes, the closer.
std::size_t Closeness(std::string_view entry) {
    return entry.size() - static_cast<std::size_t>(std::count(entry.begin(), entry.end(), '*'));
}

struct Include {
    int line;
    std::string path;
};

// The #include "..." lines of a source, comments aside.
std::vector<Include> QuotedIncludes(std::string_view text) {
    std::vector<Include> includes;
    int number = 0;
    for (std::string_view line : Lines(text)) {
        // Counted before any line is skipped, so the reported number is the line's place in the
        // source, from 1.
        ++number;
        line = Trim(line);
        if (!line.starts_with('#')) continue;
        line.remove_prefix(1);
        // Trimming again after the '#' accepts "# include" as well.
        line = Trim(line);
        if (!line.starts_with("include")) continue;
        line.remove_prefix(7);
        line = Trim(line);
        // Includes in angle brackets stop here and are not checked.
        if (!line.starts_with('"')) continue;
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) continue;
        includes.push_back({number, std::string(line.substr(1, close - 1))});
    }
    return includes;
}

// A cycle in a directed graph of names, as "a -> b -> a"; empty when there is none.
std::vector<std::string> Cycles(const std::map<std::string, std::set<std::string>>& edges) {
    std::vector<std::string> cycles;
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    // The member sets already reported, so that a ring is not told again from another starting
    // point.
    std::set<std::set<std::string>> told;
    // A depth-first walk. The lambda takes itself as a parameter because it has no name to call
    // itself by.
    auto visit = [&](auto& self, const std::string& node) -> void {
        state[node] = 1;
        path.push_back(node);
        if (const auto out = edges.find(node); out != edges.end()) {
            for (const std::string& next : out->second) {
                // A node still on the path means this edge closes a ring, made of the path from
                // that node on. With the path x, a, b and an edge from b to a, the text is "a -> b
                // -> a" and x is left out. A name not met before reads as 0 here.
                if (state[next] == 1) {
                    const auto from = std::find(path.begin(), path.end(), next);
                    const std::set<std::string> members(from, path.end());
                    if (!told.insert(members).second) continue;
                    std::string text;
                    for (auto it = from; it != path.end(); ++it) text += *it + " -> ";
                    cycles.push_back(text + next);
                } else if (state[next] == 0) {
                    self(self, next);
                }
            }
        }
        path.pop_back();
        // A finished node is not walked again, so the walk ends even when the graph has rings.
        // Some rings sharing nodes may go unlisted, but at least one is found if there is any.
        state[node] = 2;
    };
    for (const auto& [node, out] : edges) {
        // Starts again from each node not reached so far, since the graph may fall into separate
        // pieces.
        if (state[node] == 0) visit(visit, node);
    }
    return cycles;
}

// The calls of a CMake file, comments taken out: the command's name and its arguments.
struct CMakeCall {
    std::string name;
    // Split at white space, so keywords such as PRIVATE are among them.
    std::vector<std::string> arguments;
};

std::vector<CMakeCall> CMakeCalls(std::string_view text) {
    std::string clean;
    bool inQuote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tracks quotes so that a '#' inside a quoted argument does not start a comment.
        if (c == '"') inQuote = !inQuote;
        if (c == '#' && !inQuote) {
            while (i < text.size() && text[i] != '\n') ++i;
            // The loop's own step passes over the '\n' that ended the comment, so it is put back
            // here to keep the words of neighbouring lines apart.
            clean += '\n';
            continue;
        }
        clean += c;
    }
    std::vector<CMakeCall> calls;
    std::size_t at = 0;
    while (at < clean.size()) {
        const std::size_t open = clean.find('(', at);
        if (open == std::string::npos) break;
        std::size_t nameStart = open;
        // Walks back from the parenthesis over the command's name, but not into the call before
        // it.
        while (nameStart > at && (std::isalnum(static_cast<unsigned char>(clean[nameStart - 1])) || clean[nameStart - 1] == '_')) {
            --nameStart;
        }
        CMakeCall call{clean.substr(nameStart, open - nameStart), {}};
        // Counts nested parentheses, so the call ends at its own closing one; close then stands
        // one past it.
        int depth = 1;
        std::size_t close = open + 1;
        while (close < clean.size() && depth > 0) {
            if (clean[close] == '(') ++depth;
            if (clean[close] == ')') --depth;
            ++close;
        }
        // For "f(ab)", open is 1 and close is 5, which leaves the 2 characters between the
        // parentheses.
        std::istringstream words(clean.substr(open + 1, close - open - 2));
        for (std::string word; words >> word;) call.arguments.push_back(word);
        if (!call.name.empty()) calls.push_back(std::move(call));
        at = close;
    }
    return calls;
}

// Picks the file names out of a target's arguments, passing over its name and keywords such as
// STATIC.
bool IsSourceName(std::string_view word) {
    return word.ends_with(".cpp") || word.ends_with(".c") || word.ends_with(".h");
}

bool IsSkippedFolder(const std::filesystem::path& folder, const std::filesystem::path& root) {
    if (folder.filename().string().starts_with('.')) return true;
    if (std::filesystem::exists(folder / "CMakeCache.txt")) return true;
    // Compared from the root, so only the top folders of these names are left out; "speech/tests"
    // would still be read.
    const std::string inRoot = std::filesystem::relative(folder, root).generic_string();
    return inRoot == "tests" || inRoot == "bench" || inRoot == "fuzz";
}

std::string ReadWhole(const std::filesystem::path& path) {
    // Binary mode leaves line ends as they are; Trim removes the '\r' later. A file that cannot be
    // opened reads as an empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads each file under root whose bare name, without its folder, passes keep.
template <typename Keep>
std::vector<TextFile> ReadTree(const std::filesystem::path& root, Keep keep) {
    std::vector<TextFile> files;
    std::filesystem::recursive_directory_iterator it(root), end;
    for (; it != end; ++it) {
        if (it->is_directory()) {
            // Keeps the iterator from going down into the folder; the continue alone would skip
            // just the folder's own entry.
            if (IsSkippedFolder(it->path(), root)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !keep(it->path().filename().string())) continue;
        // The path is made relative with '/' on every platform, the form in which the table's
        // entries are written.
        files.push_back({std::filesystem::relative(it->path(), root).generic_string(), ReadWhole(it->path())});
    }
    // Directory order is unspecified, so sorting makes the faults come out in the same order on
    // each run.
    std::sort(files.begin(), files.end(), [](const TextFile& a, const TextFile& b) { return a.path < b.path; });
    return files;
}

}  // namespace

LayerTable ParseLayerTable(std::string_view readme) {
    LayerTable table;
    const std::vector<std::string_view> lines = Lines(readme);
    auto line = std::find_if(lines.begin(), lines.end(), [](std::string_view l) { return Trim(l) == kHeading; });
    if (line == lines.end()) return table;
    // Text between the heading and the table is passed over. With no table below, line stays at
    // the end and the result is empty.
    line = std::find_if(line, lines.end(), [](std::string_view l) { return Trim(l).starts_with('|'); });
    // The header row and the rule under it.
    for (int skip = 0; skip < 2 && line != lines.end(); ++skip) ++line;
    for (; line != lines.end() && Trim(*line).starts_with('|'); ++line) {
        const std::vector<std::string_view> cells = Cells(*line);
        // A row without a second cell takes no place in the table, so it does not shift the ranks
        // of the layers after it.
        if (cells.size() < 2) continue;
        table.push_back({std::string(cells[0]), Backticked(cells[1])});
    }
    return table;
}

Placement Place(const LayerTable& table, std::string_view path) {
    Placement best;
    for (std::size_t layer = 0; layer < table.size(); ++layer) {
        for (const std::string& entry : table[layer].entries) {
            if (!Covers(entry, path)) continue;
            // Only a strictly closer entry replaces the best so far, so on a tie the earlier one,
            // from the lower or same layer, stays.
            if (best.layer < 0 || Closeness(entry) > Closeness(best.entry)) best = {static_cast<int>(layer), entry};
        }
    }
    return best;
}

std::vector<std::string> CheckIncludes(const LayerTable& table, const std::vector<TextFile>& sources,
                                       const std::function<bool(const std::string& path)>& exists) {
    std::vector<std::string> faults;
    std::map<std::string, std::set<std::string>> edges;
    for (const TextFile& source : sources) {
        const Placement from = Place(table, source.path);
        if (from.layer < 0) {
            // With no layer of its own to compare from, the file gets this one fault and its
            // includes are not looked at.
            faults.push_back(source.path + " belongs to no layer of the table");
            continue;
        }
        for (const Include& include : QuotedIncludes(source.text)) {
            const std::string where = source.path + ":" + std::to_string(include.line) + " includes " + include.path;
            // The path is looked up as written in the include, so it has to be given from the
            // source root.
            const Placement to = Place(table, include.path);
            if (to.layer < 0) {
                if (exists(include.path)) faults.push_back(where + ", which belongs to no layer");
                continue;
            }
            // A larger index is a higher layer; includes within the same layer pass.
            if (to.layer > from.layer) {
                faults.push_back(where + ": layer " + table[from.layer].name + " reaches up to layer " +
                                 table[to.layer].name);
            }
            if (to.entry != from.entry) edges[from.entry].insert(to.entry);
        }
    }
    for (const std::string& cycle : Cycles(edges)) faults.push_back("includes go round: " + cycle);
    return faults;
}

std::vector<std::string> CheckLinks(const LayerTable& table, const std::vector<TextFile>& cmakeFiles,
                                    const std::vector<TextFile>& sources) {
    std::vector<std::string> faults;
    std::map<std::string, int> targetLayer;  // -1: no sources of its own
    std::map<std::string, std::set<std::string>> links;
    std::map<std::string, std::vector<std::string>> builds;  // a target's sources, from the root
    std::map<std::string, std::string> owner;                // a source's stem -> its target
    for (const TextFile& file : cmakeFiles) {
        // Empty for the root's CMakeLists.txt. For "speech/CMakeLists.txt" it is "speech", which
        // turns the word "A.cpp" into "speech/A.cpp".
        const std::string folder = std::filesystem::path(file.path).parent_path().generic_string();
        for (const CMakeCall& call : CMakeCalls(file.text)) {
            if ((call.name == "add_library" || call.name == "add_executable") && !call.arguments.empty()) {
                const std::string& target = call.arguments.front();
                int layer = -1;
                for (const std::string& word : call.arguments) {
                    if (!IsSourceName(word)) continue;
                    const std::string path = folder.empty() ? word : folder + "/" + word;
                    const Placement placed = Place(table, path);
                    if (placed.layer < 0) {
                        faults.push_back(file.path + ": " + target + " builds " + path + ", which belongs to no layer");
                    }
                    // The target takes the highest layer among its sources, and stays at -1 when
                    // none of them has a layer.
                    layer = std::max(layer, placed.layer);
                    builds[target].push_back(path);
                    // The stem lets an include of "speech/A.h" find the target that builds
                    // "speech/A.cpp". If two targets build the same stem, emplace keeps the first.
                    owner.emplace(WithoutExtension(path), target);
                }
                targetLayer[target] = layer;
            }
        }
    }
    // A second pass, because a target may be linked in a file that comes before the one defining
    // it.
    for (const TextFile& file : cmakeFiles) {
        for (const CMakeCall& call : CMakeCalls(file.text)) {
            if (call.name != "target_link_libraries" || call.arguments.empty()) continue;
            const std::string& target = call.arguments.front();
            for (std::size_t i = 1; i < call.arguments.size(); ++i) {
                const std::string& library = call.arguments[i];
                if (!targetLayer.contains(library)) continue;  // a keyword or a library from elsewhere
                // Recorded before the layers are compared, so targets without a layer still count
                // in the cycle check and in the reach below.
                links[target].insert(library);
                const auto own = targetLayer.find(target);
                if (own == targetLayer.end() || own->second < 0) continue;
                const int theirs = targetLayer[library];
                // A library without sources has -1 and so is never above; theirs is therefore a
                // valid index whenever the fault is written.
                if (theirs > own->second) {
                    faults.push_back(file.path + ": " + target + " (layer " + table[own->second].name + ") links " +
                                     library + " (layer " + table[theirs].name + ")");
                }
            }
        }
    }
    for (const std::string& cycle : Cycles(links)) faults.push_back("links go round: " + cycle);

    // A target's sources, and the headers beside them, include only what the target links.
    std::map<std::string, const TextFile*> byPath;
    // Holds pointers into sources, which stays unchanged throughout the call.
    for (const TextFile& source : sources) byPath[source.path] = &source;
    for (const auto& [target, paths] : builds) {
        std::set<std::string> reach;
        std::vector<std::string> todo{target};
        // Gathers the target itself and all it links, directly or through others. A name already
        // in reach is not expanded again, which ends the loop even when links form a ring.
        while (!todo.empty()) {
            const std::string next = todo.back();
            todo.pop_back();
            if (!reach.insert(next).second) continue;
            for (const std::string& library : links[next]) todo.push_back(library);
        }
        std::set<std::string> files(paths.begin(), paths.end());
        for (const std::string& path : paths) {
            // The header is added by name alone, whether or not it exists; the lookup in byPath
            // below drops those that were not read. The set keeps a header also listed in the
            // CMake file from being checked twice.
            if (path.ends_with(".cpp")) files.insert(WithoutExtension(path) + ".h");
        }
        for (const std::string& path : files) {
            const auto source = byPath.find(path);
            if (source == byPath.end()) continue;
            for (const Include& include : QuotedIncludes(source->second->text)) {
                const auto library = owner.find(WithoutExtension(include.path));
                // A file that no target builds has no owner and is passed over. The target's own
                // files pass because reach contains the target.
                if (library == owner.end() || reach.contains(library->second)) continue;
                faults.push_back(path + ":" + std::to_string(include.line) + " includes " + include.path + " of " +
                                 library->second + ", which " + target + " does not link");
            }
        }
    }
    return faults;
}

std::vector<TextFile> ReadSources(const std::filesystem::path& root) {
    return ReadTree(root, [](const std::string& name) {
        return name.ends_with(".cpp") || name.ends_with(".c") || name.ends_with(".h");
    });
}

// Matches the exact name, so files ending in ".cmake" are not read.
std::vector<TextFile> ReadCMakeFiles(const std::filesystem::path& root) {
    return ReadTree(root, [](const std::string& name) { return name == "CMakeLists.txt"; });
}

// False for a folder as well as for a missing path.
bool FileExistsUnder(const std::filesystem::path& root, const std::string& path) {
    return std::filesystem::is_regular_file(root / path);
}

}  // namespace quillo::testing
