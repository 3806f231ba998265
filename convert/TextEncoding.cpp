#include "convert/TextEncoding.h"

#include <algorithm>
#include <array>

#include "convert/Utf8Converter.h"
#include "text/CodePage.h"

namespace quillo {

namespace {

struct EncodingNameEntry {
    std::string_view name;  // lower case
    SourceEncoding encoding;
};

// Charset labels as documents write them. ASCII and Latin-1 are read as windows-1252, as browsers
// read them.
constexpr EncodingNameEntry kEncodingNames[] = {
    {"utf-8", SourceEncoding::kUtf8},          {"utf8", SourceEncoding::kUtf8},
    {"unicode-1-1-utf-8", SourceEncoding::kUtf8},
    {"windows-1251", SourceEncoding::kWin1251}, {"cp1251", SourceEncoding::kWin1251},
    {"x-cp1251", SourceEncoding::kWin1251},    {"win-1251", SourceEncoding::kWin1251},
    {"koi8-r", SourceEncoding::kKoi8r},        {"koi8r", SourceEncoding::kKoi8r},
    {"koi8", SourceEncoding::kKoi8r},          {"koi8-u", SourceEncoding::kKoi8r},
    {"cskoi8r", SourceEncoding::kKoi8r},
    {"ibm866", SourceEncoding::kCp866},        {"cp866", SourceEncoding::kCp866},
    {"866", SourceEncoding::kCp866},           {"csibm866", SourceEncoding::kCp866},
    {"iso-8859-5", SourceEncoding::kIso88595}, {"iso8859-5", SourceEncoding::kIso88595},
    {"iso_8859-5", SourceEncoding::kIso88595}, {"cyrillic", SourceEncoding::kIso88595},
    {"windows-1252", SourceEncoding::kWin1252}, {"cp1252", SourceEncoding::kWin1252},
    {"iso-8859-1", SourceEncoding::kWin1252},  {"iso8859-1", SourceEncoding::kWin1252},
    {"latin1", SourceEncoding::kWin1252},      {"us-ascii", SourceEncoding::kWin1252},
    {"ascii", SourceEncoding::kWin1252},
    {"utf-16", SourceEncoding::kUtf16Le},      {"utf-16le", SourceEncoding::kUtf16Le},
    {"utf-16be", SourceEncoding::kUtf16Be},
};

struct EncodingLabel {
    SourceEncoding encoding;
    const char* name;
};
constexpr EncodingLabel kEncodingLabels[] = {
    {SourceEncoding::kWin1251, "windows-1251"}, {SourceEncoding::kCp866, "IBM866"},
    {SourceEncoding::kKoi8r, "KOI8-R"},         {SourceEncoding::kIso88595, "ISO-8859-5"},
    {SourceEncoding::kWin1252, "windows-1252"}, {SourceEncoding::kUtf8, "UTF-8"},
    {SourceEncoding::kUtf16Le, "UTF-16LE"},     {SourceEncoding::kUtf16Be, "UTF-16BE"},
};

// windows-1252 at 0x80-0x9F; the rest of it is Latin-1, byte for code point. 0 where it has none.
constexpr char16_t kWin1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// How much of the file a declaration is looked for in, as browsers look.
constexpr std::size_t kDeclarationSpan = 1024;

char Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); }

bool IsLabelChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
}

// The label after position `at` (just past "charset" or "encoding"): optional spaces, "=",
// optional spaces and quote, then the label's characters.
std::string_view LabelAfter(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size() || text[at] != '=') return {};
    ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '"' || text[at] == '\'')) ++at;
    std::size_t end = at;
    while (end < text.size() && IsLabelChar(text[end])) ++end;
    return text.substr(at, end - at);
}

// The charset an ASCII-compatible document declares in its first bytes (lower case): the XML
// declaration's encoding, else a charset inside a meta element.
std::optional<SourceEncoding> DeclaredEncoding(const std::uint8_t* sample, std::size_t n) {
    std::string head;
    head.reserve(std::min(n, kDeclarationSpan));
    for (std::size_t i = 0; i < n && i < kDeclarationSpan; ++i) head += Lower(sample[i]);
    const std::string_view text = head;

    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n')) ++start;
    if (text.substr(start).starts_with("<?xml")) {
        const std::size_t end = text.find("?>", start);
        const std::size_t key = text.find("encoding", start);
        if (key != std::string_view::npos && key < end) {
            if (const auto found = EncodingByName(LabelAfter(text, key + 8))) return found;
        }
    }
    for (std::size_t key = text.find("charset"); key != std::string_view::npos; key = text.find("charset", key + 7)) {
        const std::size_t open = text.rfind('<', key);
        if (open == std::string_view::npos || !text.substr(open).starts_with("<meta")) continue;
        if (text.find('>', open) < key) continue;
        if (const auto found = EncodingByName(LabelAfter(text, key + 7))) return found;
    }
    return std::nullopt;
}

