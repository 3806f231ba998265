/*
 * Turns cp1251 text into SSML whose mark names are byte offsets, and turns such names back into
 * offsets. Both directions ask IsWordStart, so a name must be checked against the same whole text
 * it was made from, even when the SSML began at a later byte.
 */
#include "platform/speechd/MarkedText.h"

#include <charconv>

#include "platform/tts/Cp1251.h"

namespace quillo::platform {

namespace {

void AppendEscaped(std::string& out, std::string_view cp1251) {
    // Going byte by byte is fine in UTF-8: no byte of a multi-byte character equals one of these
    // three.
    for (const char c : SpeechTextToUtf8(cp1251)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

}  // namespace

std::string MarkedSsml(std::string_view cp1251, std::size_t from) {
    std::string out = "<speak>";
    out.reserve(cp1251.size() * 3 + 16);
    // Clamped because substr throws when it starts past the end; such a from gives an empty speak
    // element.
    std::size_t pieceStart = std::min(from, cp1251.size());
    for (std::size_t i = pieceStart; i < cp1251.size(); ++i) {
        if (!IsWordStart(cp1251, i)) continue;
        // The text before this word goes out ahead of its mark: "Hi you" becomes mark 0, "Hi ",
        // mark 3, "you".
        AppendEscaped(out, cp1251.substr(pieceStart, i - pieceStart));
        out += "<mark name=\"" + std::to_string(i) + "\"/>";
        pieceStart = i;
    }
    AppendEscaped(out, cp1251.substr(pieceStart));
    out += "</speak>";
    return out;
}

std::optional<std::int32_t> MarkOffset(std::string_view cp1251, std::string_view name) {
    std::int32_t offset = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), offset);
    // The whole name must be a number, so "12x" and an empty name are refused.
    if (error != std::errc() || end != name.data() + name.size() || offset < 0 ||
        !IsWordStart(cp1251, static_cast<std::size_t>(offset))) {
        return std::nullopt;
    }
    return offset;
}

std::int32_t WordLengthAt(std::string_view cp1251, std::int32_t offset) {
    std::size_t end = static_cast<std::size_t>(offset);
    while (end < cp1251.size() && !IsSpaceByte(static_cast<std::uint8_t>(cp1251[end]))) ++end;
    return static_cast<std::int32_t>(end - static_cast<std::size_t>(offset));
}

}  // namespace quillo::platform
