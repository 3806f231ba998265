/*
 * Builds the names of an export's files and moves the finished files into place together. Files
 * are registered with Add while they are written; Commit then renames them in order, or RemoveAll
 * deletes them. Destroying the object before either has run to its end also deletes them.
 */
#include "export/ExportFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quillo {

namespace fs = std::filesystem;

std::string NumberedOutputPath(const std::string& path, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "-%03d", number);
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name or at the start of the file name begins no extension: "my.books/war"
    // becomes "my.books/war-003".
    if (dot == std::string::npos || dot <= nameStart) return path + digits;
    return path.substr(0, dot) + digits + path.substr(dot);
}

std::string TemporaryOutputPath(const std::string& finalPath, const std::string& token) {
    const std::size_t slash = finalPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : finalPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
    return folder + "." + name + "." + token + ".part";
}

ExportFiles::~ExportFiles() {
    if (!done_) RemoveAll();
}

void ExportFiles::Add(const std::string& finalPath, const std::string& temporaryPath) {
    entries_.push_back({finalPath, temporaryPath, false});
}

bool ExportFiles::Commit(std::string& error) {
    for (Entry& entry : entries_) {
        std::error_code code;
        fs::rename(entry.temporaryPath, entry.finalPath, code);
        if (code) {
            error = "cannot rename " + entry.temporaryPath + " to " + entry.finalPath + ": " + code.message();
            RemoveAll();
            return false;
        }
        // Tells RemoveAll which name the file now has, should a later rename fail.
        entry.committed = true;
    }
    done_ = true;
    return true;
}

void ExportFiles::RemoveAll() {
    for (const Entry& entry : entries_) {
        std::error_code code;
        // The error code is ignored, so a file that is already gone doesn't keep the rest from
        // being removed.
        fs::remove(entry.committed ? entry.finalPath : entry.temporaryPath, code);
    }
    entries_.clear();
    done_ = true;
}

std::vector<std::string> ExportFiles::FinalPaths() const {
    std::vector<std::string> paths;
    for (const Entry& entry : entries_) paths.push_back(entry.finalPath);
    return paths;
}

}  // namespace quillo
