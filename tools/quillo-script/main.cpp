// quillo-script: the reader on the headless device, driven by a script. See Usage for the steps
// and the dump format.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "settings/SettingsCodecs.h"
#include "support/Version.h"
#include "tools/quillo-script/Script.h"
#include "tools/quillo-script/ScriptRunner.h"

namespace {

// Covers a bad command line, a script file that cannot be opened and a script that does not parse;
// in these cases no step has run. Keep it apart from 0, 1 and 2, which RunScript passes on from
// the reader, and from the runner's own 66 and 70, or a caller can no longer tell them apart.
constexpr int kUsageExitCode = 64;

// The stream is a parameter, and --help passes stdout, so the text can be piped into a pager.
void Usage(std::FILE* to) {
    // fputs writes the text as it stands, so the percent sign in the status bar example needs no
    // doubling; with fprintf it would start a conversion. The adjacent literals join into one
    // string, so each line has to bring its own line end, and a backslash meant for the reader of
    // the help is written twice.
    std::fputs(
        "Usage: quillo-script --home DIR [--wav FILE] [--screen WxH] [SCRIPT]\n"
        "\n"
        "Runs the Quillo reader on a headless screen with DIR as its program folder:\n"
        "DIR/quillo.cfg is its configuration (written back at exit) and DIR holds its\n"
        "single-instance lock. The script comes from the file SCRIPT, or from standard input when\n"
        "SCRIPT is missing or '-'. The whole script is checked before anything runs. With\n"
        "--wav FILE everything the reader says (the voice dialog's Test too) is also written to\n"
        "FILE, 16-bit mono WAV; audio cut off by a stop before it was heard is left out.\n"
        "\n"
        "Steps, one per line ('#' starts a comment line):\n"
        "  press KEY        F1 (left soft key), F2 (right soft key), Up, Down, Left, Right, Action,\n"
        "                   Back, 0 ... 9, Star, Hash; CtrlLeft, CtrlRight (Ctrl with an arrow);\n"
        "                   CtrlAltS, CtrlAltW, CtrlAltR (Ctrl+Alt with S, W, R);\n"
        "                   the desktop's Home, End, Delete, Backspace, Tab, PageUp, PageDown, F11,\n"
        "                   CtrlA, ShiftLeft, ShiftRight, ShiftHome, ShiftEnd\n"
        "  tap X Y          a stylus tap at screen pixel X, Y\n"
        "  type TEXT        types the text (UTF-8) into the control with the focus\n"
        "  drop PATH        drops the file PATH on the window, as a file manager does\n"
        "  menu PATH        chooses an item of the active window's soft-key menu by its texts,\n"
        "                   joined by '/': menu Navigation/Next page, menu Book/Go to page\n"
        "  clock +MS        moves the virtual clock on by MS milliseconds; every timer due on the\n"
        "                   way ticks\n"
        "  time HH:MM:SS    sets the local time of day\n"
        "  battery N        sets the battery charge to N percent (255: no battery)\n"
        "  wait-speech      moves the clock on until the reader's speech is idle (the book read\n"
        "                   to its end, stopped or paused) and the interface has said its words\n"
        "  shot FILE.png    writes the screen as it is now to a PNG file\n"
        "  dump             prints the screen model (below) on standard output\n"
        "time and battery steps at the top of the script apply before the reader starts. Each step\n"
        "runs when the reader waits for input, also inside its dialogs and message boxes. When the\n"
        "script ends and the reader still runs, it is sent close requests (as the window's close\n"
        "button would) until it ends, so its exit sequence runs.\n"
        "\n"
        "Dump format: one fact per line, \"keyword field=value ...\"; texts are quoted in \"\" with\n"
        "\\\" \\\\ \\n \\r \\t escaped and other control bytes as \\xNN, in UTF-8. Lines of a window are indented by two spaces.\n"
        "  taskbar visible=1 title=\"book.txt\" clock=\"12:05\"\n"
        "  window kind=dialog id=103 title=\"book.txt\" focus=1 softkeys=\"Next page\"|\"Menu\"\n"
        "                   the window stack, bottom to top: kind dialog or messagebox, the\n"
        "                   dialog's resource id, its title, whether it has the focus, its soft keys\n"
        "    control id=1094 kind=list text=\"...\" value=\"...\" checked=0 selection=0 enabled=1\n"
        "            focus=1 items=17      (one line each) a dialog's controls\n"
        "    state KEY=VALUE               what the window tells of itself; the reader window (103):\n"
        "    state book=\"/path/of/book.txt\"  the open book, \"\" for none\n"
        "    state pageStart=N             byte offset of the page in the book\n"
        "    state pageLength=N            book bytes the page covers\n"
        "    state bookSize=N              the book's size in bytes (0 with no book)\n"
        "    state fullScreen=0|1\n"
        "    state locked=0|1              1 while the device is locked (the Lock action); the lock\n"
        "                                  screen takes every key and tap until F1, then F2\n"
        "    state orientation=0..3        0, 90, 180, 270 degrees\n"
        "    state font=\"-20,0,0,0,0,DejaVu Sans\"  the text font, colours, current colour preset,\n"
        "    state textColor=0             text and status flags and code page, in the text\n"
        "    state backColor=16777215      form quillo.cfg keeps them (\"Font\", \"TextColor\",\n"
        "    state colorPreset=\"Default\"   \"BackColor\", \"ColorPreset\", \"TextParams\",\n"
        "    state textParams=1110         \"StatusParams\", \"CodePage\")\n"
        "    state statusParams=11111\n"
        "    state codePage=Win\n"
        "    state lines=N                 the number of lines shown, then one line each:\n"
        "    state line=I first=A last=B text=\"...\"\n"
        "                                  line I (from 0), the book offsets of its first and last\n"
        "                                  character (-1 -1 for an empty line), its text\n"
        "    state highlightStart=A        book offsets of the find match, end exclusive; -1 none\n"
        "    state highlightEnd=B\n"
        "    state status=\" 87% 12/40 09:05 \"   the status bar's text\n"
        "    state speech=idle|speaking|paused   the reader's speech\n"
        "    state speakPosition=N         book offset of the chunk spoken last\n"
        "    state speakWord=START,LENGTH  the word being spoken as the page marks it: the book\n"
        "                                  offset of its first byte and its length on this page;\n"
        "                                  -1,0 when none; no line while ReadAlong=0\n"
        "    state bookmarks=N             the open book's bookmarks, then one line each:\n"
        "    state bookmark=I offset=K     bookmark I (from 0, ascending) at book offset K\n"
        "    state readMark=0|1            the book is marked as read\n"
        "    state said=\"...\"             the words the interface said last (SpeakInterface=1),\n"
        "                                  \"\" while it has said nothing\n"
        "    state currentFolder=\"/home/\"  the file browser (134): the folder it lists\n"
        "  menu level=0                    (one per open pop-up, from the soft key's) with its items:\n"
        "    item kind=item id=32786 text=\"Next page\" enabled=1 checked=0 selected=1\n"
        "  messagebox caption=\"\" text=\"...\" buttons=\"OK\" icon=error\n"
        "  wait 1                          only while the wait cursor shows\n"
        "Lines are only ever added to this format; existing lines keep their meaning.\n"
        "\n"
        "Options:\n"
        "  --home DIR       the program folder (required)\n"
        "  --screen WxH     the screen's size in pixels, 240x320 at least and 8192 a side at most,\n"
        "                   kept whatever quillo.cfg's WindowSize says (without it the screen is\n"
        "                   480x640 and follows WindowSize)\n"
        "  -h, --help       show this text and exit\n"
        "  --version        show the version and exit\n"
        "\n"
        "Exit code: the reader's (1 after Exit, 2 after a close or cancel, 0 when another reader\n"
        "runs with DIR; 1 also when the single-instance lock cannot be made in DIR, with a line on\n"
        "standard error), 70 when a step failed (the rest of the script is not run), 64 for a\n"
        "mistake in the command line (the usage line on standard error) or the script, 66 when\n"
        "DIR cannot be made. Since 1 and 2 are the reader's own results, this tool's mistakes and\n"
        "failures have codes of their own.\n",
        to);
}

// Returns the exit code as well as writing the hint, so that main can leave with a single return
// statement. The hint goes to standard error because standard output is where the dumps are
// expected.
int UsageMistake() {
    std::fputs("Usage: quillo-script --home DIR [--wav FILE] [--screen WxH] [SCRIPT]\nTry 'quillo-script --help'.\n", stderr);
    return kUsageExitCode;
}

}  // namespace

