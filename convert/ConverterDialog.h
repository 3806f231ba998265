// ConverterDialog: the "Converters" dialog (resource 187, soft keys "Convert" and "Menu" with
// "Browse", "Ok" and "Cancel"). The user picks one of the converters (selected at first: the one
// that fits the input), an input file and an output file, and converts as often as wished; the dialog remembers the output of the last
// conversion that succeeded, which the caller opens as the book once the dialog has closed,
// whichever button closed it.
//
// Convert does nothing, and says nothing, without an input file that exists; it shows the wait
// cursor while it runs, nothing when it succeeds, and a message when the conversion fails part-way,
// would write over its own input, or names an output that is no regular file or a link that
// leads elsewhere than to a file of the user's (the output is looked at, never opened, so a FIFO
// there cannot hold the reader). Browse chooses the input with the file browser and proposes
// the output beside it, the input's whole name with ".txt" added.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "support/Strings.h"

namespace quillo {

struct ReaderContext;

inline constexpr char16_t kSameFileMessage[] = u"Input and output are the same file!";
inline constexpr char16_t kOutputNotRegularMessage[] = u"The output is not a regular file!";
inline constexpr char16_t kOutputIsLinkMessage[] = u"The output is a link to something that is not a file of yours!";

class ConverterDialog final : public platform::Dialog {
public:
    // The file browser Browse runs: given the initial path, the chosen file or nothing.
    using BrowseFunction = std::function<std::optional<WideString>(const WideString& initialPath)>;

    ConverterDialog(WideString inputPath, BrowseFunction browse);

    // The file to convert and the file to write, as the dialog last took them from its edits.
    WideString inputPath;
    WideString outputPath;
    // The output of the last successful conversion; empty when none succeeded.
    WideString convertedPath;

protected:
    bool OnOpen() override;
    void OnOk() override;
    void OnCommand(int id, int code) override;
    void InputTyped();

private:
    static std::span<const platform::CommandEntry<ConverterDialog>> Commands();

    void ConvertCommand();
    void BrowseCommand();

    // The edits' texts into inputPath and outputPath, and back.
    void TakeEdits();
    // Selects the converter that fits the input.
    void SelectFittingConverter();
    void ShowPaths();
    void ShowMessage(const char16_t* text, bool errorIcon);

    BrowseFunction browse_;
};

// The "Convert..." command: the dialog over the reader from the open book's path, then the last
// converted file opened as the book.
void ConvertCommand(ReaderContext& context);

}  // namespace quillo
