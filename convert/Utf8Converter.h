// Utf8Converter: rewrites a UTF-8 text file in the working encoding, cp1251, so the reader can
// show it; the reader's code page detection recommends it when it meets UTF-8. Every decoded
// character gives one byte; characters cp1251 lacks, invalid bytes and characters beyond the
// 16-bit range become spaces. Line ends and ASCII pass through unchanged.
#pragma once

#include "convert/Converter.h"

namespace quillo {

// UTF-8 bytes b[0..n) to cp1251 by the converter's rules (WideToWorking over DecodeUtf8 with a
// space for what cannot be decoded), one byte per character into out, which has room for n bytes;
// gives the count written. A sequence cut by the end of the bytes becomes a space.
std::size_t Utf8ToWorking(const std::uint8_t* b, std::size_t n, std::uint8_t* out);

class Utf8Converter : public Converter {
protected:
    BlockOutcome ProcessBlock(const std::uint8_t* block, std::size_t n, bool lastBlock,
                              std::vector<std::uint8_t>& output) override;
};

}  // namespace quillo
