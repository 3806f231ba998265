// ReaderContext: what a command of the reader works on. The reader window owns every piece for
// the whole run (the settings with their store, the open book and its state, the page, the find
// cursor, the speech session) and hands a context of references to each command handler, together
// with the services only the window can give (dialog owner, layout with its fonts and geometry,
// messages, opening books, full screen, the key map's hot keys, the lock). So a subsystem owns its
// commands — reading/ finds and keeps bookmarks, speech/ speaks, the dialogs change settings —
// without the window growing a member for each. The tests' FakeReader (tests/testing) gives the
// same services without a window, so a command can be tested alone.
//
// The context only names its pieces; each subsystem includes the headers of the pieces it uses.
#pragma once

#include <cstdint>
#include <optional>

#include "layout/PageNavigation.h"
#include "settings/KeyMap.h"
#include "support/Strings.h"

namespace quillo::platform {
class Window;
}

namespace quillo {

class ConfigFile;
struct BookState;
struct Page;
struct PageContext;
struct Settings;
struct SpeechSession;

// The page's hooks are the services' own Repaint: a layout repaints the way a command asks for it.
class ReaderServices : public PageHooks {
public:
    virtual ~ReaderServices() = default;

    // The window dialogs and message boxes are modal over.
    virtual platform::Window& DialogOwner() = 0;

    // Paging over the open book with the window's fonts and page geometry as they are now; every
    // layout through it ends with a repaint (Repaint below). Laying the same page out again is
    // Relayout(Paging()).
    virtual PageContext Paging() = 0;
    // The page repainted as it is.
    void Repaint() override = 0;
    // Makes the text and status fonts and the width table again from the settings, after the
    // font, the orientation or the status flags changed. Lay out again afterwards.
    virtual void RotateFonts() = 0;

    // A message box over the reader with the text (cp1251), an empty caption and OK, with or
    // without the error icon; the busy mark is taken away while it waits.
    virtual void ShowMessage(const NarrowString& text, bool errorIcon) = 0;

    // Saves the open book's state, opens the file as the book and shows its page at the saved
    // position; on failure tells the user, and no book is open.
    virtual void OpenBook(const WideString& path) = 0;
    // The file browser of "Open...": given the initial path, the chosen file, or nothing when the
    // user cancelled.
    virtual std::optional<WideString> BrowseForFile(const WideString& initialPath) = 0;
    // Detects the open book's code page from its first bytes, makes it current and warns when it
    // cannot be decided or the book is UTF-8.
    virtual void AutoDetectBookCodePage() = 0;

    virtual bool IsFullScreen() const = 0;
    virtual void ToggleFullScreen() = 0;

    // The settings' key map replaced by this one: the hot keys of the old map are let go of and
    // those of the new one registered.
    virtual void ReplaceKeyMap(const KeyMap& keyMap) = 0;
    // Locks the device as the shell's lock key does: the lock screen covers everything until it
    // is unlocked. Without the shell's task bar, which the lock key belongs to, nothing happens.
    virtual void LockDevice() = 0;

    // Runs a command of the command table as a menu choice would (its speech stop and relayout
    // included); false when the table has no such command.
    virtual bool RunCommand(int id) = 0;
    // Ends the reader with the result as its exit code.
    virtual void EndReader(int result) = 0;
};

struct ReaderContext {
    Settings& settings;
    ConfigFile& configFile;
    BookState& bookState;
    Page& page;
    // Where the next forward search begins; paging moves it to the new page start.
    std::int32_t& findCursor;
    SpeechSession& speech;
    ReaderServices& services;
};

}  // namespace quillo
