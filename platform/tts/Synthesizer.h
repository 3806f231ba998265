// What the speech engine needs of a synthesizer: texts in, their audio and word starts out, in the
// order the texts were handed over. The reader's synthesizer runs espeak-ng in a helper process of
// its own (platform/synthesis/SpeechHost.h), so that a crash or a hang in espeak-ng, on broken voice
// data for one, takes only that process down; the helper itself runs espeak-ng in process
// (EspeakSynthesizer.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tts/VoiceCatalog.h"

namespace quillo::platform {

// A word start that espeak-ng marked in the audio of a text.
struct WordMark {
    std::uint64_t sample;   // index of the sample where the word starts, from the text's first sample
    std::int32_t position;  // as espeak-ng counts: code points from the start, 1-based
    std::int32_t length;    // the word's length in code points
};

// The side that receives a text's audio. Called on the synthesizer's thread.
class SynthesisListener {
public:
    virtual ~SynthesisListener() = default;
    // Synthesis of the text is about to start. False: the text was withdrawn; it is skipped.
    virtual bool BeginText(std::uint64_t ticket) = 0;
    // A piece of the text's audio with the word starts marked in it. False: abort the text.
    virtual bool TextAudio(std::uint64_t ticket, const std::int16_t* samples, std::size_t count,
                           const std::vector<WordMark>& words) = 0;
    // The text has been synthesized to its end (completed) or was aborted.
    virtual void EndText(std::uint64_t ticket, bool completed) = 0;
    // The synthesizer stopped working (its process crashed, hung or could not start again) while
    // this listener had texts with it: none of them will get any more audio or an end.
    virtual void SynthesizerStopped() {}
};

struct VoiceSetting {
    std::string espeakName;
    int wordsPerMinute = 175;
    int pitch = 50;
    int volume = 100;
};

struct SynthesisRequest {
    std::shared_ptr<SynthesisListener> listener;
    std::uint64_t ticket = 0;
    std::string utf8;
    VoiceSetting voice;
    // Only the voice is set, nothing is spoken: the text ends at once, without audio.
    bool voiceOnly = false;
};

class Synthesizer {
public:
    virtual ~Synthesizer() = default;
    virtual int SampleRate() const = 0;
    virtual const std::vector<InstalledVoice>& Voices() const = 0;
    // Queues a text; texts are synthesized one after another in the order submitted.
    virtual void Submit(SynthesisRequest request) = 0;
    // Gets the voice ready (loaded, its data looked at) before the first text spoken with it, so
    // that the first Speak does not wait for it; what is spoken later sounds the same. Nothing by
    // default.
    virtual void Prepare(const VoiceSetting& voice) { (void)voice; }
};

}  // namespace quillo::platform
