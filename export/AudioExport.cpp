/*
 * Turns a range of a book into sound files by handing text chunks to the speech workers and
 * writing their audio in book order. Run repeats three steps: Dispatch gives idle workers the next
 * chunks, Poll brings their events to OnEvent, and WriteReadyChunks moves on as chunks finish. Job
 * numbers carry the order: audio for nextWrite goes straight to the sink, while audio for later
 * jobs waits in inFlight. Files are written under temporary names and committed together after the
 * last one closes; a cancel or an error removes them instead.
 */
#include "export/AudioExport.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "export/BookChunker.h"
#include "export/ExportFiles.h"
#include "platform/tts/Cp1251.h"

namespace quillo {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A chunk handed to a worker, with its audio as far as it has come while an earlier chunk is
// still being written.
struct Pending {
    ExportChunk chunk;
    // Holds audio only until the chunk's turn comes; StartChunk then empties it.
    std::vector<std::int16_t> samples;
    bool started = false;  // its audio goes straight to the file
    bool done = false;
};

}  // namespace

struct AudioExport::Impl {
    Impl(Book& book, ExportRequest request, platform::SpeechWorkers& workers, SinkFactory sinks)
        : request(std::move(request)),
          workers(workers),
          sinks(std::move(sinks)),
          chunker(book, this->request.from, this->request.to, this->request.chapters),
          numbered(this->request.chapters || this->request.splitMinutes > 0.0) {}

    bool Dispatch();
    void OnEvent(const platform::WorkerEvent& event);
    bool WriteReadyChunks();
    bool StartChunk(Pending& pending);
    bool Write(const std::int16_t* samples, std::size_t count);
    bool OpenFile(const ExportChunk& chunk);
    bool CloseFile();
    // Keeps the first error, since later ones are often its consequences, and returns false so
    // that a caller can return the call itself.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    ExportProgress Progress() const {
        const double rate = workers.SampleRate() > 0 ? workers.SampleRate() : 1;
        return {bookDone, request.to - request.from, static_cast<double>(totalSamples) / rate, SecondsSince(start)};
    }

    // Must stay declared before chunker and numbered: members are initialised in declaration
    // order, and those two read this one because the constructor's parameter has been moved from.
    ExportRequest request;
    platform::SpeechWorkers& workers;
    SinkFactory sinks;
    BookChunker chunker;
    const bool numbered;
    std::function<void(const ExportProgress&)> progress;
    int progressIntervalMs = 250;
    Clock::time_point start;

    std::map<std::uint64_t, Pending> inFlight;  // by job number, which is the chunk's place in order
    std::uint64_t nextJob = 0;
    // The job whose audio may go to the file; lower numbers are finished and erased.
    std::uint64_t nextWrite = 0;
    bool chunksEnded = false;

    ExportFiles files;
    std::unique_ptr<platform::SoundSink> sink;
    std::string sinkPath;  // the final name of the file being written
    int fileNumber = 0;
    std::uint64_t fileSamples = 0;
    std::uint64_t totalSamples = 0;
    std::int64_t bookDone = 0;
    std::string error;
    // Points at Run's own argument, so it is valid only while Run is executing.
    const std::function<bool()>* cancelled = nullptr;
    bool stopped = false;  // a cancel was seen while writing
};

bool AudioExport::Impl::Dispatch() {
    // A chunk goes out only while few enough are ahead of the one being written, which bounds the
    // audio held in memory whatever the book's length.
    const std::uint64_t window = static_cast<std::uint64_t>(workers.Count() + workers.Count() / 2 + 1);
    for (int worker = 0; worker < workers.Count() && !chunksEnded; ++worker) {
        // Four workers give a window of 4 + 2 + 1 = 7, so with job 10 being written, jobs up to 16
        // may go out.
        if (!workers.Idle(worker) || nextJob >= nextWrite + window) continue;
        Pending pending;
        if (!chunker.Next(pending.chunk)) {
            chunksEnded = true;
            break;
        }
        // The text is converted before the chunk is moved into the map, and the entry is there
        // before Submit, so an event for the job finds it.
        const std::string utf8 = platform::SpeechTextToUtf8(pending.chunk.text);
        const std::uint64_t job = nextJob++;
        inFlight.emplace(job, std::move(pending));
        if (!workers.Submit(worker, job, utf8)) return Fail(workers.Error());
    }
    return true;
}

