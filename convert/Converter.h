// Converter: the contract shared by the three converters (XML/HTML, FB2, UTF-8) and the
// block-by-block conversion they all run on. The input is read in blocks of 10,000 bytes; a
// converter may hand back the tail of a block (an unfinished tag, entity or UTF-8 sequence), and
// the next block then starts at the first byte handed back, so that tail is read again whole.
// Output collects in a buffer that is written whenever it holds more than 40,000 bytes, so
// memory stays small whatever the size of the file.
//
// A converter never writes over its own input: when the output names the same file as the input
// (also through a link or another spelling of the path), nothing is opened for writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
};

// A short English sentence for each status, for command-line tools ("the input and output are
// the same file").
const char* ConvertStatusText(ConvertStatus status);

struct ConvertResult {
    ConvertStatus status = ConvertStatus::kOk;
    bool Succeeded() const { return status == ConvertStatus::kOk; }
    explicit operator bool() const { return Succeeded(); }
};

// What a converter asks of the block loop after processing one block.
struct BlockOutcome {
    std::size_t carry = 0;  // bytes at the end of the block to read again with the next block
    bool stop = false;      // end the conversion now, successfully, after the final write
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
    ConvertResult ConvertFile(const WideString& inputPath, const WideString& outputPath);

    // The block loop on files the caller has opened: input with "rb" (its size as measured at
    // opening decides how much is read), output with "wb". Closes both before it returns.
    ConvertResult ConvertOpened(TextFile& input, TextFile& output);

    // Called once when a conversion fails part-way (short read or refused write); the converter
    // dialog shows kConvertErrorMessage from it. No handler means nothing is shown.
    void SetErrorHandler(std::function<void()> handler) { errorHandler_ = std::move(handler); }

protected:
    // Processes block[0..n), appending to output. lastBlock is true when the block ends at the
    // input's size. The carry must be below n so the conversion always moves forward.
    virtual BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                                      std::vector<std::uint8_t>& output) = 0;

    // Turns the buffer into the bytes that go to the file, just before each write.
    virtual void PrepareForWrite(std::vector<std::uint8_t>& /*output*/) {}

private:
    bool WriteBuffer(TextFile& output, std::vector<std::uint8_t>& buffer);
    ConvertResult FailPartWay(ConvertStatus status, TextFile& input, TextFile& output);

    std::function<void()> errorHandler_;
};

// Appends bytes [first, last) of a block to an output buffer.
inline void AppendBytes(std::vector<std::uint8_t>& output, const std::uint8_t* first,
                        const std::uint8_t* last) {
    output.insert(output.end(), first, last);
}

}  // namespace quillo
