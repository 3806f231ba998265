// What the reader calls on its speech engine. The reader hands over cp1251 text and gets back audio
// on the device and events that say how far speech has come: a word start reached (with its offset
// in the text) and the end of a text. The engine tells the reader that events are waiting through a
// function the reader gives it; the reader then fetches them with NextEvent on its own thread. The
// interface knows nothing of windows or messages: how the news reaches the reader's thread is the
// reader's business.
//
// Every call comes from the UI thread. Results follow one rule: negative is a failure, 0 is success,
// 1 is "done, but not as asked" (no event was there, the wait timed out). The concrete engine lives
// in the platform layer (platform/tts/EspeakEngine.h); the reader never sees what is behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quillo {

// The kinds of SpeechEvent the reader acts on. They are bit values, so that an event interest mask
// can name them: a kind is queued only while its bit is set in the mask.
enum SpeechEventKind : std::int32_t {
    EndOfText = 2,        // the text of one SpeakText has been spoken to its end
    PositionReached = 8,  // speech has reached the word that starts at offset
};

struct SpeechEvent {
    std::int32_t kind = 0;
    // For PositionReached the length of the word in characters, 0 otherwise. The reader never reads
    // it; it is there for diagnostics.
    std::int32_t length = 0;
    // A character (byte) offset into the text of the SpeakText the event belongs to. For EndOfText
    // it is that text's length.
    std::int32_t offset = 0;
};

constexpr int kSpeechOk = 0;
constexpr int kSpeechFalse = 1;
constexpr int kSpeechFailed = -1;
constexpr int kSpeechInvalidArgument = -2;
constexpr int kSpeechVoiceNotFound = -3;

// The event interest the reader asks for.
constexpr std::uint32_t kAllSpeechEvents = 63;
// The flags the reader speaks with: return at once, speech and events follow.
constexpr std::uint32_t kSpeakAsync = 1;

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    // speaking becomes 1 while there is text that has not been spoken to its end and speech is not
    // paused, 0 otherwise.
    virtual int IsSpeaking(std::int32_t& speaking) = 0;
    // Paused speech goes on where it stopped.
    virtual int ResumeSpeaking() = 0;
    // Speech halts at once; IsPaused gives 1 and IsSpeaking 0 until it is resumed or stopped.
    virtual int PauseSpeaking() = 0;
    // Takes up to count queued events, oldest first. fetched tells how many came; the result is
    // kSpeechOk when count events came and kSpeechFalse when fewer did.
    virtual int NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) = 0;
    // Blocks until every text handed over has been spoken, at most timeoutMs milliseconds (-1: no
    // limit). kSpeechOk when done; kSpeechFalse on time-out, and at once while speech is paused,
    // since nothing on the waiting thread could resume it. On a device whose clock only moves when
    // asked (the headless one) the wait moves that clock until the audio has played.
    virtual int WaitUntilDone(std::int32_t timeoutMs) = 0;
    virtual int IsPaused(std::int32_t& paused) = 0;
    // Chooses the voice for texts spoken from now on, by its cp1251 name as the voice catalogue
    // lists it. kSpeechVoiceNotFound when no such voice is installed.
    virtual int SetVoice(const char* name) = 0;
    // Which event kinds get queued from now on: a mask of SpeechEventKind bits. Nothing is queued
    // until it is set.
    virtual int SetEventInterest(std::uint32_t mask) = 0;
    // Speech ends at once: unspoken audio, text not yet spoken and events not yet fetched are
    // dropped, and a pause is lifted. No EndOfText follows for the dropped texts.
    virtual int StopSpeaking() = 0;
    // From now on notify is called once for every event queued, on whichever thread queued it (the
    // engine's own or the caller's), so it must only pass the news on and never call the engine.
    // An empty function turns the notification off.
    virtual int SetNotify(std::function<void()> notify) = 0;
    // Hands over NUL-terminated cp1251 text and returns at once with kSpeechOk; speech and events
    // follow. A text handed over while another is being spoken is spoken after it.
    virtual int SpeakText(const char* text, std::uint32_t flags) = 0;
    // Rate and pitch -10 … 10, volume 0 … 10, each for texts handed over from now on; 0, 0 and 10
    // are the voice's natural speech. Values beyond the ends are taken as the ends.
    virtual int SetRate(std::int32_t rate) = 0;
    virtual int SetPitch(std::int32_t pitch) = 0;
    virtual int SetVolume(std::int32_t volume) = 0;
};

// Takes every event queued on the engine, one NextEvent at a time, in the order they were queued:
// what the reader's notification handler does before it acts on any of them.
std::vector<SpeechEvent> FetchQueuedEvents(SpeechEngine& engine);

}  // namespace quillo