void AudioExport::Impl::OnEvent(const platform::WorkerEvent& event) {
    auto found = inFlight.find(event.job);
    if (found == inFlight.end()) {
        Fail("a speech worker answered for a text it was not given");
        return;
    }
    Pending& pending = found->second;
    if (event.kind == platform::WorkerEvent::kAudio) {
        if (event.job == nextWrite) {
            if (StartChunk(pending)) Write(event.samples, event.count);
        } else {
            pending.samples.insert(pending.samples.end(), event.samples, event.samples + event.count);
        }
        return;
    }
    // A finished chunk is only marked here; WriteReadyChunks erases it when its turn comes, which
    // may be much later.
    pending.done = true;
    if (!event.ok) Fail("the speech of the text at byte " + std::to_string(pending.chunk.offset) + " failed");
}

bool AudioExport::Impl::OpenFile(const ExportChunk& chunk) {
    ++fileNumber;
    sinkPath = numbered ? NumberedOutputPath(request.outputPath, fileNumber) : request.outputPath;
    platform::SoundTags tags;
    tags.title = request.chapters && !chunk.heading.empty() ? platform::SpeechTextToUtf8(chunk.heading) : request.bookTitle;
    tags.album = request.bookTitle;
    tags.artist = request.voiceName;
    tags.trackNumber = std::to_string(fileNumber);
    tags.comment = request.comment;
    tags.software = request.software;
    const std::string temporary = TemporaryOutputPath(sinkPath, request.temporaryToken);
    std::string reason;
    sink = sinks(temporary, tags, workers.SampleRate(), reason);
    if (!sink) return Fail("cannot write " + sinkPath + ": " + reason);
    // Recorded once the sink exists, so that Run can commit or remove the file later.
    files.Add(sinkPath, temporary);
    fileSamples = 0;
    return true;
}

bool AudioExport::Impl::CloseFile() {
    if (!sink) return true;
    const bool closed = sink->Close();
    // The reason is read before the reset destroys the sink that holds it.
    const std::string reason = sink->Error();
    sink.reset();
    if (!closed) return Fail("cannot write " + sinkPath + ": " + reason);
    return true;
}

// The first call for a chunk settles which file it belongs to and writes the audio held back so
// far; later calls only report whether an error has occurred.
bool AudioExport::Impl::StartChunk(Pending& pending) {
    if (pending.started) return error.empty();
    pending.started = true;
    if (!error.empty()) return false;
    // A chapter that starts while the current file has no samples stays in that file, so no empty
    // file is left behind.
    const bool chapterBreak = request.chapters && pending.chunk.startsChapter && fileSamples > 0;
    if (sink && chapterBreak && !CloseFile()) return false;
    if (!sink && !OpenFile(pending.chunk)) return false;
    std::vector<std::int16_t> early;
    early.swap(pending.samples);
    return Write(early.data(), early.size());
}

bool AudioExport::Impl::Write(const std::int16_t* samples, std::size_t count) {
    // A slow encoder (Opus) takes seconds over a chunk held back while an earlier one was
    // spoken, so the samples go in pieces with a look at the cancel between them.
    constexpr std::size_t kPiece = 32768;
    while (count > 0) {
        if (!error.empty() || stopped) return false;
        if (cancelled && *cancelled && (*cancelled)()) {
            stopped = true;
            return false;
        }
        // 80000 samples go out as 32768, 32768 and 14464, with the cancel asked before each piece.
        const std::size_t n = std::min(count, kPiece);
        if (!sink->Write(samples, n)) return Fail("cannot write " + sinkPath + ": " + sink->Error());
        fileSamples += n;
        totalSamples += n;
        samples += n;
        count -= n;
    }
    return error.empty();
}

