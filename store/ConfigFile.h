// ConfigFile: the small key/value store behind every settings file the reader keeps, the
// configuration file beside the program and the state file beside each book. It is an ordered map
// from key to value, read from lines of the form key "=" value and written back in key order. It
// keeps every entry it was given, also those whose keys its user does not know, so hand-written
// entries survive a run.
//
// The file is 8-bit text in the working encoding (cp1251) with CR LF line ends. Reading follows
// the house rules of ReadLines: lines are trimmed, empty lines and lines starting with '#' are
// skipped. A line is its key before the first '=' and its value after it, each trimmed; a line
// without '=', or whose key or value is empty, is no entry. A value may therefore hold '=' (Linux
// file names may), and a key never does. A later line with the same key wins. Lines are read
// whole, however long, up to kConfigLineLimit bytes; a longer line (only a hostile file has one)
// is skipped whole.
//
// Saving never destroys the previous file: the new text goes to a temporary file in the same
// folder, created afresh (never through a link) with the old file's permission bits, flushed to
// disk and then renamed over the old one. A failure at any point leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "support/Strings.h"

namespace quillo {

// The store's reading of a number: leading white space skipped, an optional '+' or '-', then the
// digits up to the first other character; 0 when there are no digits. A number beyond the 32-bit
// range reads as the nearest end of the range rather than wrapping to an unrelated value.
std::int32_t ParseDecimalInt(const NarrowString& text);

// The longest line a load takes: far beyond any entry the reader writes (ten long recent paths,
// thousands of bookmarks), small enough that a hostile file cannot exhaust memory line by line.
inline constexpr std::size_t kConfigLineLimit = std::size_t{1} << 20;

// What a save does when its path is a symbolic link.
enum class LinkSave {
    // The link stays a link and the file it points to is replaced: the configuration file is the
    // user's, who may keep it in a dotfiles folder.
    kReplaceTarget,
    // The link itself is replaced by a regular file and nothing it points to is written: a file
    // that lies in a folder others can write to (a book's state file) must never write through a
    // link someone planted there.
    kReplaceLink,
};

class ConfigFile {
public:
    // Keys compare byte by byte as unsigned bytes, a proper prefix sorting first (std::string's
    // ordering), so 'Zeta' is written before 'alpha' and 0xC0 after 'z'.
    using Entries = std::map<NarrowString, NarrowString>;

    ConfigFile() = default;
    virtual ~ConfigFile() = default;
    ConfigFile(const ConfigFile&) = default;
    ConfigFile& operator=(const ConfigFile&) = default;

    // Forgets every entry, the path and the dirty mark, reads the file (a missing or unreadable
    // file gives no entries) and remembers the path for Save. Always succeeds.
    void Load(const WideString& path);

    // False when no path is known. True without touching the disk when nothing was set since the
    // last Load or successful Save. Otherwise replaces the file with every entry as key "=" value
    // and a CR LF, in key order; true (and clean) only when the new file is completely on disk,
    // false with the old file untouched and the store still dirty otherwise.
    bool Save(LinkSave links = LinkSave::kReplaceTarget);

    // Each creates or replaces the entry and marks the store dirty when the stored text changes (an
    // empty value counts as none, which is how it reads back): a run that sets every key to what it
    // already holds (the settings at every exit) writes nothing and syncs no disk. A line feed cannot be stored inside a value (it would end the line and the
    // rest would be read as an entry of its own), so each is stored as a space.
    void SetInt(const NarrowString& key, std::int32_t value);
    void SetFlag(const NarrowString& key, bool value);
    void SetText(const NarrowString& key, const NarrowString& value);
    void SetWide(const NarrowString& key, const WideString& value);  // through WideToWorking

    // Nothing when the key is missing.
    std::optional<std::int32_t> GetInt(const NarrowString& key) const;    // ParseDecimalInt
    std::optional<bool> GetFlag(const NarrowString& key) const;           // true exactly when it reads as 1
    std::optional<NarrowString> GetText(const NarrowString& key) const;
    std::optional<WideString> GetWide(const NarrowString& key) const;     // through WorkingToWide

    const WideString& Path() const { return path_; }
    bool IsDirty() const { return dirty_; }
    const Entries& AllEntries() const { return entries_; }

    // The text a save writes, before the text mode turns each LF into CR LF.
    NarrowString FormatText() const;

private:
    // Sets the entry's stored text, marking the store dirty when it changes.
    void Store(const NarrowString& key, NarrowString text);

    WideString path_;
    Entries entries_;
    bool dirty_ = false;
};

}  // namespace quillo
