// ReaderWindow: the program's one main window, a full-screen dialog without controls (template
// 103) that shows the current page of the open book with its status bar and carries the soft-key
// bar "Next page" / "Menu". It owns, for the whole run, the settings with their configuration
// store, the open book and its state, the page with its layout, the fonts, the status bitmaps and
// the speech engine binding.
//
// Every request reaches it as a message: a menu command or soft key, a hardware key registered
// as a hot key, the minute timer, or the speech engine's notification. The message map is a fixed
// table here; the command table (ReaderCommands.cpp) holds free handlers that the subsystems own,
// each run over a ReaderContext of the window's pieces. The start-up sequence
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

#include "app/FullScreen.h"
#include "command/ReaderCommand.h"
#include "command/ReaderContext.h"
#include "settings/Settings.h"
#include "store/ConfigFile.h"
#include "layout/CharWidthTable.h"
#include "render/FontSet.h"
#include "render/PageRenderer.h"
#include "render/ReadAlongMark.h"
#include "layout/Page.h"
#include "layout/PageGeometry.h"
#include "layout/PageNavigation.h"
#include "render/SpeechMark.h"
#include "render/StatusBar.h"
#include "render/StatusBitmaps.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/LogFont.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "reading/BookState.h"
#include "speech/SpeechSession.h"
#include "support/Strings.h"

namespace quillo::platform {
class Device;
class MenuBar;
}

namespace quillo {

class SelfVoicing;
struct StatusInfo;

inline constexpr char kCantOpenFileMessage[] = "ERROR: can't open file!";

// What the window holds, read-only, for the automation dump and for tests.
struct ReaderView {
    const Settings& settings;
    const ConfigFile& configFile;
    const BookState& bookState;
    const Page& page;
    std::int32_t findCursor;
    const SpeechSession& speech;
    bool fullScreen;
    bool hotKeysRegistered;
    bool recentMenuStale;
    const FullScreenRects& rects;
    platform::MenuBar* menuBar;
    const RotatedFonts& fonts;
    std::int32_t statusFontHeight;
    // How many complete paints and status-only paints the window made.
    int fullPaints;
    int statusPaints;
    // The read-along mark's moves between complete paints, the rectangles they repainted in all,
    // and the most one move repainted.
    struct MarkPaints {
        int moves = 0;
        int rects = 0;
        int maxRects = 0;
    } markPaints;
};

class ReaderWindow final : public platform::Dialog {
public:
    // Settings at their defaults, the default key map, no book; nothing is read until the window
    // runs.
    ReaderWindow();
    ~ReaderWindow() override;

    // The command table, in the order of the menu.
    static std::span<const ReaderCommand> CommandTable();

    ReaderView View() const;
    // The page geometry of the window as it is now.
    PageGeometry Geometry() const;
    // The status text as the status bar would show it now.
    WideString CurrentStatusText() const;

    // ---- What other parts of the reader plug in.
    // The bound speech engine (none while speech is off). Stopping speech reaches it.
    void AttachSpeechEngine(std::unique_ptr<SpeechEngine> engine);
    SpeechEngine* Engine() const { return speech_.engine.get(); }
    // How engines are made and voices listed; set before the window runs (the start-up binding
    // uses it). Without one, speech cannot be switched on.
    void SetSpeechProvider(SpeechProvider provider);
    // "idle", "speaking" or "paused", as the engine tells it.
    const char* SpeechStateName() const;
    // The mark the status bar shows for it.
    SpeechMark ShownSpeechMark() const;
    // The interface's own voice (SpeakInterface), null until it is made.
    SpeechEngine* InterfaceEngine() const;
    // The file browser of "Open...": given the initial path, gives the chosen path, or nothing
    // when the user cancelled. Without one, "Open..." ends as a cancelled browser would.
    using FileBrowser = std::function<std::optional<WideString>(const WideString& initialPath)>;
    void SetFileBrowser(FileBrowser browser) { fileBrowser_ = std::move(browser); }
    // Whether the Back key on the page ends the reader, as the device's Back key does (the
    // default, and quillo-script's), or only leaves full-screen mode, as Escape does in a desktop
    // program, where closing is the window's close button, "Exit" and Ctrl+Q. Set before the
    // window runs; dialogs and menus take the key as before either way.
    void SetBackKeyEndsReader(bool ends) { backKeyEndsReader_ = ends; }

    // Saves the open book's state, opens the file as the book and shows its page at the saved
    // position; on failure tells the user, and no book is open.
    void OpenBook(const WideString& path);

    // The context the commands run over.
    ReaderContext Context();
    // Runs a command of the table as a menu choice would; false when the table has none.
    bool RunCommand(int id);

