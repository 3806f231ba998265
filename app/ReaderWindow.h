// ReaderWindow: the program's one main window, a full-screen dialog without controls (template
// 103) that shows the current page of the open book with its status bar and carries the soft-key
// bar "Next page" / "Menu". It owns, for the whole run, the settings with their configuration
// store, the open book and its state, the page with its layout, the fonts, the status bitmaps and
// the speech engine binding.
//
// Every request reaches it as a message: a menu command or soft key, a hardware key registered
// as a hot key, the minute timer, or the speech engine's notification. The message map and the
// command table are fixed tables (ReaderWindow.cpp, ReaderCommands.cpp). The start-up sequence
// runs on kMsgInitDialog and the exit sequence (settings, then the book's state file) on
// kMsgDestroy; the dialog's result is the program's exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/ConfigFile.h"
#include "app/FullScreen.h"
#include "app/Settings.h"
#include "layout/CharWidthTable.h"
#include "layout/FontSet.h"
#include "layout/Page.h"
#include "layout/PageGeometry.h"
#include "layout/PageNavigation.h"
#include "layout/StatusBitmaps.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/LogFont.h"
#include "platform/ui/Dialog.h"
#include "reading/BookState.h"
#include "speech/SpeechEngine.h"
#include "support/Strings.h"

namespace quillo::platform {
class Device;
class MenuBar;
}

namespace quillo {

class ReaderWindow;

// One row of the command table: the command id, whether the command first stops speech, the
// handler (none for commands whose work another part of the reader brings), and whether the page
// is laid out again afterwards, whatever the handler's outcome.
struct ReaderCommand {
    int id;
    bool stopsSpeech;
    void (ReaderWindow::*handler)();
    bool refresh;
};

// The window's message number for the speech engine's notification.
inline constexpr std::uint32_t kSpeechNotification = 1025;

inline constexpr char kCantOpenFileMessage[] = "ERROR: can't open file!";

class ReaderWindow final : public platform::Dialog {
public:
    // Settings at their defaults, the default key map, no book; nothing is read until the window
    // runs.
    ReaderWindow();
    ~ReaderWindow() override;

    // The command table, in the order of the menu.
    static std::span<const ReaderCommand> CommandTable();

    // ---- What the window holds, for the automation dump and for tests.
    const Settings& GetSettings() const { return settings_; }
    const ConfigFile& GetConfigFile() const { return configFile_; }
    const BookState& GetBookState() const { return bookState_; }
    const Page& GetPage() const { return page_; }
    std::int32_t FindCursor() const { return findCursor_; }
    bool IsFullScreen() const { return fullScreen_; }
    bool HotKeysRegistered() const { return hotKeysRegistered_; }
    bool RecentMenuStale() const { return recentMenuStale_; }
    bool StopRequested() const { return stopRequested_; }
    const FullScreenRects& Rects() const { return rects_; }
    platform::MenuBar* MenuBarWindow() const { return menuBar_; }
    const platform::Font& TextFont() const { return fonts_.textFont; }
    const platform::Font& StatusFontHandle() const { return fonts_.statusFont; }
    std::int32_t StatusFontHeight() const { return statusFontHeight_; }
    const CharWidthTable& Widths() const { return fonts_.widths; }
    // How many complete paints and status-only paints the window made.
    int FullPaints() const { return fullPaints_; }
    int StatusPaints() const { return statusPaints_; }
    // The page geometry of the window as it is now.
    PageGeometry Geometry() const;
    // The status text as the status bar would show it now.
    WideString CurrentStatusText() const;

    // ---- What other parts of the reader plug in.
    // The bound speech engine (none while speech is off). Stopping speech reaches it.
    void AttachSpeechEngine(std::unique_ptr<SpeechEngine> engine);
    SpeechEngine* Engine() const { return speechEngine_.get(); }
    // The file browser of "Open...": given the initial path, gives the chosen path, or nothing
    // when the user cancelled. Without one, "Open..." ends as a cancelled browser would.
    using FileBrowser = std::function<std::optional<WideString>(const WideString& initialPath)>;
    void SetFileBrowser(FileBrowser browser) { fileBrowser_ = std::move(browser); }

