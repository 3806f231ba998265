// Exporting a book as speech into sound files: the book is cut into the chunks the reader speaks
// (BookChunker), the chunks are spoken by N worker processes at once, and their audio is written
// in book order as it arrives, into one file or, split by length or at chapter headings, into
// numbered files. Memory stays flat whatever the book's size: only the chunks in flight are held,
// at most a few more than there are workers.
//
// Every chunk is spoken from the same starting state whichever worker takes it (SpeechWorker.h),
// so the samples written are the same for any number of workers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundFileWriter.h"
#include "platform/synthesis/SpeechWorkerPool.h"

namespace quillo {

struct Book;

struct ExportRequest {
    std::int64_t from = 0;  // book bytes [from, to)
    std::int64_t to = 0;
    bool chapters = false;      // a new file at each chapter heading
    double splitMinutes = 0.0;  // > 0: a new file after this much audio, at a sentence end
    std::string outputPath;     // UTF-8; numbered when split or by chapters
    std::string temporaryToken; // makes the temporary names unique (ExportFiles.h)
    // Tags of every file: the book's title, the voice, a comment and the software.
    std::string bookTitle;
    std::string voiceName;
    std::string comment;
    std::string software;
};

struct ExportProgress {
    std::int64_t bookDone = 0;    // bytes of the range written as audio
    std::int64_t bookTotal = 0;   // bytes of the range
    double audioSeconds = 0.0;    // audio written
    double elapsedSeconds = 0.0;  // since the export began
};

struct ExportResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;               // one line, when not ok and not cancelled
    std::vector<std::string> files;  // the files made, in order, when ok
    std::uint64_t samples = 0;       // samples written over all files
    int sampleRate = 0;
};

// Makes a sound file's sink: a new file at temporaryPath with these tags, or null with the reason.
using SinkFactory = std::function<std::unique_ptr<platform::SoundSink>(
    const std::string& temporaryPath, const platform::SoundTags& tags, int sampleRate, std::string& error)>;

class AudioExport {
public:
    // The book must be open with its code page set; workers must be started.
    AudioExport(Book& book, ExportRequest request, platform::SpeechWorkers& workers, SinkFactory sinks);

    // Called about every intervalMs of wall time while the export runs, and once at its end.
    void OnProgress(std::function<void(const ExportProgress&)> progress, int intervalMs);
    // Runs the export to its end. cancelled is asked between the workers' messages; wakeFd (-1:
    // none) is a descriptor that becomes readable when cancelled may have changed, so that a
    // cancel is seen at once.
    ExportResult Run(const std::function<bool()>& cancelled, int wakeFd = -1);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace quillo
