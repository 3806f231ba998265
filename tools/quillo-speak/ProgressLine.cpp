/*
 * Turns the export's progress figures into one terminal line and redraws it in place.
 * FormatProgress builds the text with FormatDuration, Show writes it over the previous one, and
 * End closes it with a newline. The shown_ flag joins the last two, so End writes nothing when no
 * line is open.
 */
#include "tools/quillo-speak/ProgressLine.h"

#include <cmath>

namespace quillo::speak {

std::string FormatDuration(double seconds) {
    // Negative and NaN input fail the comparison and give 0:00. Rounding comes before the split,
    // so 59.6 prints as 1:00.
    const long total = seconds > 0 ? std::lround(seconds) : 0;
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    }
    return text;
}

std::string FormatProgress(const ExportProgress& progress) {
    const double fraction = progress.bookTotal > 0 ? static_cast<double>(progress.bookDone) / progress.bookTotal : 0.0;
    std::string line;
    char percent[16];
    // The cast cuts off the fraction, so 99.9 shows as 99% and 100% waits for the end.
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100.0));
    line += percent;
    line += "  " + FormatDuration(progress.audioSeconds) + " of audio";
    if (progress.elapsedSeconds > 0.0 && progress.audioSeconds > 0.0) {
        char speed[32];
        std::snprintf(speed, sizeof speed, "  %.0fx real time", progress.audioSeconds / progress.elapsedSeconds);
        line += speed;
    }
    if (fraction > 0.0 && fraction < 1.0) {
        // A quarter done after 30 s gives 30 * 0.75 / 0.25 = 90, shown as 1:30. The guard keeps a
        // zero fraction out of the division.
        line += "  " + FormatDuration(progress.elapsedSeconds * (1.0 - fraction) / fraction) + " left";
    }
    return line;
}

void ProgressLine::Show(const ExportProgress& progress, std::FILE* to) {
    // Back to the line's start, the new text, and the rest of the old one cleared.
    std::fprintf(to, "\r%s\x1b[K", FormatProgress(progress).c_str());
    std::fflush(to);
    shown_ = true;
}

void ProgressLine::End(std::FILE* to) {
    if (shown_) std::fputc('\n', to);
    shown_ = false;
}

}  // namespace quillo::speak
