// File names as the system gives them, bytes of any kind: each comes back as exactly its bytes
// from the reader's UTF-16 form, the text shown for it is valid UTF-8, its stored form in the
// configuration reads back as the same name and survives the store's trimming, a list of them
// survives the recent files' value, and the browser's rows lead back to the very bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browser/FolderRows.h"
#include "fuzz/FuzzSupport.h"
#include "platform/system/NativePath.h"
#include "platform/system/Unicode.h"
#include "settings/SettingsCodecs.h"
#include "store/StoredPath.h"
#include "text/TextHelpers.h"

using namespace quillo;

namespace {

void CheckOneName(const std::string& bytes) {
    const WideString wide = platform::FromNativePath(bytes);
    fuzz::Check(platform::ToNativePath(wide) == bytes, "a name that does not come back as its bytes");
    std::size_t slashes = 0;
    for (const char16_t unit : wide) slashes += unit == u'/';
    std::size_t nativeSlashes = 0;
    for (const char byte : bytes) nativeSlashes += byte == '/';
    fuzz::Check(slashes == nativeSlashes, "a name whose folders changed");

    const WideString shown = platform::Utf8ToUtf16(platform::Utf16ToUtf8(wide), platform::Undecodable::kKeepBytes);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool afterHigh = i > 0 && shown[i - 1] >= 0xD800 && shown[i - 1] <= 0xDBFF;
        fuzz::Check(afterHigh || !platform::IsKeptByte(shown[i]), "text shown for a name that is not UTF-8");
    }

    const NarrowString stored = FormatStoredPath(wide);
    fuzz::Check(!stored.empty() && Trim(stored) == stored, "a stored name that the store would trim or drop");
    fuzz::Check(stored.find('\n') == NarrowString::npos && stored.find(';') == NarrowString::npos,
                "a stored name that would cut the value");
    fuzz::Check(ParseStoredPath(stored) == wide, "a stored name that reads back as another");

    // Any value, hand-written or damaged, reads as some name that is then kept as it reads.
    const WideString read = ParseStoredPath(bytes);
    fuzz::Check(ParseStoredPath(FormatStoredPath(read)) == read, "a read name that changes when it is written again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckOneName(input);

    // The input cut at NUL bytes: the names of one folder.
    std::vector<std::string> names;
    std::string::size_type start = 0;
    while (start <= input.size() && names.size() < 16) {
        const std::string::size_type end = std::min(input.find('\0', start), input.size());
        names.push_back(input.substr(start, end - start));
        start = end + 1;
    }

    std::vector<WideString> paths;
    for (const std::string& name : names) paths.push_back(platform::FromNativePath("/books/" + name));
    fuzz::Check(ParseRecentFiles(FormatRecentFiles(paths)) == paths, "recent files that read back otherwise");

    std::vector<platform::FolderEntry> entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) continue;
        entries.push_back({platform::FromNativePath(name), i % 3 == 0});
    }
    const FolderContents contents = SortFolderEntries(entries);
    const WideString folder = u"/books/";
    for (int row = 0;; ++row) {
        const RowTarget target = RowAt(contents, false, row);
        if (target.kind == RowKind::kNone) break;
        if (target.kind != RowKind::kFile) continue;
        const std::string chosen = platform::ToNativePath(folder + contents.fileNames[target.index]);
        bool given = false;
        for (const std::string& name : names) given = given || chosen == "/books/" + name;
        fuzz::Check(given, "a chosen file whose bytes no entry had");
    }
    return 0;
}
