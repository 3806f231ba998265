// Speech > "Save as audio...": the open book spoken into a sound file in the background, while the
// reader stays free for reading. The dialog (resource 240) takes the output file, prefilled with
// the book's name and ".opus" (the extension chooses the format), and Ok starts quillo-speak on the
// book with the reader's voice, rate, pitch, volume and code page. The bar then fills as the book
// is spoken. Ok again hides the dialog and the export goes on; the command shows it again. Cancel
// (Menu > Cancel, or Back) stops the export, which removes its partial file. One export runs at a
// time: the command shows the running one rather than starting another.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/synthesis/ExportProcess.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "support/Strings.h"

namespace quillo {

struct ReaderContext;

// The reader's one export, from its start until its end has been shown; it lives as long as the
// reader, so that it goes on while the dialog is closed.
struct AudioExportJob {
    platform::ExportProcess process;
    WideString outputPath;
    bool started = false;  // until the dialog has shown how it ended
};

// What the dialog needs to start an export of the open book: quillo-speak's arguments but the
// output file.
struct AudioExportSource {
    WideString bookPath;
    std::vector<std::string> arguments;  // "--code-page", "Win", "--voice", ...
};

// BOOK's name with ".opus" in place of its extension ("war.txt" -> "war.opus").
WideString DefaultAudioOutputPath(const WideString& bookPath);

class SaveAsAudioDialog final : public platform::Dialog {
public:
    SaveAsAudioDialog(AudioExportJob& job, AudioExportSource source);

protected:
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override;

private:
    static std::span<const platform::CommandEntry<SaveAsAudioDialog>> Commands();

    std::optional<std::intptr_t> OnInitDialog();
    void OkCommand();
    void CancelCommand();
    void ShowState();
    bool DrawProgress(const platform::DrawControlInfo& info);

    AudioExportJob& job_;
    AudioExportSource source_;
    platform::ExportState shown_;
};

// The command: the dialog over the reader for the open book (nothing without one).
void SaveAsAudioCommand(ReaderContext& context);

}  // namespace quillo
