// The reader window's command table and its handlers: paging, opening books (the file browser,
// the recent files), full-screen mode, About and Exit. Commands whose work belongs to other parts
// of the reader (speech, find, bookmarks, go to page, the settings dialogs, converting) have their
// row here with the speech stop and the relayout they get; their handlers come with those parts.
#include "app/AboutDialog.h"
#include "app/ReaderWindow.h"
#include "app/RecentFiles.h"
#include "platform/ui/Message.h"
#include "resources/ResourceIds.h"
#include "text/CodePage.h"
#include "text/TextHelpers.h"

namespace quillo {

namespace r = resources;

std::span<const ReaderCommand> ReaderWindow::CommandTable() {
    static constexpr ReaderCommand kTable[] = {
        {r::kCmdNextPage, true, &ReaderWindow::NextPageCommand, false},
        {r::kCmdPrevPage, true, &ReaderWindow::PreviousPageCommand, false},
        {r::kCmdOpen, true, &ReaderWindow::OpenCommand, true},
        // The first recent entry is the open book: it has no row, so choosing it does nothing.
        {kFirstRecentCommand + 1, true, &ReaderWindow::OpenRecentCommand<1>, false},
        {kFirstRecentCommand + 2, true, &ReaderWindow::OpenRecentCommand<2>, false},
        {kFirstRecentCommand + 3, true, &ReaderWindow::OpenRecentCommand<3>, false},
        {kFirstRecentCommand + 4, true, &ReaderWindow::OpenRecentCommand<4>, false},
        {kFirstRecentCommand + 5, true, &ReaderWindow::OpenRecentCommand<5>, false},
        {kFirstRecentCommand + 6, true, &ReaderWindow::OpenRecentCommand<6>, false},
        {kFirstRecentCommand + 7, true, &ReaderWindow::OpenRecentCommand<7>, false},
        {kFirstRecentCommand + 8, true, &ReaderWindow::OpenRecentCommand<8>, false},
        {kFirstRecentCommand + 9, true, &ReaderWindow::OpenRecentCommand<9>, false},
        {r::kCmdSpeak, false, nullptr, false},
        {r::kCmdPause, false, nullptr, false},
        {r::kCmdStop, false, &ReaderWindow::StopSpeech, false},
        {r::kCmdFindStart, true, nullptr, false},
        {r::kCmdFindNext, true, nullptr, false},
        {r::kCmdAddBookmark, false, nullptr, false},
        {r::kCmdAllBookmarks, true, nullptr, false},
        {r::kCmdMarkRead, false, nullptr, false},
        {r::kCmdMarkUnread, false, nullptr, false},
        {r::kCmdGoToPage, true, nullptr, false},
        {r::kCmdFullScreen, false, &ReaderWindow::FullScreenCommand, false},
        {r::kCmdVoice, true, nullptr, true},
        {r::kCmdFont, true, nullptr, true},
        {r::kCmdColors, true, nullptr, true},
        {r::kCmdKeys, true, nullptr, true},
        {r::kCmdTextParams, true, nullptr, true},
        {r::kCmdStatusParams, true, nullptr, true},
        {r::kCmdConvert, true, nullptr, true},
        {r::kCmdAbout, true, &ReaderWindow::AboutCommand, true},
        {r::kCmdExit, true, &ReaderWindow::ExitCommand, false},
        {platform::kIdCancel, false, &ReaderWindow::CancelCommand, false},
    };
    return kTable;
}

std::optional<std::intptr_t> ReaderWindow::OnCommand(const platform::Message& message) {
    RunCommand(platform::CommandId(message.wParam));
    return 0;
}

bool ReaderWindow::RunCommand(int id) {
    for (const ReaderCommand& command : CommandTable()) {
        if (command.id != id) continue;
        if (command.stopsSpeech) StopSpeech();
        if (command.handler) (this->*command.handler)();
        // The window may have been ended (Exit, a cancel); then there is nothing to lay out.
        if (command.refresh && IsCreated() && !HasEnded()) Relayout();
        return true;
    }
    return false;
}

// ---- Paging

void ReaderWindow::NextPageCommand() { NextPage(Context()); }

void ReaderWindow::PreviousPageCommand() { PreviousPage(Context()); }

// ---- Opening books

void ReaderWindow::OpenCommand() {
    WideString initialPath;
    if (!settings_.recentFiles.empty() && FileExists(settings_.recentFiles.front())) {
        initialPath = settings_.recentFiles.front();
    }
    if (!fileBrowser_) return;
    if (const std::optional<WideString> chosen = fileBrowser_(initialPath)) OpenBook(*chosen);
}

void ReaderWindow::OpenRecentFile(int entry) {
    const auto index = static_cast<std::size_t>(entry);
    if (settings_.recentFiles.size() <= index || !FileExists(settings_.recentFiles[index])) return;
    // A copy: opening the book reorders the list the path lives in.
    const WideString path = settings_.recentFiles[index];
    OpenBook(path);
}

void ReaderWindow::OpenBook(const WideString& path) {
    SaveBookState(bookState_, page_.pageStart, [this](const NarrowString& text) { ShowMessage(text, false); });
    ClearBookState(bookState_, page_.pageStart, page_.pageLength);
    bookState_.book.bookPath = path;
    if (!bookState_.book.file.Open(path, u"rb")) {
        // The title and the recent files still name the book that was open before.
        ClearBookState(bookState_, page_.pageStart, page_.pageLength);
        ShowMessage(kCantOpenFileMessage, true);
        return;
    }
    SetText(WindowTitleFor(path));
    // A fixed code page stays as it was made current when the setting was read or changed.
    if (settings_.codePage == kAuto) AutoDetectBookCodePage();
    AddRecentFile(settings_.recentFiles, path);
    LoadBookState(bookState_, page_.pageStart);
    AdvanceAndLayOut(Context());
}

void ReaderWindow::AutoDetectBookCodePage() {
    const DetectionDecision decision = DetectBookCodePage(bookState_.book);
    if (const char* warning = DetectionMessageText(decision.message)) ShowMessage(warning, false);
}

// ---- The rest of the menu

void ReaderWindow::FullScreenCommand() { ToggleFullScreen(); }

void ReaderWindow::AboutCommand() {
    AboutDialog about;
    about.RunModal(this);
}

void ReaderWindow::ExitCommand() { EndDialog(platform::kIdOk); }

void ReaderWindow::CancelCommand() { EndDialog(platform::kIdCancel); }

}  // namespace quillo
