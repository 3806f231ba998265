// The script language of quillo-script: one step per line, a keyword and its arguments separated
// by blanks; empty lines and lines starting with '#' are skipped. ParseScript reads a whole script
// before anything runs, so a mistake on line 40 is reported before line 1 touches the reader.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::script {

enum class StepKind {
    kPress,      // press KEY
    kTap,        // tap X Y
    kType,       // type TEXT
    kMenu,       // menu PATH
    kClock,      // clock +MS
    kTime,       // time HH:MM:SS
    kBattery,    // battery N
    kWaitSpeech, // wait-speech
    kShot,       // shot FILE.png
    kDump,       // dump
    kDrop,       // drop PATH
};

struct Step {
    StepKind kind = StepKind::kDump;
    int line = 0;                     // in the script, from 1
    int key = 0;                      // press
    int x = 0, y = 0;                 // tap
    std::u16string text;              // type; drop: the path
    std::vector<std::u16string> path; // menu: the texts from the soft key's pop-up to the item
    std::uint64_t milliseconds = 0;   // clock
    int hour = 0, minute = 0, second = 0;  // time
    int battery = 0;                  // battery: 0 … 100, or 255 for none
    std::string file;                 // shot
};

struct ParsedScript {
    std::vector<Step> steps;
    std::string error;  // "line N: …" for the first mistake; empty when the script is sound
};

ParsedScript ParseScript(std::istream& in);

// The virtual key of a key name: F1, F2, Up, Down, Left, Right, Action, Back, 0 … 9, Star, Hash.
std::optional<int> KeyByName(std::string_view name);

}  // namespace quillo::script
