// The export's ordering, splitting and cleaning up, with workers that answer out of order and
// "speak" each byte of a chunk as one sample of its value, so that the audio written is the book's
// text and shows at once what went where.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "export/AudioExport.h"
#include "export/ExportFiles.h"
#include "tests/app/TestFiles.h"
#include "text/Book.h"

namespace quillo {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Ten samples a second: a minute of audio is 600 bytes of the book.
constexpr int kFakeRate = 10;

// Each worker has one slot: Submit fills it and Poll answers and empties it. There are no threads,
// so every event arrives inside the exporter's own call to Poll and a run goes the same way each
// time.
class FakeWorkers : public platform::SpeechWorkers {
public:
    explicit FakeWorkers(int count) : jobs_(count) {}
    int Count() const override { return static_cast<int>(jobs_.size()); }
    int SampleRate() const override { return kFakeRate; }
    bool Idle(int worker) const override { return !jobs_[worker].has_value(); }
    bool Submit(int worker, std::uint64_t job, std::string_view utf8) override {
        // The text is copied, because a string_view doesn't keep its bytes alive until the next
        // Poll. A job already in the slot would be replaced, so the caller has to ask Idle first.
        jobs_[worker] = Job{job, std::string(utf8)};
        ++submitted;
        // Counted after the job is stored, so the figure includes it.
        maxInFlight = std::max(maxInFlight, static_cast<int>(std::count_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return j.has_value(); })));
        return true;
    }
    // Answers only once every worker is busy (or no more come), the last worker first, each text
    // in two pieces.
    bool Poll(int, const std::function<void(const platform::WorkerEvent&)>& onEvent, int) override {
        ++polls;
        // Going from the highest number down turns the order round: jobs 0, 1 and 2 given to
        // workers 0, 1 and 2 are answered as 2, 1, 0. Idle workers are skipped.
        for (int w = Count() - 1; w >= 0; --w) {
            if (!jobs_[w]) continue;
            // A copy, since the slot is emptied before the last event while the id is still needed
            // for it.
            const Job job = *jobs_[w];
            // One sample for each byte. The events point into this vector, which lives until the
            // end of the round, so a receiver has to copy what it wants to keep.
            std::vector<std::int16_t> samples(job.text.begin(), job.text.end());
            // With an odd length the second piece is the longer one: 5 samples become 2 and 3. A
            // text of one byte gives an empty first piece, so the receiver also meets a count of
            // 0.
            const std::size_t half = samples.size() / 2;
            platform::WorkerEvent event;
            event.worker = w;
            event.job = job.id;
            event.kind = platform::WorkerEvent::kAudio;
            event.samples = samples.data();
            event.count = half;
            onEvent(event);
            event.samples = samples.data() + half;
            event.count = samples.size() - half;
            onEvent(event);
            // The slot is freed before kDone is sent, so a receiver that looks for an idle worker
            // on that event already finds this one.
            jobs_[w].reset();
            event.kind = platform::WorkerEvent::kDone;
            // A failing job has delivered all its audio by now; the failure shows only in this
            // last event.
            event.ok = job.id != failJob;
            onEvent(event);
        }
        return true;
    }
    const std::string& Error() const override { return error_; }

    int submitted = 0;
    int polls = 0;
    int maxInFlight = 0;
    // The largest 64-bit value stands for "none fails", as job numbers in these tests don't get
    // near it.
    std::uint64_t failJob = ~0ull;

private:
    struct Job {
        std::uint64_t id;
        std::string text;
    };
    std::vector<std::optional<Job>> jobs_;
    std::string error_;
};

// Writes each sample as one byte into the file, so a file's content is the text spoken into it.
// The disk holds limit bytes over all the files.
class ByteSink : public platform::SoundSink {
public:
    // The byte count is a reference shared by all the sinks of one export, which makes the limit
    // one for the whole disk. The variable must outlive every sink.
    ByteSink(const std::string& path, std::size_t limit, std::size_t& written)
        : file_(path, std::ios::binary), limit_(limit), written_(written) {}
    bool Write(const std::int16_t* samples, std::size_t count) override {
        // Checked before anything is written, so a refused piece adds no bytes. Filling the disk
        // exactly is still allowed, and with the default limit, the largest size_t, the check does
        // not trigger.
        if (written_ + count > limit_) {
            error_ = "No space left on device";
            return false;
        }
        // The cast undoes the widening done in Poll, so each byte of the book comes back
        // unchanged.
        for (std::size_t i = 0; i < count; ++i) file_.put(static_cast<char>(samples[i]));
        written_ += count;
        return true;
    }
    bool Close() override {
        file_.close();
        return true;
    }
    const std::string& Error() const override { return error_; }

private:
    std::ofstream file_;
    std::size_t limit_;
    std::size_t& written_;
    std::string error_;
};

std::string ReadAll(const std::string& path) {
    // Binary mode keeps each \r\n as two bytes, which the chapter test compares. A file that can't
    // be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared. Names beginning with a dot are listed too, which is how a leftover temporary file
    // would be noticed.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Sentences(int count) {
    std::string text;
    // A sentence is 26 bytes plus the digits of its number. Ten take 27 bytes each, the next
    // ninety 28, so Sentences(100) is 270 + 2520 = 2790 bytes.
    for (int i = 0; i < count; ++i) text += "Sentence number " + std::to_string(i) + " is here. ";
    return text;
}

