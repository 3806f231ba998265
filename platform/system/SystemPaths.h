// Where the program is and where it keeps things: the program's own path (which a driver such as
// quillo-script may replace to give the reader another home), the configuration file's place and the
// per-user runtime folder. Paths are UTF-16 with '/' as the separator, as the reader uses them.
#pragma once

#include <string>

namespace quillo::platform {

// The program's full path: the override when one is set, else /proc/self/exe resolved.
std::u16string ProgramPath();
// Replaces the program path for the rest of the run (empty: back to /proc/self/exe). quillo-script
// --home DIR sets DIR + "/quillo", so the reader finds its configuration in DIR.
void SetProgramPathOverride(const std::u16string& path);

// The configuration file: the program's name with its extension replaced by "cfg" (a name without
// extension gets ".cfg" appended: quillo -> quillo.cfg) in the program's folder when that folder
// can be written; otherwise the same name in $XDG_CONFIG_HOME/quillo (by default
// ~/.config/quillo), which is created when missing.
std::u16string ConfigFilePath();
// The same path without creating the fallback folder, for telling the user where it is.
std::u16string ConfigFilePathToShow();
// The rule alone, for a given program path and a fallback folder, without touching the disk except
// to test whether the program's folder is writable.
std::u16string ConfigFilePathFor(const std::u16string& programPath, const std::u16string& fallbackFolder);

// The folder where the reader keeps the state files of books whose own folder cannot be written:
// $XDG_STATE_HOME/quillo/books (by default ~/.local/state/quillo/books), created private to the
// user when missing. Empty when it cannot be had (no home, or the folders cannot be made).
std::u16string BookStateFolder();
// The same folder's path without creating anything, for telling the user where it is.
std::u16string BookStateFolderPath();

// The user's home folder ($HOME, else the password database's), with '/' at its end, for a file
// browser to start in; empty when there is none.
std::u16string UserHomeFolder();

// The user's runtime folder: $XDG_RUNTIME_DIR when it names a directory; otherwise
// /tmp/quillo-<uid>, created private to the user (a folder owned by someone else or open to others
// is refused). Native UTF-8 path; empty when no safe folder can be had.
std::string RuntimeFolder();

}  // namespace quillo::platform
