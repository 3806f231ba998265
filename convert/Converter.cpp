#include "convert/Converter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/system/NativePath.h"
#include "platform/system/OutputTarget.h"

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
    {ConvertStatus::kOutputNotRegular, "the output is not a regular file (a FIFO, a device or a folder)"},
    {ConvertStatus::kOutputIsLink, "the output is a link that does not lead to a regular file of yours"},
    {ConvertStatus::kNotConvertible, "the input is not a kind of book this converter reads"},
    {ConvertStatus::kInputRefused, "the input cannot be converted"},
};

// How many fresh temporary names are tried when one is taken meanwhile.
constexpr int kTemporaryAttempts = 16;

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

std::size_t MemorySource::Read(std::uint8_t* into, std::size_t n) {
    const std::size_t count = std::min(n, size_ - at_);
    std::copy(data_ + at_, data_ + at_ + count, into);
    at_ += count;
    return count;
}

ConvertResult Converter::ConvertFile(const WideString& inputPath, const WideString& outputPath,
                                     OutputName outputName) {
    TextFile input;
    if (!input.Open(inputPath, u"rb")) return {ConvertStatus::kInputNotOpened};
    // Opening the output for writing empties it, so this check must come first: if the output
    // were the input, the user's book would be gone before a single byte was read.
    if (NameTheSameFile(inputPath, outputPath)) return {ConvertStatus::kSameFile};

    // The name is looked at, never opened: opening a FIFO for writing waits for a reader.
    const platform::OutputTarget target = platform::InspectOutput(outputPath);
    WideString replaced = outputPath;
    switch (target.kind) {
        case platform::OutputTargetKind::kNotRegular: return {ConvertStatus::kOutputNotRegular};
        case platform::OutputTargetKind::kNoFolder: return {ConvertStatus::kOutputNotOpened};
        case platform::OutputTargetKind::kOtherLink:
            if (outputName == OutputName::kGiven) return {ConvertStatus::kOutputIsLink};
            break;  // a link under a made-up name is replaced as a link
        case platform::OutputTargetKind::kLinkToOwnFile:
            if (outputName == OutputName::kGiven) replaced = target.resolved;
            break;
        case platform::OutputTargetKind::kNew:
        case platform::OutputTargetKind::kRegularFile: break;
    }
    // A replaced file keeps its permission bits, from the new file's creation on; a link lends
    // none unless it was followed.
    const std::optional<unsigned> permissions =
        replaced != outputPath || target.kind == platform::OutputTargetKind::kRegularFile ? target.permissions
                                                                                           : std::nullopt;

    TextFile output;
    WideString temporary;
    for (int attempt = 0; attempt < kTemporaryAttempts && !output.IsOpen(); ++attempt) {
        temporary = platform::TemporaryNameBeside(replaced);
        output.CreateNew(temporary, u"wb", permissions);
    }
    if (!output.IsOpen()) return {ConvertStatus::kOutputNotOpened};

    ConvertResult result = ConvertInto(inputPath, input, output);
    input.Close();
    output.Close();
    // A short read keeps what was converted before it, as the output; any other failure leaves
    // the old output as it was.
    const bool keep = result.Succeeded() || result.status == ConvertStatus::kShortRead;
    if (!keep || !platform::ReplaceWith(temporary, replaced)) {
        platform::RemoveQuietly(temporary);
        if (keep) return {ConvertStatus::kWriteFailed};
    }
    return result;
}

ConvertResult Converter::ConvertOpened(TextFile& input, TextFile& output) {
    StartInput();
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

ConvertResult Converter::ConvertSource(ByteSource& input, std::vector<std::uint8_t>& buffer, TextFile& output) {
    StartInput();
    std::vector<std::uint8_t> block(kBlockSize);
    std::size_t held = 0;  // bytes carried over, at the front of the block
    bool ended = false;
    for (;;) {
        std::size_t n = held;
        if (!ended) {
            const std::size_t wanted = kBlockSize - held;
            const std::size_t got = input.Read(block.data() + held, wanted);
            n += got;
            ended = got < wanted;
        }
        if (const char* failure = input.Failure()) return {ConvertStatus::kInputRefused, failure};
        if (n == 0) break;
        BlockOutcome outcome = ProcessBlock(block.data(), n, ended, buffer);
        if (outcome.stop) break;
        if (outcome.carry >= n) outcome.carry = 0;
        if (buffer.size() > kWriteThreshold && !WriteBuffer(output, buffer)) return {ConvertStatus::kWriteFailed};
        if (ended && outcome.carry == 0) break;
        std::copy(block.begin() + static_cast<std::ptrdiff_t>(n - outcome.carry),
                  block.begin() + static_cast<std::ptrdiff_t>(n), block.begin());
        held = outcome.carry;
    }
    return {};
}

bool Converter::WriteBuffer(TextFile& output, std::vector<std::uint8_t>& buffer) {
    if (buffer.empty()) return true;
    PrepareForWrite(buffer);
    ++writes_;
    const bool written = output.WriteBytes(buffer);
    buffer.clear();
    return written;
}

ConvertResult Converter::FailPartWay(ConvertStatus status, TextFile& input, TextFile& output) {
    input.Close();
    output.Close();
    NotifyError();
    return {status};
}

}  // namespace quillo