    // The window's facts for the automation dump (see quillo-script --help).
    void DescribeState(std::vector<std::pair<std::string, std::string>>& state) const override;

protected:
    std::optional<std::intptr_t> OnMessage(const platform::Message& message) override;
    // The start-up sequence, once the window has its soft-key bar.
    bool OnOpen() override;

private:
    // Tells the user once a run, in a message box, that speech goes on without a sound device.
    void TellNoSoundOnce();
    // The shell's bars in the dark scheme's colours, or the theme's on a light page.
    void ApplyBarColors(const std::optional<StatusColors>& colors);
    class Services;
    friend class Services;

    static std::span<const platform::MessageMapEntry<ReaderWindow>> MessageMap();

    // ---- Message handlers, in the order of the message map.
    std::optional<std::intptr_t> OnDestroy(const platform::Message&);
    std::optional<std::intptr_t> OnSetFocus(const platform::Message&);
    std::optional<std::intptr_t> OnKillFocus(const platform::Message&);
    std::optional<std::intptr_t> OnPaint(const platform::Message&);
    std::optional<std::intptr_t> OnEraseBackground(const platform::Message&);
    std::optional<std::intptr_t> OnMenuCommand(const platform::Message&);
    std::optional<std::intptr_t> OnTimer(const platform::Message&);
    std::optional<std::intptr_t> OnInitMenuPopup(const platform::Message&);
    std::optional<std::intptr_t> OnEnterMenuLoop(const platform::Message&);
    std::optional<std::intptr_t> OnExitMenuLoop(const platform::Message&);
    std::optional<std::intptr_t> OnHotKey(const platform::Message&);
    std::optional<std::intptr_t> OnSpeechNotification(const platform::Message&);
    std::optional<std::intptr_t> OnSetText(const platform::Message&);
    std::optional<std::intptr_t> OnKeyDown(const platform::Message&);
    std::optional<std::intptr_t> OnDisplayChange(const platform::Message&);
    std::optional<std::intptr_t> OnTap(const platform::Message&);
    std::optional<std::intptr_t> OnVoicing(const platform::Message&);

    // ---- Hot keys.
    void RegisterHotKeys();
    void UnregisterHotKeys();

    // ---- Helpers.
    PageContext Paging();
    void AutoDetectBookCodePage();
    void StopSpeech();
    void ToggleFullScreen();
    void Relayout();
    void Repaint();
    void ApplyRotatedFonts();
    void ArmClockTimer();
    // Keeps the screen's size as the window size to restore at the next start; a full-screen
    // window's size is the desktop's, which is not kept.
    void RememberWindowSize();
    void ShowMessage(const NarrowString& text, bool errorIcon);
    platform::Device* GetDevice() const;
    // What the status bar tells now.
    StatusInfo StatusFacts() const;

    // ---- The read-along mark.
    PageLinesInput PageLines() const;
    // The part of the spoken word to mark on the shown page; empty while "ReadAlong" is off.
    MarkRange ShownMark() const;
    // Repaints the mark's old and new rectangles when the spoken word moved.
    void MoveReadAlongMark();

    Settings settings_;
    ConfigFile configFile_;
    BookState bookState_;
    Page page_;
    std::int32_t findCursor_ = 0;
    // The page shown without a book, and the sample book Enter opens from it.
    NarrowString welcomeText_;
    std::optional<WideString> sample_;

    SpeechSession speech_;
    FileBrowser fileBrowser_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<SelfVoicing> voicing_;

    StatusBitmaps statusBitmaps_;
    SpeechMarkIcons speechIcons_;
    SpeechMark paintedSpeechMark_ = SpeechMark::kNone;
    bool toldNoSound_ = false;
    platform::LogFont statusDescription_;
    std::int32_t statusFontHeight_ = 13;
    RotatedFonts fonts_;

    platform::MenuBar* menuBar_ = nullptr;
    FullScreenRects rects_;
    bool fullScreen_ = false;
    bool backKeyEndsReader_ = true;
    bool hotKeysRegistered_ = false;
    bool recentMenuStale_ = true;
    bool statusOnlyRepaint_ = false;
    int fullPaints_ = 0;
    int statusPaints_ = 0;

    // The mark as the window shows it, and the last tap on a page character (for double clicks).
    static constexpr std::uint64_t kDoubleTapMs = 400;
    struct Tap {
        std::optional<std::int32_t> offset;
        std::uint64_t timeMs = 0;
    };
    MarkRange drawnMark_;
    // Where the last complete paint drew on the frame, so that the next fills only that.
    PageInk pageInk_;
    Tap lastTap_;
    int markMoves_ = 0;
    int markRects_ = 0;
    int maxMarkRects_ = 0;
};

}  // namespace quillo
