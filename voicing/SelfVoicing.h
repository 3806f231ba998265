// Self-voicing: the reader's interface says what it shows, for a reader who cannot see the screen.
// With "SpeakInterface" on, the item that gets the focus in a menu, a dialog's caption and its
// focused control, each value the user changes, a message box with its buttons, the browser's
// row, the page reached by a jump, and the lock are said in the interface's own voice
// (InterfaceVoice), the words made from the window system's description of the screen
// (InterfaceWords). New words cut off the old ones. The book's reading aloud is held while the
// interface speaks and goes on once the page is in front again (BookSpeechHold).
//
// The window system tells of each change as it happens; the words are made once the handling
// that caused the changes is over (a message posted to the reader window), so that a dialog that
// opens is told by its caption and the control its focus ends on, not by every step on the way.
//
// Three keys work everywhere, also in menus and dialogs, and the last two also while the
// speaking is off: Ctrl+Alt+S turns the speaking on and off, Ctrl+Alt+W says the status bar,
// Ctrl+Alt+R says the last words again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "command/ReaderContext.h"
#include "platform/ui/InterfaceEvents.h"
#include "platform/ui/Message.h"
#include "render/StatusBar.h"
#include "voicing/BookSpeechHold.h"
#include "voicing/InterfaceVoice.h"

namespace quillo::platform {
class Window;
class WindowSystem;
}

namespace quillo {

// The message the reader window hands to OnMessage.
inline constexpr std::uint32_t kVoicingMessage = platform::kMsgUser + 2;

class SelfVoicing {
public:
    using ContextSource = std::function<ReaderContext()>;
    using StatusSource = std::function<StatusInfo()>;

    // reader is the reader's window, which gets kVoicingMessage and holds the keys; context and
    // status give the reader's pieces and its status bar's facts as they are now.
    SelfVoicing(platform::Window& reader, ContextSource context, StatusSource status);
    ~SelfVoicing();
    SelfVoicing(const SelfVoicing&) = delete;
    SelfVoicing& operator=(const SelfVoicing&) = delete;

    // Once the reader window is created and the settings are read: listens to the window system,
    // takes the three keys, and makes the voice when "SpeakInterface" is on.
    void Start();
    // Lets go of the window system and stops the voice (the window is going).
    void Stop();

    bool IsOn() const;
    // Ctrl+Alt+S: on when off and off when on, saying which.
    void Toggle();
    // The reader window's hot key; true when it was one of the three keys.
    bool OnHotKey(int key);
    // kVoicingMessage reached the reader window.
    void OnMessage(std::uintptr_t wParam);

    // Around each command of the command table.
    void BeforeCommand(int command, bool stopsSpeech);
    void AfterCommand(int command);

    // The words said last; empty before any.
    const std::u16string& LastSaid() const { return voice_.LastSaid(); }
    // The interface's engine, null until it is made.
    SpeechEngine* Engine() const { return voice_.Engine(); }

private:
    struct Pending {
        bool focus = false;
        platform::WindowHandle value = 0;
        bool menu = false;
        bool page = false;
        int lock = 0;  // 1 locked, -1 unlocked
        bool Any() const { return focus || value != 0 || menu || page || lock != 0; }
    };

    void OnChange(platform::InterfaceChange change, platform::Window* window);
    void PostFlush();
    void Flush();
    std::u16string MenuWords(platform::WindowSystem& system);
    std::u16string FocusWords(platform::WindowSystem& system);
    std::u16string ChangedValueWords(platform::WindowSystem& system, platform::WindowHandle changed);
    // Says the words in the interface's voice, holding the book's speech first; also while the
    // speaking is off (the keys that say the status bar and the last words again work then too).
    void Say(const std::u16string& words);
    // Makes the voice when it is not made yet; false when it cannot be.
    bool EnsureVoice();
    // Reads the book on when it is held and nothing stands in the way any more.
    void TryResume();

    platform::Window& reader_;
    ContextSource context_;
    StatusSource status_;
    platform::WindowSystem* system_ = nullptr;
    InterfaceVoice voice_;
    BookSpeechHold hold_;
    Pending pending_;
    bool flushPosted_ = false;
    bool menuWasOpen_ = false;
    // The top-level window told last, so that a new one is told by its caption first.
    platform::WindowHandle lastTop_ = 0;
};

}  // namespace quillo
