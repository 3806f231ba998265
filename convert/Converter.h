// Converter: the contract shared by the three converters (XML/HTML, FB2, UTF-8) and the
// block-by-block conversion they all run on. The input is read in blocks of 10,000 bytes; a
// converter may hand back the tail of a block (an unfinished tag, entity or UTF-8 sequence), and
// the next block then starts at the first byte handed back, so that tail is read again whole.
// Output collects in a buffer that is written whenever it holds more than 40,000 bytes, so
// memory stays small whatever the size of the file.
//
// A converter never writes over its own input: when the output names the same file as the input
// (also through a link or another spelling of the path), nothing is opened for writing. The output
// is written into a new temporary file beside it and renamed over the name at the end, so a FIFO,
// a device or a link planted under the name is never opened, and a failed conversion leaves the
// old file as it was.
//
// Besides files, a converter reads any ByteSource (an archive entry, a decoded stream): the same
// block loop, with the carried bytes kept in memory instead of read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/Strings.h"
#include "support/TextFile.h"

namespace quillo {

// The text the converter dialog shows when a conversion fails part-way.
extern const char kConvertErrorMessage[];  // "Error while converting file!!!"

enum class ConvertStatus {
    kOk,
    kInputNotOpened,   // the input cannot be opened for reading
    kSameFile,         // the output is the input file itself; nothing was touched
    kOutputNotOpened,  // the output cannot be opened for writing
    kShortRead,        // a block read fewer bytes than the input's size promised
    kWriteFailed,      // the output did not take all the bytes written to it
    kOutputNotRegular, // the output is a FIFO, a device, a socket or a folder; nothing was opened
    kOutputIsLink,     // the output given is a link that does not lead to a regular file of the user's
    kNotConvertible,   // the input is none of the kinds the converter reads (detail says what it is)
    kInputRefused,     // the input cannot be read safely or whole: damaged, encrypted, too large
};

// Whose the output's name is. A name the user gave may be a link to one of the user's own files,
// which is then written; a name the program made up is never followed: a link there is replaced.
enum class OutputName { kProposed, kGiven };

// A short English sentence for each status, for command-line tools ("the input and output are
// the same file").
const char* ConvertStatusText(ConvertStatus status);

struct ConvertResult {
    ConvertResult() = default;
    ConvertResult(ConvertStatus status, std::string detail = {}) : status(status), detail(std::move(detail)) {}

    ConvertStatus status = ConvertStatus::kOk;
    std::string detail;  // for kNotConvertible and kInputRefused: what was found, in a few words
    bool Succeeded() const { return status == ConvertStatus::kOk; }
    explicit operator bool() const { return Succeeded(); }
};

// What a converter asks of the block loop after processing one block.
struct BlockOutcome {
    std::size_t carry = 0;  // bytes at the end of the block to read again with the next block
    bool stop = false;      // end the conversion now, successfully, after the final write
};

// A stream of input bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to n bytes; fewer only at the end of the input or when reading failed.
    virtual std::size_t Read(std::uint8_t* into, std::size_t n) = 0;
    // Why reading failed, once it has; nullptr while all is well.
    virtual const char* Failure() const { return nullptr; }
};

// Bytes held in memory as a source.
class MemorySource final : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t Read(std::uint8_t* into, std::size_t n) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class Converter {
public:
    static constexpr std::size_t kBlockSize = 10000;
    static constexpr std::size_t kWriteThreshold = 40000;

    virtual ~Converter() = default;

    // Converts the file at inputPath into outputPath. Fails without touching anything when the
    // input cannot be opened, when the output is the input file itself, or when the output cannot
    // be opened. A failure after the output was opened (a short read, a refused write) calls the
    // error handler and leaves in the output what had been written so far.
    // A FIFO, a device or a folder as the output is refused at once, and so is a given name that
    // is a link to anything but a regular file of the user's.
    ConvertResult ConvertFile(const WideString& inputPath, const WideString& outputPath,
                              OutputName outputName = OutputName::kProposed);

    // The block loop on files the caller has opened: input with "rb" (its size as measured at
    // opening decides how much is read), output with "wb". Closes both before it returns.
    ConvertResult ConvertOpened(TextFile& input, TextFile& output);

    // The block loop over a source, appending to `buffer` and writing it to `output` in batches;
    // the rest stays in the buffer for the caller, who may go on with another source and writes
    // the end with WriteBuffer. kInputRefused (with the source's failure) or kWriteFailed.
    ConvertResult ConvertSource(ByteSource& input, std::vector<std::uint8_t>& buffer, TextFile& output);
    bool WriteBuffer(TextFile& output, std::vector<std::uint8_t>& buffer);
    // How many times WriteBuffer wrote (a caller tells by it whether bytes it appended are still
    // in the buffer).
    std::size_t WritesDone() const { return writes_; }

    // Called once when a conversion fails part-way (short read or refused write); the converter
    // dialog shows kConvertErrorMessage from it. No handler means nothing is shown.
    void SetErrorHandler(std::function<void()> handler) { errorHandler_ = std::move(handler); }

    // Called now and then while a conversion runs, with how much of the input has been read and
    // how much there is, in the converter's own unit (bytes of the file, or of an archive's
    // entries unpacked). Only the converters of whole books report.
    using ProgressHandler = std::function<void(std::uint64_t done, std::uint64_t total)>;
    void SetProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }

protected:
    // Called before the first block of every input, for a converter that keeps state between
    // blocks.
    virtual void StartInput() {}

    // Converts the opened input into the opened output (both closed before it returns). The
    // standard form is the block loop over the file; a converter of archives reads them its own way.
    virtual ConvertResult ConvertInto(const WideString& /*inputPath*/, TextFile& input, TextFile& output) {
        return ConvertOpened(input, output);
    }

    void ReportProgress(std::uint64_t done, std::uint64_t total) {
        if (progress_) progress_(done, total);
    }

    // Calls the error handler, if there is one.
    void NotifyError() {
        if (errorHandler_) errorHandler_();
    }

    // Processes block[0..n), appending to output. lastBlock is true when the block ends at the
    // input's size. The carry must be below n so the conversion always moves forward.
    virtual BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                                      std::vector<std::uint8_t>& output) = 0;

    // Turns the buffer into the bytes that go to the file, just before each write.
    virtual void PrepareForWrite(std::vector<std::uint8_t>& /*output*/) {}

private:
    ConvertResult FailPartWay(ConvertStatus status, TextFile& input, TextFile& output);

    std::function<void()> errorHandler_;
    ProgressHandler progress_;
    std::size_t writes_ = 0;
};

// Appends bytes [first, last) of a block to an output buffer.
inline void AppendBytes(std::vector<std::uint8_t>& output, const std::uint8_t* first,
                        const std::uint8_t* last) {
    output.insert(output.end(), first, last);
}

}  // namespace quillo
