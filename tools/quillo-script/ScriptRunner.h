// Runs a parsed script against the real reader on the headless device. The reader's program
// folder is the caller's: the program path is set to HOME/quillo, so HOME/quillo.cfg is its
// configuration, and its single-instance lock lives in HOME. Steps run one at a time whenever
// the reader waits for input (also inside its dialogs and message boxes); when they are done and
// the reader still runs, it gets close requests until it ends, so its exit sequence runs.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "tools/quillo-script/Script.h"

namespace quillo::script {

// The exit code when a step failed (a menu path that leads nowhere, a screenshot that cannot be
// written, speech that never ends); the steps after it are not run.
inline constexpr int kStepFailedExitCode = 70;
// The exit code when the home folder cannot be made.
inline constexpr int kNoHomeExitCode = 66;

struct RunOptions {
    // When set, everything the reader says is also written to this WAV file.
    std::string wavPath;
    // When set, the headless screen has that size and keeps it (the configuration's "WindowSize"
    // is not asked for); without, it starts at 480x640 and follows "WindowSize".
    std::optional<WindowSize> screen;
};

// Gives the reader's exit code (1 after "Exit", 2 after a close or cancel, 0 when another reader
// holds HOME), or kStepFailedExitCode. Dumps go to `out`, failures to `err`.
int RunScript(const std::string& home, const std::vector<Step>& steps, std::ostream& out, std::ostream& err,
              const RunOptions& options = {});

}  // namespace quillo::script
