// The reader's SpeechEngine over speech-dispatcher, the desktop's speech service: the voices of
// RHVoice, Festival, Piper, espeak-ng and whatever else the desktop has installed, played by the
// daemon on the desktop's sound server. The reader cannot tell it from the built-in engine: texts
// go out as SSML with a mark before every word (MarkedText.h), and the daemon's reports of marks and
// ends come back as PositionReached and EndOfText, queued and announced from libspeechd's thread.
//
// Pausing: the daemon pauses only at its next mark and, with its own audio output, often not before
// the message ends, so a pause cancels the message instead and remembers the last word reached;
// resuming speaks the text again from that word, with its marks still naming offsets in the whole
// text. When the daemon cancels a message on its own, for another client's (a screen reader's),
// speech holds in the same way, as paused, until the reader resumes it. Texts go to the daemon one
// at a time, since a text message there cancels the one before it; the next one goes out as the one
// before ends.
//
// A daemon that goes away (killed, crashed, restarted) hangs up the socket; a small watcher thread
// waits for that (and sends the next text), so the engine does not wake while it is idle. From then on the
// engine is Lost: every call fails at once, nothing waits for it, and the notification is called
// once so that its owner can change to another engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/speechd/SpeechdConnection.h"
#include "platform/speechd/SpeechdVoices.h"
#include "speech/SpeechEngine.h"

namespace quillo::platform {

class SpeechdEngine : public SpeechEngine {
public:
    // True once the daemon has gone away; it stays true.
    virtual bool Lost() const = 0;
    // The daemon's voices as they were when the engine was made; SetVoice takes these names.
    virtual const std::vector<SpeechdVoice>& Voices() const = 0;
    // The part of each unfinished text not yet spoken, in order: from the last word reached on.
    // What its owner hands to another engine once this one is lost.
    struct Unfinished {
        std::string text;       // the whole text, cp1251
        std::int32_t from = 0;  // the offset speech had reached
    };
    virtual std::vector<Unfinished> UnfinishedTexts() const = 0;
    // Waits until the daemon has reported every message a pause or a stop cancelled as cancelled
    // (or ended): the moment its audio has stopped. False when timeoutMs passed first.
    virtual bool WaitUntilSilent(std::int32_t timeoutMs) = 0;
};

// Connects to the daemon at address. Null when no daemon answers or it has no voices; error then
// says why. Until SetVoice, the daemon's default module and voice speak. Listing the voices takes
// the daemon a moment (espeak-ng alone has thousands of variants); a catalogue listed just before
// may be given instead.
std::unique_ptr<SpeechdEngine> CreateSpeechdEngine(const SpeechdAddress& address = {}, std::string* error = nullptr,
                                                   const std::vector<SpeechdVoice>* voices = nullptr);

}  // namespace quillo::platform
