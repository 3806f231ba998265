#include "convert/Converter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/system/NativePath.h"

namespace quillo {

const char kConvertErrorMessage[] = "Error while converting file!!!";

namespace {

struct StatusText {
    ConvertStatus status;
    const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {ConvertStatus::kOk, "converted"},
    {ConvertStatus::kInputNotOpened, "cannot open the input file"},
    {ConvertStatus::kSameFile, "the input and output are the same file"},
    {ConvertStatus::kOutputNotOpened, "cannot open the output file for writing"},
    {ConvertStatus::kShortRead, "the input file could not be read whole"},
    {ConvertStatus::kWriteFailed, "the output file could not be written"},
};

// True when both names lead to one file: the same device and inode, whatever links or path
// spellings lie between. A name that does not exist yet cannot be the input.
bool NameTheSameFile(const WideString& first, const WideString& second) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(platform::ToNativePath(first),
                                                  platform::ToNativePath(second), error);
    return same && !error;
}

// Pushes the last buffered bytes out of the stream so that a full disk shows now, not silently
// when the file is closed, and asks for the file to be put on disk: the reader opens the result
// as a book at once. The disk request itself may be refused (a pipe or a device cannot be synced);
// only a refused write counts, and that sets the stream's error mark.
bool FinishOutput(TextFile& output) {
    output.FlushToDisk();
    return !output.HasError();
}

}  // namespace

const char* ConvertStatusText(ConvertStatus status) {
    for (const StatusText& entry : kStatusTexts) {
        if (entry.status == status) return entry.text;
    }
    return "unknown failure";
}

ConvertResult Converter::ConvertFile(const WideString& inputPath, const WideString& outputPath) {
    TextFile input;
    if (!input.Open(inputPath, u"rb")) return {ConvertStatus::kInputNotOpened};
    // Opening the output for writing empties it, so this check must come first: if the output
    // were the input, the user's book would be gone before a single byte was read.
    if (NameTheSameFile(inputPath, outputPath)) return {ConvertStatus::kSameFile};
    TextFile output;
    if (!output.Open(outputPath, u"wb")) return {ConvertStatus::kOutputNotOpened};
    return ConvertOpened(input, output);
}

ConvertResult Converter::ConvertOpened(TextFile& input, TextFile& output) {
    const std::int64_t size = std::max<std::int32_t>(input.Size(), 0);
    std::vector<std::uint8_t> block;
    block.reserve(kBlockSize);
    // Room for a full batch, one more block and the labels it may add, so appending rarely
    // has to grow the buffer.
    std::vector<std::uint8_t> buffer;
    buffer.reserve(kWriteThreshold + 4 * kBlockSize);

    std::int64_t start = 0;
    while (start < size) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, size - start));
        input.SeekTo(start);
        if (input.ReadBytes(block, n) < n) return FailPartWay(ConvertStatus::kShortRead, input, output);
        const bool lastBlock = start + static_cast<std::int64_t>(n) == size;
        BlockOutcome outcome = ProcessBlock(block.data(), n, lastBlock, buffer);
        if (outcome.stop) break;
        // A carry of the whole block would read the same block for ever; the converters never
        // ask for it, and the loop does not trust them to.
        if (outcome.carry >= n) outcome.carry = 0;
        if (buffer.size() > kWriteThreshold && !WriteBuffer(output, buffer)) {
            return FailPartWay(ConvertStatus::kWriteFailed, input, output);
        }
        start += static_cast<std::int64_t>(n - outcome.carry);
    }

    if (!WriteBuffer(output, buffer) || !FinishOutput(output)) {
        return FailPartWay(ConvertStatus::kWriteFailed, input, output);
    }
    input.Close();
    output.Close();
    return {ConvertStatus::kOk};
}

bool Converter::WriteBuffer(TextFile& output, std::vector<std::uint8_t>& buffer) {
    if (buffer.empty()) return true;
    PrepareForWrite(buffer);
    const bool written = output.WriteBytes(buffer);
    buffer.clear();
    return written;
}

ConvertResult Converter::FailPartWay(ConvertStatus status, TextFile& input, TextFile& output) {
    input.Close();
    output.Close();
    if (errorHandler_) errorHandler_();
    return {status};
}

}  // namespace quillo
