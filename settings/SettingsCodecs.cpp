/*
 * Turns settings values into the short texts of the configuration file and back. Each Format
 * function has a Parse partner that must agree with it on separators, order and number of parts,
 * so the two have to be changed together. The parsers that fill a Settings or KeyMap test the
 * number of pieces or bytes before the first assignment, so a refused value leaves no half-applied
 * state. Split drops empty pieces, which the piece counts depend on. Window sizes and margins
 * share ParseDigits, which limits the length to keep the number in range.
 */
#include "settings/SettingsCodecs.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Device.h"
#include "store/ConfigFile.h"
#include "store/StoredPath.h"
#include "text/CodePage.h"
#include "text/TextHelpers.h"

namespace quillo {

namespace {

// A search text that itself held this byte would cut into more than three pieces and be refused by
// ParseFind.
constexpr char kFindSeparator = '\x01';

char FlagChar(bool flag) { return flag ? '1' : '0'; }

}  // namespace

NarrowString FormatFont(const platform::LogFont& font) {
    NarrowString value = std::to_string(font.height);
    value += ',';
    value += FlagChar(font.italic);
    value += ',';
    // Only the exact bold weight is kept: a font of weight 600 is written as '0' and comes back
    // with the normal weight.
    value += FlagChar(font.weight == platform::LogFont::kBoldWeight);
    value += ',';
    value += FlagChar(font.underline);
    value += ',';
    // One character stands for the quality, so any quality other than the default reads back as
    // ClearType.
    value += FlagChar(font.quality != platform::LogFont::kDefaultQuality);
    value += ',';
    value += WideToWorking(font.faceName);
    return value;
}

platform::LogFont ParseFont(const NarrowString& value) {
    platform::LogFont font = platform::StockSystemFont();
    const std::vector<NarrowString> pieces = Split(value, ',');
    // A face name with a comma in it gives seven pieces and an empty one gives five; both end in
    // the stock font.
    if (pieces.size() != 6) return font;
    // The sign is kept and the size limited: -5000 becomes -1000, while -13 stays as it is.
    font.height = std::clamp(ParseDecimalInt(pieces[0]), -kMaxFontHeight, kMaxFontHeight);
    font.italic = pieces[1] == "1";
    font.weight = pieces[2] == "1" ? platform::LogFont::kBoldWeight : platform::LogFont::kNormalWeight;
    font.underline = pieces[3] == "1";
    font.quality = pieces[4] == "1" ? platform::LogFont::kClearTypeQuality : platform::LogFont::kDefaultQuality;
    // A name cut inside might end in a blank, which the next load would trim away: the name is
    // trimmed after the cut, so that it reads back as it is written.
    font.faceName = TrimWide(WorkingToWide(pieces[5]).substr(0, platform::LogFont::kMaxFaceName));
    return font;
}

NarrowString FormatKeyMap(const KeyMap& keyMap) {
    NarrowString value;
    for (const KeyBinding& binding : keyMap) {
        value += WideToWorking(binding.actionName);
        // The comma after the last name does no harm on reading, because the empty piece behind it
        // is dropped.
        value += ',';
    }
    return value;
}

bool ParseKeyMap(const NarrowString& value, KeyMap& keyMap) {
    const std::vector<NarrowString> pieces = Split(value, ',');
    // An empty action name would be dropped by Split and leave 16 pieces, so the whole value would
    // be refused and all bindings kept.
    if (pieces.size() != keyMap.size()) return false;
    // Only the action is replaced; virtualKey and keyName stay, so the position in the text
    // decides which key gets the name. The name is not checked against the action table.
    for (std::size_t i = 0; i < keyMap.size(); ++i) keyMap[i].actionName = WorkingToWide(pieces[i]);
    return true;
}

NarrowString FormatTextParams(const Settings& settings) {
    // The braces build a string from the characters in this order, which ParseTextParams reads by
    // index.
    return {FlagChar(settings.hyphenate), FlagChar(settings.justify), FlagChar(settings.smartText),
            FlagChar(settings.textFlag4)};
}

bool ParseTextParams(const NarrowString& value, Settings& settings) {
    // The size test makes the indexing below valid. Any byte other than '1' then reads as off.
    if (value.size() != 4) return false;
    settings.hyphenate = value[0] == '1';
    settings.justify = value[1] == '1';
    settings.smartText = value[2] == '1';
    settings.textFlag4 = value[3] == '1';
    return true;
}

NarrowString FormatStatusParams(const Settings& settings) {
    // A pagesMode outside 0 … 2 cannot come from the file or the dialog; should one arise, it is
    // written as '1' (digits, the default) rather than as a byte the reader would not take back.
    const char pages = settings.pagesMode >= 0 && settings.pagesMode <= 2 ? static_cast<char>('0' + settings.pagesMode) : '1';
    return {FlagChar(settings.showPane), FlagChar(settings.showProgress), FlagChar(settings.showTime), pages,
            FlagChar(settings.showBattery)};
}

bool ParseStatusParams(const NarrowString& value, Settings& settings) {
    if (value.size() != 5) return false;
    settings.showPane = value[0] == '1';
    settings.showProgress = value[1] == '1';
    settings.showTime = value[2] == '1';
    // The digit becomes its number, so '2' gives 2 (percent). With any other byte the flags around
    // it are still applied.
    if (value[3] >= '0' && value[3] <= '2') settings.pagesMode = value[3] - '0';
    settings.showBattery = value[4] == '1';
    return true;
}

NarrowString FormatFind(const Settings& settings) {
    // Searching for "word" backwards without regard to case gives word, 0x01, 1, 0x01, 0.
    NarrowString value = settings.findText;
    value += kFindSeparator;
    value += FlagChar(settings.findReverse);
    value += kFindSeparator;
    value += FlagChar(settings.findCaseSensitive);
    return value;
}

bool ParseFind(const NarrowString& value, Settings& settings) {
    const std::vector<NarrowString> pieces = Split(value, kFindSeparator);
    if (pieces.size() != 3) return false;
    settings.findText = pieces[0];
    settings.findReverse = pieces[1] == "1";
    settings.findCaseSensitive = pieces[2] == "1";
    return true;
}

NarrowString FormatRecentFiles(const std::vector<WideString>& recentFiles) {
    NarrowString value;
    for (const WideString& path : recentFiles) {
        value += FormatStoredPath(path);
        value += ';';
    }
    return value;
}

std::vector<WideString> ParseRecentFiles(const NarrowString& value) {
    std::vector<WideString> paths;
    // Order is kept, newest first as in the settings. Unlike the book path in LoadSettings, these
    // paths are not tested for existence here.
    for (const NarrowString& piece : Split(value, ';')) paths.push_back(ParseStoredPath(piece));
    return paths;
}

NarrowString FormatWindowSize(const WindowSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

namespace {

// Plain decimal digits, at most maxDigits of them (few enough that the number cannot overflow).
std::optional<std::int32_t> ParseDigits(std::string_view digits, std::size_t maxDigits) {
    // The limit has to stay at nine digits or fewer, since ten can exceed 32 bits. Leading zeros
    // count towards it.
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    std::int32_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // "640" builds up as 6, 64, 640. A sign or a blank has already ended the loop with no
        // result.
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(const NarrowString& value) {
    // A size is never longer than five digits.
    const auto number = [](std::string_view digits) { return ParseDigits(digits, 5); };
    const std::string_view text(value);
    // Cuts at the first small 'x'. In "480x640x2" the second part is "640x2", which fails as a
    // number, and "480X640" has no cut at all.
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = number(text.substr(0, cross));
    const auto height = number(text.substr(cross + 1));
    // Both numbers must be tested before they are read with *, so the platform check comes last.
    if (!width || !height || !platform::IsScreenSizeAllowed(*width, *height)) return std::nullopt;
    return WindowSize{*width, *height};
}

NarrowString FormatMargins(std::int32_t margins) {
    // Every negative number is written as "Auto", and 1200 is written as 999, the largest value
    // ParseMargins takes back.
    return margins < 0 ? NarrowString("Auto") : std::to_string(std::min(margins, kMaxMargins));
}

std::optional<std::int32_t> ParseMargins(std::string_view value) {
    if (value.size() == 4) {
        static constexpr char kAuto[] = "auto";
        bool automatic = true;
        // Setting bit 0x20 turns a capital letter into its small one, 'A' (0x41) into 'a' (0x61),
        // so "AUTO" and "Auto" both match.
        for (std::size_t i = 0; i < 4; ++i) automatic = automatic && (value[i] | 0x20) == kAuto[i];
        if (automatic) return kAutomaticMargins;
    }
    // A four-character text that is not "auto", such as "1000", is refused here by its length. The
    // 3 belongs to kMaxMargins and must change with it.
    return ParseDigits(value, 3);  // 0 … kMaxMargins
}

}  // namespace quillo
