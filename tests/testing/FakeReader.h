// A reader without a window, for the unit tests of commands: everything a ReaderContext names, owned
// here, and services that lay the page out with a width table of one pixel a character and write
// down everything else a command asks of the window. A command runs over Context() as it would in
// the reader; the test then looks at the pieces and at Calls().
//
// The calls are written down as short texts, in order: "repaint", "rotate fonts", "detect code
// page", "message TEXT" (and "error TEXT" with the error icon), "browse PATH", "open PATH",
// "full screen", "key map", "lock", "run ID" and "end RESULT". A layout through Paging() ends with
// "repaint", as in the window. No dialog can run: DialogOwner() is a window that was never made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/ReaderContext.h"
#include "layout/CharWidthTable.h"
#include "layout/Page.h"
#include "layout/PageNavigation.h"
#include "platform/system/NativePath.h"
#include "platform/system/Unicode.h"
#include "platform/ui/Window.h"
#include "reading/BookState.h"
#include "settings/Settings.h"
#include "speech/SpeechSession.h"
#include "store/ConfigFile.h"

namespace quillo::testing {

class FakeReaderServices final : public ReaderServices {
public:
    FakeReaderServices(Settings& settings, BookState& bookState, Page& page)
        : settings_(settings), bookState_(bookState), page_(page) {}

    // What the commands asked for, in order; Take() gives them and starts a new list.
    const std::vector<std::string>& Calls() const { return calls_; }
    std::vector<std::string> Take() { return std::exchange(calls_, {}); }

    // The page: lineWidth characters a line, linesPerPage lines.
    std::int32_t lineWidth = 40;
    std::int32_t linesPerPage = 10;
    // What the file browser answers; nothing is a cancel.
    std::optional<WideString> chosenFile;
    // Whether RunCommand finds the command in its table.
    bool knowsCommands = true;
    bool fullScreen = false;

    platform::Window& DialogOwner() override { return owner_; }
    PageContext Paging() override {
        return PageContext{bookState_.book, page_, {widths_, lineWidth, LayoutSettings{}}, linesPerPage, this};
    }
    void Repaint() override { calls_.emplace_back("repaint"); }
    void RotateFonts() override { calls_.emplace_back("rotate fonts"); }
    void ShowMessage(const NarrowString& text, bool errorIcon) override {
        calls_.push_back((errorIcon ? "error " : "message ") + text);
    }
    void OpenBook(const WideString& path) override { calls_.push_back("open " + platform::Utf16ToUtf8(path)); }
    std::optional<WideString> BrowseForFile(const WideString& initialPath) override {
        calls_.push_back("browse " + platform::Utf16ToUtf8(initialPath));
        return chosenFile;
    }
    void AutoDetectBookCodePage() override { calls_.emplace_back("detect code page"); }
    bool IsFullScreen() const override { return fullScreen; }
    void ToggleFullScreen() override {
        fullScreen = !fullScreen;
        calls_.emplace_back("full screen");
    }
    void ReplaceKeyMap(const KeyMap& keyMap) override {
        settings_.keyMap = keyMap;
        calls_.emplace_back("key map");
    }
    void LockDevice() override { calls_.emplace_back("lock"); }
    bool RunCommand(int id) override {
        calls_.push_back("run " + std::to_string(id));
        return knowsCommands;
    }
    void EndReader(int result) override { calls_.push_back("end " + std::to_string(result)); }

private:
    Settings& settings_;
    BookState& bookState_;
    Page& page_;
    CharWidthTable widths_ = CharWidthTable::Uniform(1);
    platform::Window owner_;
    std::vector<std::string> calls_;
};

// The pieces of a reader and its services, with the settings at their defaults and no book.
struct FakeReader {
    Settings settings;
    ConfigFile configFile;
    BookState bookState;
    Page page;
    std::int32_t findCursor = 0;
    SpeechSession speech;
    FakeReaderServices services{settings, bookState, page};

    ReaderContext Context() {
        return ReaderContext{settings, configFile, bookState, page, findCursor, speech, services};
    }
    // Opens the file as the book (cp1251 text) and lays out its first page; false when it cannot
    // be opened.
    bool Open(const std::string& path) {
        bookState.book.bookPath = platform::FromNativePath(path);
        if (!bookState.book.file.Open(bookState.book.bookPath, u"rb")) return false;
        AdvanceAndLayOut(services.Paging());
        services.Take();
        return true;
    }
};

}  // namespace quillo::testing
