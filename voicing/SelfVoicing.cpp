/*
 * Gathers interface changes in pending_ and turns each batch into at most one utterance. OnChange
 * and AfterCommand note what happened and PostFlush posts a message; when it comes back, OnMessage
 * calls Flush, which picks the words and hands them to Say. Say holds the book's speech before the
 * voice begins, and TryResume lets the book go on once its conditions are met. Start has to run
 * before changes can arrive, and Stop detaches the listener again.
 */
#include "voicing/SelfVoicing.h"

#include <optional>

#include "platform/Keys.h"
#include "platform/ui/Control.h"
#include "platform/ui/MenuSession.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Post.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "settings/Settings.h"
#include "speech/SpeechSession.h"
#include "voicing/InterfaceWords.h"
#include "voicing/StatusWords.h"

namespace quillo {

namespace r = resources;

namespace {

// What kVoicingMessage brings: the changes are to be told, or the voice has events waiting.
enum : std::uintptr_t { kFlushChanges = 1, kVoiceNews = 2 };

// OnHotKey switches on these same constants, so a key added here needs a case there too.
constexpr int kVoicingKeys[] = {platform::kKeyCtrlAltS, platform::kKeyCtrlAltW, platform::kKeyCtrlAltR};

// The commands that take the reader to another place of the book: the page reached is told.
constexpr int kJumpCommands[] = {r::kCmdFindStart, r::kCmdFindNext, r::kCmdGoToPage, r::kCmdAllBookmarks};

constexpr char16_t kOnWords[] = u"Speak menus and dialogs, on";
constexpr char16_t kOffWords[] = u"Speak menus and dialogs, off";
constexpr char16_t kLockedWords[] = u"locked";
constexpr char16_t kUnlockedWords[] = u"unlocked";
constexpr char16_t kMenuWords[] = u"Menu";

}  // namespace

SelfVoicing::SelfVoicing(platform::Window& reader, ContextSource context, StatusSource status)
    : reader_(reader), context_(std::move(context)), status_(std::move(status)) {}

SelfVoicing::~SelfVoicing() { Stop(); }

void SelfVoicing::Start() {
    system_ = reader_.System();
    if (!system_) return;
    system_->Events().SetListener([this](platform::InterfaceChange change, platform::Window* window) {
        OnChange(change, window);
    });
    for (const int key : kVoicingKeys) reader_.RegisterHotKey(key, 0, key);
    if (IsOn()) EnsureVoice();
}

void SelfVoicing::Stop() {
    // The listener captures this, so it has to go before the object does. The destructor calls
    // Stop as well; if Stop has already run, system_ is null and this step is skipped.
    if (system_) system_->Events().SetListener({});
    system_ = nullptr;
    voice_.Silence();
}

bool SelfVoicing::IsOn() const {
    ReaderContext context = context_();
    return context.settings.speakInterface;
}

bool SelfVoicing::EnsureVoice() {
    ReaderContext context = context_();
    // The callback captures a poster by value and not this, and does no more than post, so the
    // voice's events are taken in OnMessage and not inside the callback.
    return voice_.Start(context.speech.provider, context.settings,
                        [poster = reader_.Poster()] { poster.Post(kVoicingMessage, kVoiceNews, 0); });
}

void SelfVoicing::Toggle() {
    ReaderContext context = context_();
    const bool on = !context.settings.speakInterface;
    context.settings.speakInterface = on;
    // Drops the changes noted before the switch, so that a flush already posted does not cut off
    // the on or off words with older news.
    pending_ = {};
    Say(on ? kOnWords : kOffWords);
}

bool SelfVoicing::OnHotKey(int key) {
    switch (key) {
        case platform::kKeyCtrlAltS: Toggle(); return true;
        case platform::kKeyCtrlAltW: Say(StatusWords(status_())); return true;
        case platform::kKeyCtrlAltR:
            // Said again even while the same words are still being said.
            Say(LastSaid());
            return true;
        default: return false;
    }
}

void SelfVoicing::OnChange(platform::InterfaceChange change, platform::Window* window) {
    if (!IsOn()) return;
    using platform::InterfaceChange;
    switch (change) {
        case InterfaceChange::kFocus: pending_.focus = true; break;
        // A later value change replaces an earlier one in the same batch. The handle is kept and
        // not the pointer, because the window may be gone when the flush comes.
        case InterfaceChange::kValue: pending_.value = window ? window->Handle() : 0; break;
        case InterfaceChange::kMenuSelection:
        // Closing sets the same flag as a selection; Flush tells them apart by asking whether a
        // menu is still open.
        case InterfaceChange::kMenuClosed: pending_.menu = true; break;
        case InterfaceChange::kLocked: pending_.lock = 1; break;
        case InterfaceChange::kUnlocked: pending_.lock = -1; break;
    }
    PostFlush();
}

void SelfVoicing::PostFlush() {
    // One message serves a whole batch: a focus change followed by two value changes posts once.
    if (flushPosted_ || !pending_.Any()) return;
    flushPosted_ = reader_.PostMessage(kVoicingMessage, kFlushChanges, 0);
}

void SelfVoicing::OnMessage(std::uintptr_t wParam) {
    if (wParam == kFlushChanges) {
        // Cleared before Flush, so that a change noted while the words are being made can post a
        // message of its own.
        flushPosted_ = false;
        Flush();
    } else if (wParam == kVoiceNews) {
        if (voice_.TakeEvents()) TryResume();
    }
}

void SelfVoicing::BeforeCommand(int command, bool stopsSpeech) {
    ReaderContext context = context_();
    hold_.BeforeCommand(context, command, stopsSpeech);
}

void SelfVoicing::AfterCommand(int command) {
    // The voice dialog may have switched the speaking on, or changed the volume and the rate.
    if (IsOn()) EnsureVoice();
    // Applied with the speaking off as well, since the hot keys still use the voice then.
    if (command == r::kCmdVoice) {
        ReaderContext context = context_();
        voice_.ApplySettings(context.settings);
    }
    for (const int jump : kJumpCommands) {
        if (jump == command && IsOn()) {
            pending_.page = true;
            PostFlush();
        }
    }
}

void SelfVoicing::Flush() {
    platform::WindowSystem* system = reader_.System();
    const Pending pending = pending_;
    // Emptied before the early return, so that changes left from before the speaking went off are
    // not told when it comes on again.
    pending_ = {};
    if (!system || !IsOn()) return;
    const bool menuOpen = system->Menus().OpenMenu() != nullptr;
    std::u16string words;
    if (pending.lock != 0) {
        words = pending.lock > 0 ? kLockedWords : kUnlockedWords;
    } else if (pending.menu && menuOpen) {
        words = MenuWords(*system);
    } else {
        if (pending.focus) words = FocusWords(*system);
        // The first source that gives words wins, in the order focus, value, page. A jump that
        // also brings the focus back from a dialog is therefore told once, by FocusWords.
        if (words.empty() && pending.value != 0) words = ChangedValueWords(*system, pending.value);
        if (words.empty() && pending.page && system->Input().ActiveWindow() == &reader_) words = PageWords(status_());
    }
    // Updated after MenuWords has read the old value; set any earlier, it would already be true
    // there and the opening "Menu" would never be said.
    menuWasOpen_ = menuOpen;
    if (words.empty()) {
        TryResume();
        return;
    }
    // The same words still being said are not cut off to start again (a list stepped by its
    // up-down tells of both).
    if (words == voice_.LastSaid() && voice_.IsSpeaking()) return;
    Say(words);
}

std::u16string SelfVoicing::MenuWords(platform::WindowSystem& system) {
    const platform::MenuSession* session = system.Menus().OpenMenu();
    if (!session || session->LevelCount() == 0) return {};
    // The last level is the one told: with three levels open, that is index 2.
    std::u16string words = MenuItemWords(platform::DescribeMenuLevel(session->Level(session->LevelCount() - 1)));
    // A menu that has just opened says so first.
    if (!menuWasOpen_ && !words.empty()) words = std::u16string(kMenuWords) + u". " + words;
    return words;
}

std::u16string SelfVoicing::FocusWords(platform::WindowSystem& system) {
    platform::Window* focus = system.Input().Focus();
    if (!focus) return {};
    platform::Window* top = focus->TopLevel();
    const bool newTop = top->Handle() != lastTop_;
    // Remembered before the words are chosen, so the next focus change inside the same window
    // counts as a move within it.
    lastTop_ = top->Handle();
    // Back on the page, from a dialog or a message box: where the reader is.
    if (top == &reader_) return newTop ? PageWords(status_()) : std::u16string();
    std::optional<platform::MessageBoxModel> box;
    const platform::WindowModel model = platform::DescribeWindow(system, *top, &box);
    // A focus move inside a box already told gives no words here, which lets Flush go on to a
    // pending value change, where ChangedValueWords names the focused button.
    if (box) return newTop ? MessageBoxWords(*box) : std::u16string();
    if (newTop) return DialogWords(model);
    return ControlWords(model.controls, FocusedControl(model.controls));
}

std::u16string SelfVoicing::ChangedValueWords(platform::WindowSystem& system, platform::WindowHandle changed) {
    platform::Window* window = system.FromHandle(changed);
    if (!window) return {};
    if (const auto* box = dynamic_cast<const platform::MessageBoxWindow*>(window)) {
        platform::MessageBoxModel model;
        box->Describe(model);
        return FocusedButtonWords(model);
    }
    // The user changes the control that has the focus; an up-down changes its partner.
    platform::Window* focus = system.Input().Focus();
    // A changed window that shares its parent with the focused one gives way to it; with the focus
    // elsewhere, the changed window itself is described.
    if (focus && focus->Parent() && focus->Parent() == window->Parent()) window = focus;
    if (auto* upDown = dynamic_cast<platform::UpDown*>(window); upDown && upDown->Buddy()) window = upDown->Buddy();
    const auto* control = dynamic_cast<const platform::Control*>(window);
    if (!control) return {};
    platform::ControlModel model;
    control->Describe(model);
    return ValueWords(model);
}

void SelfVoicing::Say(const std::u16string& words) {
    if (words.empty()) return;
    ReaderContext context = context_();
    // Held before the voice gets the words, so that the book and the interface do not talk over
    // each other.
    hold_.Hold(context);
    EnsureVoice();
    voice_.Say(words);
    // Without a voice to wait for, the book reads on as soon as the page is in front.
    if (!voice_.IsSpeaking()) TryResume();
}

void SelfVoicing::TryResume() {
    // May be called at any moment, since it does nothing until each condition holds. If the words
    // end while a menu is open, the attempt is refused here, and the flush after the menu closes
    // tries again.
    if (!hold_.IsHeld() || voice_.IsSpeaking()) return;
    platform::WindowSystem* system = reader_.System();
    if (!system || system->Input().ActiveWindow() != &reader_ || system->Menus().OpenMenu()) return;
    ReaderContext context = context_();
    hold_.Resume(context);
}

}  // namespace quillo
