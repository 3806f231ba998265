// Code pages of book files and the conversions between them. All narrow text inside the reader is
// cp1251 (the working encoding); book bytes are converted from the book's code page as they are
// read, one byte for one byte, so offsets in converted text equal offsets in the file. UTF-16
// appears only at the platform's edge. The conversion tables are process-wide, built before main
// runs and never changed; which code page a book is read in belongs to the open book (text/Book.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/Strings.h"

namespace quillo {

enum CodePage : int {
    kAuto = 0,
    kWin = 1,
    kDos = 2,
    kKoi8r = 3,
    kIso = 4,
    kUtf8 = 5,             // a detection result only, never stored
    kUnknownCodePage = 6,  // detection could not decide; also any unknown name
};

constexpr std::uint8_t kReplacementByte = 0x20;

// True for the four code pages a book can be read in: Win, DOS, KOI8R and ISO.
constexpr bool IsBookCodePage(int codePage) { return codePage >= kWin && codePage <= kIso; }

// Book bytes in the source code page -> cp1251, same length, in place. A source that is not a
// book code page (Auto, UTF-8, unknown) reads the bytes unchanged, as Win does.
void ToWorking(CodePage source, std::uint8_t* bytes, std::size_t n);
void ToWorking(CodePage source, std::vector<std::uint8_t>& bytes);
void ToWorking(CodePage source, NarrowString& text);
NarrowString ToWorkingCopy(CodePage source, const NarrowString& text);

// cp1251 -> UTF-16, same length, each byte through the Win table; nothing fails.
WideString WorkingToWide(const NarrowString& text);
// One cp1251 byte as UTF-16, through the same table.
char16_t WorkingCharToWide(char c);
// UTF-16 -> cp1251, same length. A unit without a cp1251 equivalent (U+0000, box drawing, every
// unit at or above U+2328, unpaired surrogates) becomes kReplacementByte.
NarrowString WideToWorking(const WideString& text);
// Lenient UTF-8 -> UTF-16: continuation bytes are not checked; a stray continuation byte, a
// sequence cut by the end of the input and 0xF8-0xFF each give one space (0x20); a code point
// above U+FFFF gives the replacement.
std::u16string DecodeUtf8(const std::uint8_t* bytes, std::size_t n, char16_t replacement);
inline std::u16string DecodeUtf8(const std::vector<std::uint8_t>& bytes, char16_t replacement) {
    return DecodeUtf8(bytes.data(), bytes.size(), replacement);
}

// The UTF-16 unit a byte stands for in the given code page (kWin, kDos, kKoi8r or kIso).
char16_t DecodeByte(int codePage, std::uint8_t b);
// The cp1251 byte for a UTF-16 unit, or 0 when cp1251 has none.
std::uint8_t EncodeWorking(char16_t u);

constexpr bool IsUtf8SequenceStart(std::uint8_t b) { return b < 0x80 || (b >= 0xC0 && b <= 0xF7); }
constexpr bool IsRussianLetter(char16_t u) {
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

// The seven counters detection computes over a sample of raw book bytes: the Russian letters
// under each reading, and for Win and KOI8R the capitals found inside words that begin with a
// small letter. utf8 counts Russian letters of the UTF-8 reading; its score is twice that.
struct DetectionCounts {
    std::uint32_t win = 0;
    std::uint32_t winAnomalies = 0;
    std::uint32_t dos = 0;
    std::uint32_t koi8r = 0;
    std::uint32_t koi8rAnomalies = 0;
    std::uint32_t iso = 0;
    std::uint32_t utf8 = 0;
};
DetectionCounts CountDetection(const std::uint8_t* sample, std::size_t n);
// The decision over the counters: Win, DOS, KOI8R, ISO, Utf8 or UnknownCodePage.
CodePage ChooseCodePage(const DetectionCounts& counts);

// One of Win, DOS, KOI8R, ISO, Utf8, UnknownCodePage. Looks at every byte given; callers pass at
// most the first 1000 bytes of a book.
CodePage DetectCodePage(const std::uint8_t* sample, std::size_t n);
inline CodePage DetectCodePage(const std::vector<std::uint8_t>& sample) {
    return DetectCodePage(sample.data(), sample.size());
}

// The settings name: "Auto", "Win", "DOS", "KOI8R", "ISO"; "UnknownCodePage" for anything else.
NarrowString CodePageName(int codePage);
// Exact, case-sensitive match of a settings name; anything else is kUnknownCodePage.
CodePage ParseCodePage(const NarrowString& name);
std::vector<WideString> CodePageChoices();

// The decision the reader window makes after detecting an open book's code page: which code page
// to use and which warning, if any, to show.
enum class DetectionMessage { kNone, kUnknown, kUtf8 };
struct DetectionDecision {
    CodePage use;
    DetectionMessage message;
};
// UnknownCodePage and Utf8 are shown as Win with their warning; the four code pages are used as
// they are, without a warning. decision.use is the code page to read the book in.
DetectionDecision DecideDetectedCodePage(CodePage detected);
// The text of a warning, or nullptr for kNone.
const char* DetectionMessageText(DetectionMessage message);
// The texts of the two warnings, exactly as the user sees them.
extern const char kUnknownCodePageMessage[];  // "Unable to detect code page! Select code page manually!"
extern const char kUtf8DetectedMessage[];     // "UTF-8 text detected! Make a UTF8 -> TXT conversion from Menu -> Convert!"

}  // namespace quillo
