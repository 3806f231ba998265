// Code pages of book files and the conversions between them. All narrow text inside the reader is
// cp1251 (the working encoding); book bytes are converted from the book's code page as they are
// read, one byte for one byte, so offsets in converted text equal offsets in the file. UTF-16
// appears only at the platform's edge. The converter is process-wide and built before main runs;
// only its current source code page changes afterwards.
#pragma once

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

WideString WorkingToWide(const NarrowString& text);
NarrowString WideToWorking(const WideString& text);
std::u16string DecodeUtf8(const std::uint8_t* bytes, std::size_t n, char16_t replacement);
inline std::u16string DecodeUtf8(const std::vector<std::uint8_t>& bytes, char16_t replacement) {
    return DecodeUtf8(bytes.data(), bytes.size(), replacement);
}

// The UTF-16 unit a byte stands for in the given code page (kWin, kDos, kKoi8r or kIso).
char16_t DecodeByte(int codePage, std::uint8_t b);
// The cp1251 byte for a UTF-16 unit, or 0 when cp1251 has none.
std::uint8_t EncodeWorking(char16_t u);

inline bool IsUtf8SequenceStart(std::uint8_t b) { return b < 0x80 || (b >= 0xC0 && b <= 0xF7); }
inline bool IsRussianLetter(char16_t u) {
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

CodePage DetectCodePage(const std::uint8_t* sample, std::size_t n);
inline CodePage DetectCodePage(const std::vector<std::uint8_t>& sample) {
    return DetectCodePage(sample.data(), sample.size());
}

NarrowString CodePageName(int codePage);
CodePage ParseCodePage(const NarrowString& name);
std::vector<WideString> CodePageChoices();

// The decision the reader window makes after detecting an open book's code page: which code page
// to use and which warning, if any, to show.
enum class DetectionMessage { kNone, kUnknown, kUtf8 };
struct DetectionDecision {
    CodePage use;
    DetectionMessage message;
};
DetectionDecision DecideDetectedCodePage(CodePage detected);
// The texts of the two warnings, exactly as the user sees them.
extern const char kUnknownCodePageMessage[];  // "Unable to detect code page! Select code page manually!"
extern const char kUtf8DetectedMessage[];     // "UFT8 text detected! Make a UTF8 -> TXT conversion from Menu -> Convert!"

}  // namespace quillo
