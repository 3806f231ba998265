/*
 * Turns script text into a list of steps or a single error text. ParseScript reads line by line,
 * trims the blanks, skips empty and '#' lines and gives the rest to ParseStep. ParseStep chooses
 * the kind by the first word and fills the Step fields which that kind uses; an empty string from
 * it means success. The first error ends the reading and empties the list, so a caller gets all
 * the steps or none.
 */
#include "tools/quillo-script/Script.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/Keys.h"
#include "platform/system/Unicode.h"

namespace quillo::script {

namespace {

struct KeyName {
    std::string_view name;
    int key;
};

// The count must follow the rows: too small does not compile, and too large leaves entries with an
// empty name and key 0. The digit rows rely on the codes from kKey0 on being consecutive.
constexpr std::array<KeyName, 38> kKeyNames = {{
    {"F1", platform::kKeySoftLeft},
    {"F2", platform::kKeySoftRight},
    {"Up", platform::kKeyUp},
    {"Down", platform::kKeyDown},
    {"Left", platform::kKeyLeft},
    {"Right", platform::kKeyRight},
    {"CtrlLeft", platform::kKeyCtrlLeft},
    {"CtrlRight", platform::kKeyCtrlRight},
    {"CtrlAltS", platform::kKeyCtrlAltS},
    {"CtrlAltW", platform::kKeyCtrlAltW},
    {"CtrlAltR", platform::kKeyCtrlAltR},
    {"CtrlA", platform::kKeyCtrlA},
    {"ShiftLeft", platform::kKeyShiftLeft},
    {"ShiftRight", platform::kKeyShiftRight},
    {"ShiftHome", platform::kKeyShiftHome},
    {"ShiftEnd", platform::kKeyShiftEnd},
    {"Home", platform::kKeyHome},
    {"End", platform::kKeyEnd},
    {"Delete", platform::kKeyDelete},
    {"Backspace", platform::kKeyBackspace},
    {"Tab", platform::kKeyTab},
    {"PageUp", platform::kKeyPageUp},
    {"PageDown", platform::kKeyPageDown},
    {"F11", platform::kKeyF11},
    {"Action", platform::kKeyAction},
    {"Back", platform::kKeyBack},
    {"Star", platform::kKeyStar},
    {"Hash", platform::kKeyHash},
    {"0", platform::kKey0 + 0},
    {"1", platform::kKey0 + 1},
    {"2", platform::kKey0 + 2},
    {"3", platform::kKey0 + 3},
    {"4", platform::kKey0 + 4},
    {"5", platform::kKey0 + 5},
    {"6", platform::kKey0 + 6},
    {"7", platform::kKey0 + 7},
    {"8", platform::kKey0 + 8},
    {"9", platform::kKey0 + 9},
}};

// '\r' counts as a blank because getline leaves it at the end of a line in a file with CR LF
// endings.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The words are views into the given text and are valid only as long as it is.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        // Blanks at the end leave i equal to start; the test keeps that from becoming an empty
        // word.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// The whole text has to be the number: for "12px" from_chars stops at the 'p', and the result is
// false. The type of value decides about signs, so an int takes "-5" and an unsigned type does
// not.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "HH:MM:SS" with 0 ≤ HH ≤ 23, 0 ≤ MM, SS ≤ 59. Every field is two digits: from_chars alone would
// also take "-1" for a field.
bool ParseTime(std::string_view text, Step& step) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    for (const std::size_t at : {0, 1, 3, 4, 6, 7}) {
        if (!IsDigit(text[at])) return false;
    }
    // Upper limits are enough, since the digit test has already ruled out a minus sign: "24:00:00"
    // has the right shape and fails only here.
    return ParseNumber(text.substr(0, 2), step.hour) && ParseNumber(text.substr(3, 2), step.minute) &&
           ParseNumber(text.substr(6, 2), step.second) && step.hour <= 23 && step.minute <= 59 &&
           step.second <= 59;
}

// Parses one step; an error text when it is not one.
std::string ParseStep(std::string_view line, Step& step) {
    const std::vector<std::string_view> words = Words(line);
    // Needs at least one word; ParseScript passes only lines that are not empty after trimming.
    const std::string_view keyword = words.front();
    // Everything after the keyword (the line is trimmed, so the keyword starts it), as written:
    // a text or a menu path keeps its inner blanks.
    const std::string_view rest = TrimBlanks(line.substr(keyword.size()));
    // Kinds with a fixed number of arguments test this count, and those that take free text test
    // rest: "type a  b" counts two arguments but keeps "a  b" whole.
    const std::size_t arguments = words.size() - 1;
    if (keyword == "press") {
        step.kind = StepKind::kPress;
        if (arguments != 1) return "press takes one key name";
        const std::optional<int> key = KeyByName(words[1]);
        if (!key) return "unknown key '" + std::string(words[1]) + "'";
        step.key = *key;
    } else if (keyword == "tap") {
        step.kind = StepKind::kTap;
        if (arguments != 2 || !ParseNumber(words[1], step.x) || !ParseNumber(words[2], step.y)) {
            return "tap takes two numbers, X and Y";
        }
    } else if (keyword == "type") {
        step.kind = StepKind::kType;
        if (rest.empty()) return "type takes a text";
        step.text = platform::Utf8ToUtf16(std::string(rest));
    } else if (keyword == "menu") {
        step.kind = StepKind::kMenu;
        std::string_view path = rest;
        // Takes one piece per round. For "Navigation/Next page" the slash is at 10, so
        // "Navigation" is stored and "Next page" remains; the next search finds no slash, stores
        // the remainder and leaves the loop.
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view piece = TrimBlanks(path.substr(0, slash));
            if (piece.empty()) return "a menu path is texts joined by '/', none of them empty";
            step.path.push_back(platform::Utf8ToUtf16(std::string(piece)));
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
            // After "File/" nothing remains, and the loop would end as if the path were complete.
            if (path.empty()) return "a menu path does not end with '/'";
        }
        // Reached with an empty path only when nothing followed the keyword, since every round of
        // the loop stores a piece or returns.
        if (step.path.empty()) return "menu takes a path, such as Navigation/Next page";
    } else if (keyword == "clock") {
        step.kind = StepKind::kClock;
        // The plus sign is checked and cut off here because from_chars does not accept one:
        // "+1500" is parsed as "1500". The field is unsigned, so "+-5" is refused.
        if (arguments != 1 || words[1].size() < 2 || words[1][0] != '+' ||
            !ParseNumber(words[1].substr(1), step.milliseconds)) {
            return "clock takes +MS, the milliseconds to move the clock on";
        }
    } else if (keyword == "time") {
        step.kind = StepKind::kTime;
        if (arguments != 1 || !ParseTime(words[1], step)) return "time takes HH:MM:SS";
    } else if (keyword == "battery") {
        step.kind = StepKind::kBattery;
        // 255 is let through as the one value above 100, so 101 to 254 are errors.
        if (arguments != 1 || !ParseNumber(words[1], step.battery) ||
            (step.battery > 100 && step.battery != 255) || step.battery < 0) {
            return "battery takes a charge of 0 to 100, or 255 for no battery";
        }
    } else if (keyword == "wait-speech") {
        step.kind = StepKind::kWaitSpeech;
        if (arguments != 0) return "wait-speech takes nothing";
    } else if (keyword == "shot") {
        step.kind = StepKind::kShot;
        if (rest.empty()) return "shot takes a file name";
        step.file = std::string(rest);
    } else if (keyword == "drop") {
        step.kind = StepKind::kDrop;
        if (rest.empty()) return "drop takes a file path";
        step.text = platform::Utf8ToUtf16(std::string(rest));
    } else if (keyword == "dump") {
        step.kind = StepKind::kDump;
        if (arguments != 0) return "dump takes nothing";
    } else {
        return "unknown step '" + std::string(keyword) + "'";
    }
    return {};
}

}  // namespace

// The comparison is exact, including case: "Up" is found and "up" gives nullopt.
std::optional<int> KeyByName(std::string_view name) {
    for (const KeyName& k : kKeyNames) {
        if (k.name == name) return k.key;
    }
    return std::nullopt;
}

ParsedScript ParseScript(std::istream& in) {
    ParsedScript script;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // A view into text, which the next getline overwrites; the strings that ParseStep stores
        // in the step are copies for that reason.
        const std::string_view line = TrimBlanks(text);
        if (line.empty() || line.front() == '#') continue;
        // A new Step for each line, so that no field carries over from the one before.
        Step step;
        step.line = number;
        const std::string error = ParseStep(line, step);
        if (!error.empty()) {
            script.error = "line " + std::to_string(number) + ": " + error;
            // Drops the good steps read so far, so that a script with a mistake cannot be run in
            // part.
            script.steps.clear();
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace quillo::script
