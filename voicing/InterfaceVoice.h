// The interface's own voice: an engine of its own, made through the reader's speech provider
// with the English voice, that says the interface's words. New words cut off the words being
// said, so what is heard is always about what is on the screen now, never a queue of what was.
// The last words are kept, to be said again and for the automation dump.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "speech/SpeechEngine.h"
#include "speech/SpeechProvider.h"

namespace quillo {

struct Settings;

class InterfaceVoice {
public:
    InterfaceVoice() = default;
    ~InterfaceVoice();
    InterfaceVoice(const InterfaceVoice&) = delete;
    InterfaceVoice& operator=(const InterfaceVoice&) = delete;

    // Makes the engine (once) and gives it the English voice, the volume and the rate of the
    // settings, and the notification, which is called on any thread whenever events wait. False
    // when no engine can be made; words are still kept then, only not heard, and no engine is
    // asked for again.
    bool Start(const SpeechProvider& provider, const Settings& settings, std::function<void()> notify);
    // The settings' volume and rate, for the words said from now on.
    void ApplySettings(const Settings& settings);
    bool HasEngine() const { return engine_ != nullptr; }
    SpeechEngine* Engine() const { return engine_.get(); }

    // Stops what is being said and says the words (nothing for empty words).
    void Say(const std::u16string& words);
    // Stops what is being said.
    void Silence();
    bool IsSpeaking() const;
    // Takes the events that wait; true when words have been spoken to their end among them.
    bool TakeEvents();

    const std::u16string& LastSaid() const { return lastSaid_; }

private:
    std::unique_ptr<SpeechEngine> engine_;
    bool failed_ = false;
    std::u16string lastSaid_;
};

}  // namespace quillo