// The tags are collected as each sink is opened, so their count is the number of files begun, even
// when the export fails and result lists none of them.
struct ExportRun {
    ExportResult result;
    std::vector<platform::SoundTags> tags;
};

class AudioExportTest : public ::testing::Test {
protected:
    // The output has a folder of its own, apart from book.txt, so every name found in it was put
    // there by the exporter.
    void SetUp() override { fs::create_directory(folder_.Root() / "out"); }

    ExportRun Export(const std::string& bookBytes, ExportRequest request, FakeWorkers& workers,
               std::size_t sinkLimit = ~std::size_t{0}, std::function<bool()> cancelled = {}) {
        // The stream is a temporary that is closed at the end of this statement, so the whole book
        // is on disk before it is opened below.
        std::ofstream(folder_.Native("book.txt"), std::ios::binary) << bookBytes;
        Book book;
        book.bookPath = folder_.Path("book.txt");
        EXPECT_TRUE(book.file.Open(book.bookPath, u"rb"));
        // A request that leaves to at 0 means the whole book, which lets most tests pass a nearly
        // empty request.
        if (request.to == 0) request.to = static_cast<std::int64_t>(bookBytes.size());
        request.outputPath = Out("book.wav");
        request.temporaryToken = "test";
        request.bookTitle = "book";
        request.voiceName = "Voice";
        ExportRun run;
        // Declared before the exporter, so it is destroyed after it and after any sink the
        // exporter still holds.
        std::size_t written = 0;
        AudioExport exporter(book, request, workers,
                             [&run, &written, sinkLimit](const std::string& path, const platform::SoundTags& tags, int,
                                                         std::string&) -> std::unique_ptr<platform::SoundSink> {
                                 run.tags.push_back(tags);
                                 return std::make_unique<ByteSink>(path, sinkLimit, written);
                             });
        run.result = exporter.Run(cancelled);
        return run;
    }
    std::string Out(const std::string& name) const { return (folder_.Root() / "out" / name).string(); }
    std::vector<std::string> OutFiles() const { return FilesIn(folder_.Root() / "out"); }

    TempFolder folder_;
};

TEST_F(AudioExportTest, WritesTheBookInOrderWhateverOrderTheWorkersAnswerIn) {
    const std::string book = Sentences(300);
    FakeWorkers workers(4);
    const ExportRun run = Export(book, {}, workers);
    ASSERT_TRUE(run.result.ok) << run.result.error;
    EXPECT_EQ(run.result.files, std::vector<std::string>{Out("book.wav")});
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"book.wav"}) << "no temporary file is left";
    EXPECT_EQ(ReadAll(Out("book.wav")), book);
    // One byte is one sample here, so the number of samples must equal the length of the book.
    EXPECT_EQ(run.result.samples, book.size());
    // Memory stays bounded: never more chunks out than the workers (the window is larger).
    EXPECT_LE(workers.maxInFlight, 4);
    ASSERT_EQ(run.tags.size(), 1u);
    EXPECT_EQ(run.tags[0].title, "book");
    EXPECT_EQ(run.tags[0].artist, "Voice");
    EXPECT_EQ(run.tags[0].trackNumber, "1");
}

TEST_F(AudioExportTest, SpeaksExactlyTheRangeAsked) {
    const std::string book = Sentences(100);
    FakeWorkers workers(3);
    ExportRequest request;
    // The start is included and the end is not: 2501 - 1000 = 1501 bytes. Neither end falls on a
    // sentence boundary (the sentence around 1000 begins at 998), so widening the range to whole
    // sentences would be caught.
    request.from = 1000;
    request.to = 2501;
    const ExportRun run = Export(book, request, workers);
    ASSERT_TRUE(run.result.ok) << run.result.error;
    EXPECT_EQ(ReadAll(Out("book.wav")), book.substr(1000, 1501));
}

TEST_F(AudioExportTest, SplitFilesEndAtSentenceEndsAfterTheLengthAndAreNumberedInOrder) {
    // Two minutes are 1200 bytes here. A run of text without any sentence end cannot be cut, so
    // the file that reaches two minutes inside it goes on to the sentence end after it.
    const std::string book = Sentences(60) + std::string(2100, 'x') + ". " + Sentences(120);
    FakeWorkers workers(5);
    ExportRequest request;
    // Two minutes at ten samples a second are 1200 bytes. The first sentence end past that is at
    // 1222. The next file then has 448 bytes of sentences before the run of x, passes 1200 inside
    // the run, and must go on to the ". " behind it.
    request.splitMinutes = 2.0;
    const ExportRun run = Export(book, request, workers);
    ASSERT_TRUE(run.result.ok) << run.result.error;
    ASSERT_GE(run.result.files.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < run.result.files.size(); ++i) {
        EXPECT_EQ(run.result.files[i], NumberedOutputPath(Out("book.wav"), static_cast<int>(i) + 1));
        const std::string text = ReadAll(run.result.files[i]);
        joined += text;
        // The last file takes whatever is left, so it may be short and is excused from these two
        // checks. For the others the space after the full stop belongs to the file that ends
        // there.
        if (i + 1 < run.result.files.size()) {
            EXPECT_GE(text.size(), 1200u) << i;
            EXPECT_EQ(text.substr(text.size() - 2), ". ") << "file " << i << " ends inside a sentence";
        }
        EXPECT_EQ(run.tags[i].trackNumber, std::to_string(i + 1));
    }
    // Joined in order, the files must give back the book byte for byte, so nothing is lost or
    // spoken twice at a cut.
    EXPECT_EQ(joined, book);
    EXPECT_EQ(OutFiles().size(), run.result.files.size());
}