// Called after each poll. If job 5 finishes when 6 and 7 are already done, one call writes out all
// three and stops at job 8.
bool AudioExport::Impl::WriteReadyChunks() {
    for (;;) {
        auto found = inFlight.find(nextWrite);
        if (found == inFlight.end()) return true;
        Pending& pending = found->second;
        // The next chunk in order writes what it has so far, and goes on straight to the file.
        if (!StartChunk(pending)) return false;
        if (!pending.done) return true;
        // Progress counts from the start of the range: with from at 1000, a chunk of 500 at offset
        // 4000 gives 3500.
        bookDone = pending.chunk.offset + static_cast<std::int64_t>(pending.chunk.text.size()) - request.from;
        const double minutes = static_cast<double>(fileSamples) / workers.SampleRate() / 60.0;
        // A file ends only after a chunk that ends a sentence, so it can run past splitMinutes.
        // The next StartChunk finds no sink and opens the next file, so a split after the last
        // chunk leaves no empty one.
        if (request.splitMinutes > 0.0 && pending.chunk.endsSentence && minutes >= request.splitMinutes && !CloseFile()) {
            return false;
        }
        inFlight.erase(found);
        ++nextWrite;
    }
}

AudioExport::AudioExport(Book& book, ExportRequest request, platform::SpeechWorkers& workers, SinkFactory sinks)
    : impl_(std::make_shared<Impl>(book, std::move(request), workers, std::move(sinks))) {}

void AudioExport::OnProgress(std::function<void(const ExportProgress&)> progress, int intervalMs) {
    impl_->progress = std::move(progress);
    impl_->progressIntervalMs = std::max(10, intervalMs);
}

ExportResult AudioExport::Run(const std::function<bool()>& cancelled, int wakeFd) {
    Impl& d = *impl_;
    d.start = Clock::now();
    Clock::time_point lastProgress = d.start;
    ExportResult result;
    result.sampleRate = d.workers.SampleRate();
    const auto onEvent = [&d](const platform::WorkerEvent& event) { d.OnEvent(event); };
    // Capped at 250 ms so that a long progress interval does not delay the look at the cancel.
    const int pollMs = std::min(d.progressIntervalMs, 250);
    d.cancelled = &cancelled;
    for (;;) {
        if (d.stopped || (cancelled && cancelled())) {
            result.cancelled = true;
            break;
        }
        if (!d.Dispatch()) break;
        // Checked after Dispatch, which is what finds the end of the chunks.
        if (d.chunksEnded && d.inFlight.empty()) break;
        if (!d.workers.Poll(pollMs, onEvent, wakeFd)) {
            d.Fail(d.workers.Error());
            break;
        }
        // OnEvent returns nothing, so its failures are picked up from error here.
        if (!d.error.empty() || !d.WriteReadyChunks()) {
            if (d.stopped) result.cancelled = true;
            break;
        }
        if (d.progress && std::chrono::duration<double, std::milli>(Clock::now() - lastProgress).count() >= d.progressIntervalMs) {
            lastProgress = Clock::now();
            d.progress(d.Progress());
        }
    }
    if (!result.cancelled && d.error.empty()) {
        // A range that gave no chunk at all still makes one (empty) file.
        if (!d.sink && d.fileNumber == 0) {
            ExportChunk none;
            d.OpenFile(none);
        }
        if (d.CloseFile() && d.error.empty()) {
            std::string reason;
            if (d.files.Commit(reason)) {
                result.ok = true;
                result.files = d.files.FinalPaths();
            } else {
                d.Fail(reason);
            }
        }
    }
    // After a cancel or failure the sink may still be open; it is dropped before its temporary
    // file is removed.
    d.sink.reset();
    if (!result.ok) d.files.RemoveAll();
    result.samples = d.totalSamples;
    // A cancel is reported without an error text, even if one was recorded.
    result.error = result.cancelled ? std::string() : d.error;
    if (d.progress) d.progress(d.Progress());
    return result;
}

}  // namespace quillo
