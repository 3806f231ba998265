// TextEncoding: which encoding a book file's text is in, and a source that gives that text in the
// working encoding, cp1251. The encoding comes from the byte-order mark, else from what the file
// declares (the XML declaration, an HTML meta charset or http-equiv), else from the reader's own
// code page detection over the first bytes. Markup is ASCII in every encoding read here but
// UTF-16, so the decoded bytes can go through the markup converters unchanged.
//
// Characters cp1251 lacks become spaces, as the UTF-8 converter makes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Converter.h"

namespace quillo {

enum class SourceEncoding { kWin1251, kCp866, kKoi8r, kIso88595, kWin1252, kUtf8, kUtf16Le, kUtf16Be };

enum class EncodingOrigin { kByteOrderMark, kDeclared, kDetected };

struct EncodingGuess {
    SourceEncoding encoding = SourceEncoding::kWin1251;
    EncodingOrigin origin = EncodingOrigin::kDetected;
    std::size_t markLength = 0;  // bytes of the byte-order mark, skipped
};

// How much of a file the guess looks at.
constexpr std::size_t kEncodingSampleSize = 64 * 1024;

EncodingGuess GuessEncoding(const std::uint8_t* sample, std::size_t n);
// The encoding a charset name stands for ("UTF-8", "windows-1251", "koi8-r"...), any case.
std::optional<SourceEncoding> EncodingByName(std::string_view name);
// The usual name of an encoding: "UTF-8", "windows-1251".
const char* EncodingName(SourceEncoding encoding);
const char* EncodingOriginText(EncodingOrigin origin);  // "byte-order mark", "declared", "detected"

// True when the bytes are well-formed UTF-8 (a sequence cut by the end of the sample counts as
// well-formed) and hold at least one character beyond ASCII.
bool LooksLikeUtf8(const std::uint8_t* sample, std::size_t n);

// Gives the inner source's text in cp1251. The encoding is guessed from the first
// kEncodingSampleSize bytes at the first read, unless the caller names it.
class DecodingSource final : public ByteSource {
public:
    explicit DecodingSource(ByteSource& inner, std::optional<SourceEncoding> encoding = std::nullopt);

    std::size_t Read(std::uint8_t* into, std::size_t n) override;
    const char* Failure() const override { return inner_.Failure(); }

    // The guess, once the first read has made it.
    const EncodingGuess& Guess() const { return guess_; }

private:
    void Start();
    // Decodes raw_[0..rawSize_) as far as whole characters go, keeping the rest for later.
    void DecodeHeld(bool atEnd);

    ByteSource& inner_;
    std::optional<SourceEncoding> named_;
    EncodingGuess guess_;
    bool started_ = false;
    bool innerEnded_ = false;
    std::vector<std::uint8_t> raw_;      // read from the inner source, not decoded yet
    std::vector<std::uint8_t> decoded_;  // decoded, not handed out yet
    std::size_t decodedAt_ = 0;
};

}  // namespace quillo
