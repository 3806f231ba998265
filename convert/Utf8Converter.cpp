#include "convert/Utf8Converter.h"

#include "text/CodePage.h"

namespace quillo {

BlockOutcome Utf8Converter::ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                                         std::vector<std::uint8_t>& output) {
    // Cut the block before its last sequence start, so a character the block end cuts in two is
    // read whole with the next block (the character at the cut is read again even when it is
    // complete). A block whose only sequence start is its first byte, or that has none, is kept
    // whole: cutting it there would read the same block again for ever.
    std::size_t used = n;
    if (!lastBlock) {
        std::size_t k = n;
        while (k > 0 && !IsUtf8SequenceStart(block[k - 1])) --k;
        if (k > 1) used = k - 1;
    }
    const NarrowString text = WideToWorking(DecodeUtf8(block, used, u' '));
    output.insert(output.end(), text.begin(), text.end());
    return {n - used, false};
}

}  // namespace quillo
