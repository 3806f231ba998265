// The files an export writes: their names (OUT, or OUT-001, OUT-002 … when the book is split),
// and the rule that nothing half-written is ever left under them. Each file is written under a
// temporary name beside it and renamed to its own only when the whole export has succeeded; a
// failed or cancelled export removes every file it made.
#pragma once

#include <string>
#include <vector>

namespace quillo {

// "dir/book.opus", 3 -> "dir/book-003.opus"; a name without extension gets the number at its end.
std::string NumberedOutputPath(const std::string& path, int number);

// The temporary name a file is written under until the export ends: a hidden name in the same
// folder, made unique by the caller's token, say its process id ("dir/.book.opus.1234.part").
std::string TemporaryOutputPath(const std::string& finalPath, const std::string& token);

class ExportFiles {
public:
    ExportFiles() = default;
    // Removes every file not committed.
    ~ExportFiles();
    ExportFiles(const ExportFiles&) = delete;
    ExportFiles& operator=(const ExportFiles&) = delete;

    // Remembers that the file for finalPath is being written at temporaryPath.
    void Add(const std::string& finalPath, const std::string& temporaryPath);
    // Renames every file to its own name. False with the reason when one cannot be; every file
    // of the export is removed then.
    bool Commit(std::string& error);
    // Removes every file of the export (temporary or already renamed).
    void RemoveAll();
    // The final names, in order.
    std::vector<std::string> FinalPaths() const;

private:
    struct Entry {
        std::string finalPath;
        std::string temporaryPath;
        bool committed = false;
    };
    std::vector<Entry> entries_;
    bool done_ = false;
};

}  // namespace quillo
