// The speech engine of the desktop and headless devices: the reader's SpeechEngine over espeak-ng.
// Texts are synthesized by a shared synthesizer (espeak-ng in a helper process, for the reader) into
// the device's audio sink. The sink
// calls back as its playback reaches the next event's sample (on the sound card's thread, or as the
// headless clock moves), and the event is queued and announced to the reader right then: nothing of
// the engine wakes between events, and nothing at all while it is idle. With a sink that keeps no
// such marks, a small watcher thread follows the sink's count of played samples instead, while a
// text is unfinished. Every call of the engine also looks at the sink first, so on the headless
// device, whose clock only the test moves, the events are there as soon as the clock has passed
// them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Device.h"
#include "platform/tts/Synthesizer.h"
#include "speech/SpeechEngine.h"

namespace quillo::platform {

// Makes an engine that speaks with synthesizer and plays through sink, which must outlive it. Null
// when the sink does not open at the synthesizer's sample rate. Until SetVoice, the engine speaks
// with the American English voice, or the first voice when that one is not installed.
std::unique_ptr<SpeechEngine> CreateSpeechEngine(AudioSink& sink, std::shared_ptr<Synthesizer> synthesizer);

// True once after the synthesizer of an engine made here stopped working while it spoke (its
// process crashed or hung): the speech it had was dropped. False for any other engine.
bool TakeEngineStopped(SpeechEngine& engine);

}  // namespace quillo::platform