    // ---- Operations the commands and other parts use.
    // Saves the open book's state, opens the file as the book and shows its page at the saved
    // position; on failure tells the user, and no book is open.
    void OpenBook(const WideString& path);
    // Detects the open book's code page from its first bytes, makes it current and warns when it
    // cannot be decided or the book is UTF-8.
    void AutoDetectBookCodePage();
    // Stops speech when a book is open and not empty and an engine is bound.
    void StopSpeech();
    void ToggleFullScreen();
    // The same page start laid out again and repainted.
    void Relayout();

    // The window's facts for the automation dump (see quillo-script --help).
    void DescribeState(std::vector<std::pair<std::string, std::string>>& state) const override;

protected:
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override;

private:
    struct MessageRow {
        std::uint32_t message;
        std::optional<std::intptr_t> (ReaderWindow::*handler)(const platform::Message&);
    };
    static std::span<const MessageRow> MessageMap();

    // ---- Message handlers, in the order of the message map.
    std::optional<std::intptr_t> OnDestroy(const platform::Message&);
    std::optional<std::intptr_t> OnSetFocus(const platform::Message&);
    std::optional<std::intptr_t> OnKillFocus(const platform::Message&);
    std::optional<std::intptr_t> OnPaint(const platform::Message&);
    std::optional<std::intptr_t> OnEraseBackground(const platform::Message&);
    std::optional<std::intptr_t> OnInitDialog(const platform::Message&);
    std::optional<std::intptr_t> OnCommand(const platform::Message&);
    std::optional<std::intptr_t> OnTimer(const platform::Message&);
    std::optional<std::intptr_t> OnInitMenuPopup(const platform::Message&);
    std::optional<std::intptr_t> OnEnterMenuLoop(const platform::Message&);
    std::optional<std::intptr_t> OnExitMenuLoop(const platform::Message&);
    std::optional<std::intptr_t> OnHotKey(const platform::Message&);
    std::optional<std::intptr_t> OnSpeechNotification(const platform::Message&);

    // ---- Command handlers (ReaderCommands.cpp).
    bool RunCommand(int id);
    void NextPageCommand();
    void PreviousPageCommand();
    void OpenCommand();
    template <int Entry>
    void OpenRecentCommand() {
        OpenRecentFile(Entry);
    }
    void OpenRecentFile(int entry);
    void FullScreenCommand();
    void AboutCommand();
    void ExitCommand();
    void CancelCommand();

    // ---- Hot keys.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    void DispatchHotKey(int virtualKey);
    void RunAction(const WideString& actionName);

    // ---- Helpers.
    PageContext Context();
    void Repaint();
    void ArmClockTimer();
    void ShowMessage(const NarrowString& text, bool errorIcon);
    platform::Device* GetDevice() const;

    Settings settings_;
    ConfigFile configFile_;
    BookState bookState_;
    Page page_;
    std::int32_t findCursor_ = 0;

    std::unique_ptr<SpeechEngine> speechEngine_;
    bool stopRequested_ = false;
    FileBrowser fileBrowser_;

    StatusBitmaps statusBitmaps_;
    platform::LogFont statusDescription_;
    std::int32_t statusFontHeight_ = 13;
    RotatedFonts fonts_;
    PageHooks hooks_;

    platform::MenuBar* menuBar_ = nullptr;
    FullScreenRects rects_;
    bool fullScreen_ = false;
    bool hotKeysRegistered_ = false;
    bool recentMenuStale_ = true;
    bool statusOnlyRepaint_ = false;
    int fullPaints_ = 0;
    int statusPaints_ = 0;
};

}  // namespace quillo
