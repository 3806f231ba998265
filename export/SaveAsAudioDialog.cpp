/*
 * Shows one background export in a modal dialog and lets the user start, hide or cancel it. The
 * job outlives each dialog, so a new dialog either offers to start an export or takes up the one
 * already started. A timer calls ShowState, which copies the process's state into shown_; the
 * status line and the bar are both drawn from that copy. The job's started flag stays set after
 * the process ends, until Ok or Cancel closes the dialog on the ended export.
 */
#include "export/SaveAsAudioDialog.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "command/ReaderContext.h"
#include "platform/gfx/Canvas.h"
#include "platform/system/NativePath.h"
#include "platform/ui/Preview.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Theme.h"
#include "reading/BookState.h"
#include "resources/ResourceIds.h"
#include "settings/Settings.h"
#include "text/Book.h"
#include "text/CodePage.h"

namespace quillo {

namespace r = resources;
using platform::Message;

namespace {

constexpr int kRefreshTimer = 1;
constexpr std::uint32_t kRefreshMs = 250;
// How long Cancel waits for the export to end and take its partial file away.
constexpr auto kCancelWait = std::chrono::seconds(10);

WideString Ascii(const std::string& text) { return platform::FromNativePath(text); }

// Rounds to the nearest second, so 3725.6 gives "1:02:06"; zero and negative values give
// "0:00:00".
std::string Duration(double seconds) {
    const long total = seconds > 0 ? static_cast<long>(seconds + 0.5) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

}  // namespace

WideString DefaultAudioOutputPath(const WideString& bookPath) {
    const std::size_t slash = bookPath.rfind(u'/');
    const std::size_t nameStart = slash == WideString::npos ? 0 : slash + 1;
    const std::size_t dot = bookPath.rfind(u'.');
    // Only a dot after the first character of the file name begins an extension: "my.books/war"
    // becomes "my.books/war.opus", and ".war" becomes ".war.opus".
    const WideString stem = dot == WideString::npos || dot <= nameStart ? bookPath : bookPath.substr(0, dot);
    return stem + u".opus";
}

SaveAsAudioDialog::SaveAsAudioDialog(AudioExportJob& job, AudioExportSource source)
    : Dialog(r::kSaveAudioDialog), job_(job), source_(std::move(source)) {}

std::span<const platform::CommandEntry<SaveAsAudioDialog>> SaveAsAudioDialog::Commands() {
    static constexpr platform::CommandEntry<SaveAsAudioDialog> kTable[] = {
        {platform::kIdOk, &SaveAsAudioDialog::OkCommand},
        {platform::kIdCancel, &SaveAsAudioDialog::CancelCommand},
    };
    return kTable;
}

std::optional<std::intptr_t> SaveAsAudioDialog::OnMessage(const Message& message) {
    switch (message.id) {
        case platform::kMsgInitDialog: return OnInitDialog();
        case platform::kMsgCommand:
            // Only commands with notification code 0 reach the table; others are left unhandled.
            if (platform::NotificationOf(message) != 0) return std::nullopt;
            if (platform::DispatchCommand(*this, Commands(), platform::CommandOf(message))) return 0;
            return std::nullopt;
        case platform::kMsgTimer:
            if (platform::TimerOf(message) != kRefreshTimer) return std::nullopt;
            ShowState();
            return 0;
        case platform::kMsgDrawControl: {
            const platform::DrawControlInfo* info = platform::DrawControlOf(message);
            return info && DrawProgress(*info) ? 1 : 0;
        }
        default: return std::nullopt;
    }
}

std::optional<std::intptr_t> SaveAsAudioDialog::OnInitDialog() {
    if (!platform::InitDialog(*this, platform::kShellSizeFullScreen) ||
        !platform::CreateMenuBar(*this, r::kOkCancelMenuBar)) {
        EndDialog(platform::kIdCancel);
        return 0;
    }
    // An export started from an earlier dialog: its path has already been given to the process, so
    // the field shows it locked, and this dialog sets a timer of its own.
    if (job_.started) {
        SetCellText(r::kSaveAudioOutput, job_.outputPath);
        EnableControl(r::kSaveAudioOutput, false);
        SetTimer(kRefreshTimer, kRefreshMs);
    } else {
        SetCellText(r::kSaveAudioOutput, DefaultAudioOutputPath(source_.bookPath));
        FocusControl(r::kSaveAudioOutput);
    }
    ShowState();
    return 0;
}

void SaveAsAudioDialog::ShowState() {
    // The state is read once, so that the text and the bar show the same moment. Before a start it
    // is a default state, which also clears whatever an earlier export left.
    shown_ = job_.started ? job_.process.State() : platform::ExportState();
    std::string status;
    if (!job_.started) {
        status = "The extension chooses the format: .opus, .ogg, .mp3, .flac or .wav.";
    } else if (shown_.running) {
        // The total can still be 0, which shows as 0%. Otherwise the percentage is cut down, not
        // rounded: 599 of 1200 gives 49.
        const int percent = shown_.total > 0 ? static_cast<int>(100 * shown_.done / shown_.total) : 0;
        status = "Speaking: " + std::to_string(percent) + "%, " + Duration(shown_.audioSeconds) + " of audio";
    } else if (shown_.succeeded) {
        status = "Saved: " + Duration(shown_.audioSeconds) + " of audio";
    } else if (shown_.cancelled) {
        status = "Cancelled; nothing was saved.";
    } else {
        status = "Failed: " + shown_.error;
    }
    SetCellText(r::kSaveAudioStatus, Ascii(status));
    // Stopped only after the status is set, so the final state is already on show when the
    // refreshes end.
    if (job_.started && !shown_.running) KillTimer(kRefreshTimer);
    if (auto* bar = ControlById(r::kSaveAudioProgress)) bar->Invalidate();
}

bool SaveAsAudioDialog::DrawProgress(const platform::DrawControlInfo& info) {
    if (info.id != r::kSaveAudioProgress || info.canvas == nullptr) return false;
    platform::Canvas& canvas = *info.canvas;
    const platform::Rect box = info.rect;
    canvas.FillRect(box, platform::theme::kBorder);
    const platform::Rect inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    canvas.FillRect(inside, platform::theme::kWindow);
    double fraction = 0.0;
    // Success fills the bar whatever the last counts were. A failed or cancelled export keeps the
    // part it had reached.
    if (shown_.succeeded) {
        fraction = 1.0;
    } else if (shown_.total > 0) {
        fraction = static_cast<double>(shown_.done) / static_cast<double>(shown_.total);
    }
    // Measured inside the one-pixel border: a box 202 wide at a quarter done gets a bar of 50.
    const int width = static_cast<int>(inside.Width() * fraction);
    if (width > 0) canvas.FillRect({inside.left, inside.top, inside.left + width, inside.bottom}, platform::theme::kBar);
    return true;
}

// The first Ok starts the export and leaves the dialog open to show it; a later one only closes
// the dialog. When a start fails, started stays false and the field stays open, so the user can
// change the path and press Ok again.
void SaveAsAudioDialog::OkCommand() {
    if (job_.started) {
        // Running: the dialog goes and the export goes on. Ended: its end has now been seen.
        if (!job_.process.State().running) job_.started = false;
        EndDialog(platform::kIdOk);
        return;
    }
    const WideString output = ControlText(r::kSaveAudioOutput);
    if (output.empty()) return;
    const std::string program = platform::FindSpeakProgram();
    if (program.empty()) {
        SetCellText(r::kSaveAudioStatus, u"Failed: quillo-speak is not installed beside the reader.");
        return;
    }
    // A copy, so that a failed attempt doesn't leave its output path in source_ for the next one.
    std::vector<std::string> arguments = source_.arguments;
    arguments.push_back("-o");
    arguments.push_back(platform::ToNativePath(output));
    // By the usual convention this ends the options, so a book path that begins with "-" is not
    // read as one.
    arguments.push_back("--");
    arguments.push_back(platform::ToNativePath(source_.bookPath));
    std::string error;
    if (!job_.process.Start(program, arguments, {}, error)) {
        SetCellText(r::kSaveAudioStatus, Ascii("Failed: " + error));
        return;
    }
    job_.outputPath = output;
    // Set only once the process runs, since the other methods read its state as soon as this is
    // true.
    job_.started = true;
    EnableControl(r::kSaveAudioOutput, false);
    SetTimer(kRefreshTimer, kRefreshMs);
    ShowState();
}

// Also closes the dialog when nothing runs; an export that has already ended is then marked as
// seen.
void SaveAsAudioDialog::CancelCommand() {
    if (job_.started && job_.process.State().running) {
        job_.process.Cancel();
        // The export removes its partial file as it ends; the dialog closes once it has.
        const auto deadline = std::chrono::steady_clock::now() + kCancelWait;
        // Asks again every 10 ms, so the dialog closes soon after the process ends and at the
        // latest after about ten seconds.
        while (job_.process.State().running && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // An export still running at the deadline keeps started set, so the command shows it again
    // instead of starting a second one.
    if (job_.started && !job_.process.State().running) job_.started = false;
    EndDialog(platform::kIdCancel);
}

void SaveAsAudioCommand(ReaderContext& context) {
    // Static, so that the export and its state remain after the dialog below is gone.
    static AudioExportJob job;
    const Book& book = context.bookState.book;
    // A started export can be shown even with no book open.
    if (!HasOpenBook(book) && !job.started) return;
    AudioExportSource source;
    source.bookPath = book.bookPath;
    const Settings& settings = context.settings;
    source.arguments = {"--code-page", CodePageName(SourceCodePage(book))};
    if (!settings.voice.empty()) {
        source.arguments.push_back("--voice");
        source.arguments.push_back(platform::ToNativePath(WorkingToWide(settings.voice)));
    }
    // The reader's numbers, within the ranges the tool takes (the engine takes the ends likewise).
    const auto clamp = [](int value, int low, int high) { return std::to_string(value < low ? low : value > high ? high : value); };
    // A rate of 14 is passed as "10", and a volume of -3 as "0".
    source.arguments.insert(source.arguments.end(), {"--rate", clamp(settings.rate, -10, 10), "--pitch",
                                                     clamp(settings.pitch, -10, 10), "--volume", clamp(settings.volume, 0, 10)});
    // While an export is already started, the new source goes unused: the dialog shows the job's
    // own path and Ok starts nothing.
    SaveAsAudioDialog dialog(job, std::move(source));
    dialog.RunModal(&context.services.DialogOwner());
}

}  // namespace quillo
