// The one line quillo-speak keeps up to date on a terminal: how much of the book is done, how
// much audio has been made, the speed as a multiple of real time and the time left.
#pragma once

#include <cstdio>
#include <string>

#include "export/AudioExport.h"

namespace quillo::speak {

// " 42%  1:02:03 of audio  350x real time  0:12 left"
std::string FormatProgress(const ExportProgress& progress);
// H:MM:SS, or M:SS under an hour.
std::string FormatDuration(double seconds);

class ProgressLine {
public:
    // Writes the line over the one shown before.
    void Show(const ExportProgress& progress, std::FILE* to);
    // Ends the line, so that what follows starts on a line of its own.
    void End(std::FILE* to);

private:
    bool shown_ = false;
};

}  // namespace quillo::speak