std::size_t SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

std::uint8_t WorkingOrSpace(char16_t u) {
    const std::uint8_t byte = EncodeWorking(u);
    return byte != 0 ? byte : kReplacementByte;
}

CodePage BookCodePageOf(SourceEncoding encoding) {
    switch (encoding) {
        case SourceEncoding::kCp866: return kDos;
        case SourceEncoding::kKoi8r: return kKoi8r;
        case SourceEncoding::kIso88595: return kIso;
        default: return kWin;
    }
}

}  // namespace

std::optional<SourceEncoding> EncodingByName(std::string_view name) {
    std::string lower;
    for (const char c : name) lower += Lower(static_cast<std::uint8_t>(c));
    for (const EncodingNameEntry& entry : kEncodingNames) {
        if (entry.name == lower) return entry.encoding;
    }
    return std::nullopt;
}

const char* EncodingName(SourceEncoding encoding) {
    for (const EncodingLabel& label : kEncodingLabels) {
        if (label.encoding == encoding) return label.name;
    }
    return "?";
}

const char* EncodingOriginText(EncodingOrigin origin) {
    switch (origin) {
        case EncodingOrigin::kByteOrderMark: return "byte-order mark";
        case EncodingOrigin::kDeclared: return "declared";
        case EncodingOrigin::kDetected: return "detected";
    }
    return "?";
}

bool LooksLikeUtf8(const std::uint8_t* b, std::size_t n) {
    bool beyondAscii = false;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t length = SequenceLength(b[i]);
        if (length == 0) return false;
        if (length > 1) beyondAscii = true;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= n) return beyondAscii;
            if ((b[i + k] & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return beyondAscii;
}

EncodingGuess GuessEncoding(const std::uint8_t* b, std::size_t n) {
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        return {SourceEncoding::kUtf8, EncodingOrigin::kByteOrderMark, 3};
    }
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return {SourceEncoding::kUtf16Le, EncodingOrigin::kByteOrderMark, 2};
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) return {SourceEncoding::kUtf16Be, EncodingOrigin::kByteOrderMark, 2};
    // XML in UTF-16 without a mark still begins with "<?" in its encoding.
    if (n >= 4 && b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0) {
        return {SourceEncoding::kUtf16Le, EncodingOrigin::kDetected, 0};
    }
    if (n >= 4 && b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?') {
        return {SourceEncoding::kUtf16Be, EncodingOrigin::kDetected, 0};
    }
    if (const auto declared = DeclaredEncoding(b, n)) {
        // A document read as ASCII cannot be UTF-16 whatever it says (browsers read it as UTF-8).
        const bool wide = *declared == SourceEncoding::kUtf16Le || *declared == SourceEncoding::kUtf16Be;
        return {wide ? SourceEncoding::kUtf8 : *declared, EncodingOrigin::kDeclared, 0};
    }
    switch (DetectCodePage(b, n)) {
        case kUtf8: return {SourceEncoding::kUtf8, EncodingOrigin::kDetected, 0};
        case kDos: return {SourceEncoding::kCp866, EncodingOrigin::kDetected, 0};
        case kKoi8r: return {SourceEncoding::kKoi8r, EncodingOrigin::kDetected, 0};
        case kIso: return {SourceEncoding::kIso88595, EncodingOrigin::kDetected, 0};
        case kWin: return {SourceEncoding::kWin1251, EncodingOrigin::kDetected, 0};
        default: break;
    }
    // No Russian text to judge by: well-formed UTF-8 is UTF-8 (plain ASCII reads the same either
    // way); anything else is taken as the working encoding.
    return {LooksLikeUtf8(b, n) ? SourceEncoding::kUtf8 : SourceEncoding::kWin1251, EncodingOrigin::kDetected, 0};
}

DecodingSource::DecodingSource(ByteSource& inner, std::optional<SourceEncoding> encoding)
    : inner_(inner), named_(encoding) {}