TEST_F(AudioExportTest, ChaptersStartFilesOfTheirOwnTitledByTheirHeadings) {
    const std::string book = "Foreword. " + Sentences(20) + "\r\n\r\nChapter 1\r\n\r\n" + Sentences(40) +
                             "\r\n\r\nChapter 2\r\n\r\n" + Sentences(5);
    FakeWorkers workers(3);
    ExportRequest request;
    request.chapters = true;
    const ExportRun run = Export(book, request, workers);
    ASSERT_TRUE(run.result.ok) << run.result.error;
    ASSERT_EQ(run.result.files.size(), 3u);
    // rfind with position 0 tests whether the text starts with the heading. The blank lines before
    // a heading therefore belong to the file before it.
    EXPECT_EQ(ReadAll(run.result.files[1]).rfind("Chapter 1\r\n", 0), 0u);
    EXPECT_EQ(ReadAll(run.result.files[2]).rfind("Chapter 2\r\n", 0), 0u);
    EXPECT_EQ(ReadAll(run.result.files[0]) + ReadAll(run.result.files[1]) + ReadAll(run.result.files[2]), book);
    // The text ahead of the first heading has no title of its own and takes that of the book; the
    // album is the book's title in the chapter files as well.
    EXPECT_EQ(run.tags[0].title, "book");
    EXPECT_EQ(run.tags[1].title, "Chapter 1");
    EXPECT_EQ(run.tags[2].title, "Chapter 2");
    EXPECT_EQ(run.tags[2].album, "book");
    EXPECT_EQ(run.result.files[2], Out("book-003.wav"));
}

// One way for an export to stop early. The other ways are switched off in each case by the largest
// value of their type, or by -1 for the cancelling.
struct FailureCase {
    const char* name;
    std::size_t sinkLimit;
    std::uint64_t failJob;
    int cancelAfterPolls;  // -1: never
    const char* error;     // the start of the message; empty when cancelled
};

class AudioExportFailure : public AudioExportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AudioExportFailure, LeavesNoFileBehind) {
    const FailureCase& c = GetParam();
    const std::string book = Sentences(400);
    FakeWorkers workers(3);
    workers.failJob = c.failJob;
    ExportRequest request;
    request.splitMinutes = 1.0;  // files already finished are removed too
    int polls = 0;
    const ExportRun run = Export(book, request, workers, c.sinkLimit,
                           [&] { return c.cancelAfterPolls >= 0 && polls++ >= c.cancelAfterPolls; });
    EXPECT_FALSE(run.result.ok);
    EXPECT_EQ(run.result.cancelled, c.cancelAfterPolls >= 0);
    EXPECT_EQ(run.result.error.rfind(c.error, 0), 0u) << run.result.error;
    // Without this the empty folder checked next would prove little. A file is full after 600
    // bytes, so the 5000 bytes of the full disk are reached after several files, and both the
    // finished ones and the one being written have to go.
    EXPECT_GT(run.tags.size(), 1u) << "some files were begun";
    EXPECT_EQ(OutFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AudioExportFailure,
    ::testing::Values(FailureCase{"DiskFull", 5000, ~0ull, -1, "cannot write "},
                      FailureCase{"SpeechFailed", ~std::size_t{0}, 9, -1, "the speech of the text at byte "},
                      FailureCase{"Cancelled", ~std::size_t{0}, ~0ull, 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFiles, NumberedAndTemporaryNames) {
    // The number goes before the last extension and is padded to three digits, growing beyond that
    // when needed, as 1000 does. A dot in a folder name, as in "a.b/book", doesn't count as the
    // start of an extension.
    EXPECT_EQ(NumberedOutputPath("dir/book.opus", 3), "dir/book-003.opus");
    EXPECT_EQ(NumberedOutputPath("a.b/book", 12), "a.b/book-012");
    EXPECT_EQ(NumberedOutputPath("book.txt.mp3", 1000), "book.txt-1000.mp3");
    // The temporary file lies in the same folder as the output. It has a leading dot, and the
    // token and ".part" follow the full name, extension included, so it can't be taken for a
    // finished file.
    EXPECT_EQ(TemporaryOutputPath("dir/book.opus", "77"), "dir/.book.opus.77.part");
    EXPECT_EQ(TemporaryOutputPath("book.opus", "77"), ".book.opus.77.part");
}

}  // namespace
}  // namespace quillo