// Works in three stages: read the arguments, parse the whole script, run it. RunScript is reached
// only when the first two found no mistake, so an error in the script's last line stops the run
// before its first step.
int main(int argc, char** argv) {
    std::string home;
    quillo::script::RunOptions options;
    // The same "-" a user can write for standard input, so a missing script name and an explicit
    // "-" take the same path below.
    std::string scriptPath = "-";
    // The path alone cannot tell whether a script was named, since an explicit "-" equals the
    // default. With the flag, "- steps.txt" is refused as two scripts.
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        // Help and version answer as soon as the loop meets them, without needing --home.
        // Arguments before them have already been judged: "--help --bogus" prints the help and
        // gives 0, while "--bogus --help" is a usage mistake.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quillo-script %s\n", quillo::kVersion);
            return 0;
        }
        // An option with a value takes the next word whatever it looks like, so "--home --wav"
        // sets the folder to "--wav". When the option is the last word, the count test fails and
        // it falls through to the final else as a mistake. A repeated option keeps its last value.
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
            // The pre-increment steps onto the value, and the loop's own increment then steps past
            // it; without it the file name would be read again as the script.
            options.wavPath = argv[++i];
        } else if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) {
            options.screen = quillo::ParseWindowSize(argv[++i]);
            // A size that does not parse ends here, so an empty options.screen tells RunScript
            // that no --screen was given, and not that one was misread.
            if (!options.screen) return UsageMistake();
        } else if (!haveScript && (argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0)) {
            // Taken for the first word that does not start with '-', or is just "-". A script file
            // whose name starts with '-' has to be given with a folder, such as "./-steps".
            scriptPath = argv[i];
            haveScript = true;
        } else {
            // Collects what no branch above took: an unknown option, an option missing its value,
            // or a second script name.
            return UsageMistake();
        }
    }
    // Checked after the loop because --home may follow the script name. An empty value, as in
    // --home "", is refused in the same way as a missing option.
    if (home.empty()) return UsageMistake();
    // Filled by one of the two branches below, so the check of its error field serves standard
    // input and files alike.
    quillo::script::ParsedScript script;
    if (scriptPath == "-") {
        // Standard input is used up by the parser before the reader starts, so a script typed by
        // hand runs only after its end of input.
        script = quillo::script::ParseScript(std::cin);
    } else {
        // The stream belongs to this block and is closed at its end, before the steps run.
        std::ifstream file(scriptPath);
        if (!file) {
            std::fprintf(stderr, "quillo-script: cannot read %s\n", scriptPath.c_str());
            // An unopenable script counts as a usage mistake and not as a failed step, since the
            // reader has not started.
            return kUsageExitCode;
        }
        script = quillo::script::ParseScript(file);
    }
    // A non-empty error is the parser's sign of failure. The steps are not looked at then, not
    // even those before the mistake.
    if (!script.error.empty()) {
        std::fprintf(stderr, "quillo-script: %s\n", script.error.c_str());
        return kUsageExitCode;
    }
    // The result becomes the exit status unchanged, so 1 or 2 here is the reader's own ending and
    // not a failure of this tool. Dumps and failures get separate streams, so standard output can
    // be compared or parsed by itself.
    return quillo::script::RunScript(home, script.steps, std::cout, std::cerr, options);
}
