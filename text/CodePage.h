// Code pages of book files and the conversions between them. All narrow text inside the reader is
// cp1251 (the working encoding); book bytes are converted from the book's code page as they are
// read, one byte for one byte, so offsets in converted text equal offsets in the file. UTF-16
// appears only at the platform's edge. The converter is process-wide and built before main runs;
// only its current source code page changes afterwards.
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

// Makes the conversion for Win, DOS, KOI8R or ISO current; any other value changes nothing.
void SetSourceCodePage(int codePage);
// The code page whose conversion is current (kWin when books are read unchanged).
CodePage SourceCodePage();

// Book bytes in the current source code page -> cp1251, same length.
void ToWorking(std::uint8_t* bytes, std::size_t n);
void ToWorking(std::vector<std::uint8_t>& bytes);
void ToWorking(NarrowString& text);
NarrowString ToWorkingCopy(const NarrowString& text);

// cp1251 -> UTF-16, same length, each byte through the Win table; nothing fails.
WideString WorkingToWide(const NarrowString& text);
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
// they are, without a warning. Pass decision.use to SetSourceCodePage.
DetectionDecision DecideDetectedCodePage(CodePage detected);
// The text of a warning, or nullptr for kNone.
const char* DetectionMessageText(DetectionMessage message);
// The texts of the two warnings, exactly as the user sees them.
extern const char kUnknownCodePageMessage[];  // "Unable to detect code page! Select code page manually!"
extern const char kUtf8DetectedMessage[];     // "UFT8 text detected! Make a UTF8 -> TXT conversion from Menu -> Convert!"

}  // namespace quillo
