// The reader window's command table, and the handlers of the commands that belong to the window
// itself: paging, opening books (the file browser, the recent files), full-screen mode, About and
// Exit. Every other row names the handler of the subsystem that owns the command; a row without a
// handler gets its speech stop and its relayout only.
#include "app/AboutDialog.h"
#include "app/BookOpening.h"
#include "app/KeysDialog.h"
#include "app/ReaderWindow.h"
#include "app/RecentFiles.h"
#include "convert/ConverterDialog.h"
#include "export/SaveAsAudioDialog.h"
#include "dialogs/SettingsCommands.h"
#include "layout/PageNavigation.h"
#include "platform/system/SystemPaths.h"
#include "platform/ui/Message.h"
#include "reading/BookmarkCommands.h"
#include "reading/FindCommands.h"
#include "reading/GoToPageCommand.h"
#include "resources/ResourceIds.h"
#include "speech/SpeechCommands.h"
#include "speech/VoiceCommand.h"
#include "text/CodePage.h"
#include "text/TextHelpers.h"
#include "voicing/SelfVoicing.h"

namespace quillo {

namespace r = resources;

namespace {

// ---- Paging: the turn, then the find cursor moves to the page turned to (the command table stops
// speech first).

void NextPageCommand(ReaderContext& context) {
    AdvanceAndLayOut(context.services.Paging());
    context.findCursor = context.page.pageStart;
}

void PreviousPageCommand(ReaderContext& context) {
    LayOutBackward(context.services.Paging());
    context.findCursor = context.page.pageStart;
}

// ---- Opening books

void OpenCommand(ReaderContext& context) {
    // The browser starts at the book read last, else at the open book, else in the user's home:
    // never at the bare root of the disk while there is a better place to look.
    WideString initialPath;
    const std::vector<WideString>& recent = context.settings.recentFiles;
    const WideString& openBook = context.bookState.book.bookPath;
    if (!recent.empty() && FileExists(recent.front())) {
        initialPath = recent.front();
    } else if (!openBook.empty() && FileExists(openBook)) {
        initialPath = openBook;
    } else {
        initialPath = platform::UserHomeFolder();
    }
    if (const std::optional<WideString> chosen = context.services.BrowseForFile(initialPath)) {
        OpenChosenBook(context, *chosen);
    }
}

void OpenRecentFile(ReaderContext& context, int entry) {
    const std::vector<WideString>& recent = context.settings.recentFiles;
    const auto index = static_cast<std::size_t>(entry);
    if (recent.size() <= index || !FileExists(recent[index])) return;
    // A copy: opening the book reorders the list the path lives in.
    const WideString path = recent[index];
    OpenChosenBook(context, path);
}

template <int Entry>
void OpenRecentCommand(ReaderContext& context) {
    OpenRecentFile(context, Entry);
}

// ---- The rest of the menu

void FullScreenCommand(ReaderContext& context) { context.services.ToggleFullScreen(); }

void AboutCommand(ReaderContext& context) {
    AboutDialog about;
    about.RunModal(&context.services.DialogOwner());
}

void ExitCommand(ReaderContext& context) { context.services.EndReader(platform::kIdOk); }

void CancelCommand(ReaderContext& context) { context.services.EndReader(platform::kIdCancel); }

}  // namespace

std::span<const ReaderCommand> ReaderWindow::CommandTable() {
    static constexpr ReaderCommand kTable[] = {
        {r::kCmdNextPage, true, &NextPageCommand, false},
        {r::kCmdPrevPage, true, &PreviousPageCommand, false},
        {r::kCmdOpen, true, &OpenCommand, true},
        // The first recent entry is the open book: it has no row, so choosing it does nothing.
        {r::kCmdRecentFirst + 1, true, &OpenRecentCommand<1>, false},
        {r::kCmdRecentFirst + 2, true, &OpenRecentCommand<2>, false},
        {r::kCmdRecentFirst + 3, true, &OpenRecentCommand<3>, false},
        {r::kCmdRecentFirst + 4, true, &OpenRecentCommand<4>, false},
        {r::kCmdRecentFirst + 5, true, &OpenRecentCommand<5>, false},
        {r::kCmdRecentFirst + 6, true, &OpenRecentCommand<6>, false},
        {r::kCmdRecentFirst + 7, true, &OpenRecentCommand<7>, false},
        {r::kCmdRecentFirst + 8, true, &OpenRecentCommand<8>, false},
        {r::kCmdRecentFirst + 9, true, &OpenRecentCommand<9>, false},
        {r::kCmdSpeak, false, &SpeakCommand, false},
        {r::kCmdPause, false, &PauseCommand, false},
        {r::kCmdStop, false, &StopCommand, false},
        {r::kCmdSaveAudio, true, &SaveAsAudioCommand, false},
        {r::kCmdFindStart, true, &FindStart, false},
        {r::kCmdFindNext, true, &FindNext, false},
        {r::kCmdAddBookmark, false, &AddBookmark, false},
        {r::kCmdAllBookmarks, true, &ShowAllBookmarks, false},
        {r::kCmdMarkRead, false, &MarkRead, false},
        {r::kCmdMarkUnread, false, &MarkUnread, false},
        {r::kCmdGoToPage, true, &GoToPage, false},
        {r::kCmdFullScreen, false, &FullScreenCommand, false},
        {r::kCmdVoice, true, &VoiceCommand, true},
        {r::kCmdFont, true, &ShowFontDialog, true},
        {r::kCmdColors, true, &ShowColors, true},
        {r::kCmdKeys, true, &KeysCommand, true},
        {r::kCmdTextParams, true, &ShowTextParams, true},
        {r::kCmdStatusParams, true, &ShowStatusParams, true},
        {r::kCmdConvert, true, &ConvertCommand, true},
        {r::kCmdAbout, true, &AboutCommand, true},
        {r::kCmdExit, true, &ExitCommand, false},
        {platform::kIdCancel, false, &CancelCommand, false},
    };
    return kTable;
}

std::optional<std::intptr_t> ReaderWindow::OnMenuCommand(const platform::Message& message) {
    RunCommand(platform::CommandOf(message));
    return 0;
}

bool ReaderWindow::RunCommand(int id) {
    for (const ReaderCommand& command : CommandTable()) {
        if (command.id != id) continue;
        voicing_->BeforeCommand(id, command.stopsSpeech);
        if (command.stopsSpeech) StopSpeech();
        ReaderContext context = Context();
        if (command.handler) command.handler(context);
        // The window may have been ended (Exit, a cancel); then there is nothing to lay out.
        if (command.refresh && IsCreated() && !HasEnded()) Relayout();
        if (IsCreated() && !HasEnded()) voicing_->AfterCommand(id);
        return true;
    }
    return false;
}

void ReaderWindow::OpenBook(const WideString& path) {
    // The new file is opened first: when it cannot be, the book that was open stays open at its
    // page, with its state, its title and the recent files as they were; nothing is lost.
    TextFile file;
    if (!file.Open(path, u"rb")) {
        ShowMessage(kCantOpenFileMessage, true);
        return;
    }
    SaveBookState(bookState_, page_.pageStart, [this](const NarrowString& text) { ShowMessage(text, false); });
    ClearBookState(bookState_, page_.pageStart, page_.pageLength);
    bookState_.book.bookPath = path;
    bookState_.book.file = std::move(file);
    SetText(WindowTitleFor(path));
    // A fixed code page stays as it was made current when the setting was read or changed.
    if (settings_.codePage == kAuto) AutoDetectBookCodePage();
    AddRecentFile(settings_.recentFiles, path);
    LoadBookState(bookState_, page_.pageStart);
    AdvanceAndLayOut(Paging());
}

void ReaderWindow::AutoDetectBookCodePage() {
    const DetectionDecision decision = DetectBookCodePage(bookState_.book);
    if (const char* warning = DetectionMessageText(decision.message)) ShowMessage(warning, false);
}

}  // namespace quillo