void DecodingSource::Start() {
    started_ = true;
    raw_.resize(kEncodingSampleSize);
    const std::size_t got = inner_.Read(raw_.data(), raw_.size());
    raw_.resize(got);
    innerEnded_ = got < kEncodingSampleSize;
    guess_ = named_ ? EncodingGuess{*named_, EncodingOrigin::kDeclared, 0} : GuessEncoding(raw_.data(), raw_.size());
    if (named_) {
        const EncodingGuess marked = GuessEncoding(raw_.data(), raw_.size());
        if (marked.origin == EncodingOrigin::kByteOrderMark && marked.encoding == *named_) guess_ = marked;
    }
    raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(guess_.markLength));
    DecodeHeld(innerEnded_);
}

void DecodingSource::DecodeHeld(bool atEnd) {
    decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(decodedAt_));
    decodedAt_ = 0;
    std::size_t usable = raw_.size();
    const std::size_t before = decoded_.size();
    switch (guess_.encoding) {
        case SourceEncoding::kUtf8: {
            // A sequence the end of what was read cuts in two waits for its other bytes.
            if (!atEnd) {
                for (std::size_t back = 1; back <= 4 && back <= usable; ++back) {
                    const std::uint8_t c = raw_[usable - back];
                    if ((c & 0xC0) == 0x80) continue;
                    if (SequenceLength(c) > back) usable -= back;
                    break;
                }
            }
            decoded_.resize(before + usable);
            decoded_.resize(before + Utf8ToWorking(raw_.data(), usable, decoded_.data() + before));
            break;
        }
        case SourceEncoding::kUtf16Le:
        case SourceEncoding::kUtf16Be: {
            const bool little = guess_.encoding == SourceEncoding::kUtf16Le;
            usable -= usable % 2;
            // A high surrogate at the end waits for its low half.
            if (!atEnd && usable >= 2) {
                const char16_t last = little ? static_cast<char16_t>(raw_[usable - 2] | raw_[usable - 1] << 8)
                                             : static_cast<char16_t>(raw_[usable - 2] << 8 | raw_[usable - 1]);
                if (last >= 0xD800 && last <= 0xDBFF) usable -= 2;
            }
            decoded_.reserve(before + usable / 2 + 1);
            for (std::size_t i = 0; i + 1 < usable; i += 2) {
                const char16_t u = little ? static_cast<char16_t>(raw_[i] | raw_[i + 1] << 8)
                                          : static_cast<char16_t>(raw_[i] << 8 | raw_[i + 1]);
                // A pair of surrogates is one character beyond cp1251: one space.
                if (u >= 0xDC00 && u <= 0xDFFF && i >= 2) {
                    const char16_t previous = little ? static_cast<char16_t>(raw_[i - 2] | raw_[i - 1] << 8)
                                                     : static_cast<char16_t>(raw_[i - 2] << 8 | raw_[i - 1]);
                    if (previous >= 0xD800 && previous <= 0xDBFF) continue;
                }
                decoded_.push_back(WorkingOrSpace(u));
            }
            if (atEnd && usable < raw_.size()) decoded_.push_back(kReplacementByte);  // an odd last byte
            if (atEnd) usable = raw_.size();
            break;
        }
        case SourceEncoding::kWin1252:
            decoded_.reserve(before + usable);
            for (std::size_t i = 0; i < usable; ++i) {
                const std::uint8_t c = raw_[i];
                const char16_t u = c >= 0x80 && c < 0xA0 ? kWin1252High[c - 0x80] : c;
                decoded_.push_back(c < 0x80 ? c : WorkingOrSpace(u));
            }
            break;
        default:
            decoded_.insert(decoded_.end(), raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(usable));
            ToWorking(BookCodePageOf(guess_.encoding), decoded_.data() + before, usable);
            break;
    }
    raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(usable));
}

std::size_t DecodingSource::Read(std::uint8_t* into, std::size_t n) {
    if (!started_) Start();
    std::size_t given = 0;
    while (given < n) {
        if (decodedAt_ < decoded_.size()) {
            const std::size_t count = std::min(n - given, decoded_.size() - decodedAt_);
            std::copy(decoded_.begin() + static_cast<std::ptrdiff_t>(decodedAt_),
                      decoded_.begin() + static_cast<std::ptrdiff_t>(decodedAt_ + count), into + given);
            decodedAt_ += count;
            given += count;
            continue;
        }
        if (innerEnded_) break;
        constexpr std::size_t kChunk = 16 * 1024;
        const std::size_t held = raw_.size();
        raw_.resize(held + kChunk);
        const std::size_t got = inner_.Read(raw_.data() + held, kChunk);
        raw_.resize(held + got);
        innerEnded_ = got < kChunk;
        if (inner_.Failure()) break;
        DecodeHeld(innerEnded_);
    }
    return given;
}

}  // namespace quillo
