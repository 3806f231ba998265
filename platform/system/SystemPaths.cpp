/*
 * Works out the program's path and the folders that follow from it or from the environment.
 * Environment values count only when absolute, and each lookup falls back to the home folder or to
 * /tmp, or gives an empty string. The functions that only show a path share their rule with those
 * that create folders, so both name the same place. The program path override is the only state
 * kept here.
 */
#include "platform/system/SystemPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/system/NativePath.h"

namespace quillo::platform {

namespace {

// Guards OverridePath; hold it for every use of the string that function returns by reference.
std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::u16string& OverridePath() {
    static std::u16string path;
    return path;
}

// An unset, empty or relative value is rejected, so the result never depends on the current
// folder.
bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && IsAbsolute(pw->pw_dir)) {
        return pw->pw_dir;
    }
    return {};
}

std::string ConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); IsAbsolute(xdg)) {
        return xdg;
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

std::string StateHome() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); IsAbsolute(xdg)) {
        return xdg;
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/state";
}

// Creates the folder and its missing parents, private to the user. True when it exists afterwards.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    // Makes one level per pass, starting after the leading '/': "/home/u/.config" tries "/home",
    // "/home/u", then the whole path, when find gives npos. A level that is already there is fine.
    for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat st {};
    // EEXIST is also reported for a plain file, so the end result has to be checked to be a
    // folder.
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::u16string ConfigName(const std::u16string& programName) {
    const std::size_t dot = programName.rfind(u'.');
    // A dot in first place starts a hidden name, not an extension: ".quillo" gives ".quillo.cfg",
    // while "quillo.bin" gives "quillo.cfg".
    if (dot == std::u16string::npos || dot == 0) {
        return programName + u".cfg";
    }
    return programName.substr(0, dot + 1) + u"cfg";
}

std::u16string ConfigFallbackFolder() {
    const std::string configHome = ConfigHome();
    // Without any home the fallback is /tmp itself, with no subfolder.
    return FromNativePath(configHome.empty() ? std::string("/tmp") : configHome + "/quillo");
}

}  // namespace

std::u16string ProgramPath() {
    {
        // The lock covers the test and the copy being returned, and is released before the link is
        // read.
        std::lock_guard<std::mutex> lock(OverrideMutex());
        if (!OverridePath().empty()) {
            return OverridePath();
        }
    }
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return {};
    }
    // readlink adds no terminating NUL, so its count alone tells where the path ends.
    buffer.resize(static_cast<std::size_t>(n));
    return FromNativePath(buffer);
}

void SetProgramPathOverride(const std::u16string& path) {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    OverridePath() = path;
}

std::u16string ConfigFilePathFor(const std::u16string& programPath, const std::u16string& fallbackFolder) {
    const std::size_t slash = programPath.rfind(u'/');
    // A program directly in the root keeps "/" as its folder; a bare name means the current
    // folder.
    const std::u16string folder = slash == std::u16string::npos ? u"." : programPath.substr(0, slash == 0 ? 1 : slash);
    const std::u16string name = ConfigName(slash == std::u16string::npos ? programPath : programPath.substr(slash + 1));
    if (access(ToNativePath(folder).c_str(), W_OK) == 0) {
        // The root already ends in '/', so it is dropped here to avoid "//quillo.cfg".
        return (folder == u"/" ? u"" : folder) + u"/" + name;
    }
    return fallbackFolder + u"/" + name;
}

std::u16string ConfigFilePathToShow() { return ConfigFilePathFor(ProgramPath(), ConfigFallbackFolder()); }

std::u16string ConfigFilePath() {
    const std::u16string fallback = ConfigFallbackFolder();
    const std::u16string path = ConfigFilePathFor(ProgramPath(), fallback);
    // The prefix shows that the fallback was chosen, and only then is it created. The added '/'
    // keeps a sibling such as "quillo-old" from matching.
    if (path.compare(0, fallback.size() + 1, fallback + u"/") == 0) {
        MakeFolders(ToNativePath(fallback));
    }
    return path;
}

std::u16string UserHomeFolder() {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    if (home.back() != '/') home += '/';
    return FromNativePath(home);
}

std::u16string BookStateFolderPath() {
    const std::string stateHome = StateHome();
    return stateHome.empty() ? std::u16string() : FromNativePath(stateHome + "/quillo/books");
}

std::u16string BookStateFolder() {
    const std::u16string folder = BookStateFolderPath();
    return !folder.empty() && MakeFolders(ToNativePath(folder)) ? folder : std::u16string();
}

std::string RuntimeFolder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); IsAbsolute(xdg)) {
        struct stat st {};
        if (stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) {
            return xdg;
        }
    }
    // /tmp is shared by every user: a folder of our own in it, refused when someone else made it
    // first or it is a link, so no other user can take the lock or plant files in its place.
    const uid_t uid = getuid();
    const std::string folder = "/tmp/quillo-" + std::to_string(uid);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    struct stat st {};
    // lstat reports a link as a link, so it fails the folder test. Any permission for group or
    // others also refuses it: 0700 passes, 0750 does not.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

}  // namespace quillo::platform
