// The reader's speech provider on the desktop: the built-in espeak-ng voices and, beside them, the
// desktop's through speech-dispatcher (platform/speechd/DesktopSpeech.h), tied to the reader's
// configuration: "SpeechEngine" says which engine the reader was told to use ("espeak-ng", the
// default, or "speech-dispatcher") and follows the voice the reader's engine is given. A daemon that
// cannot be reached or goes away is told once, in a message box over the reader.
#pragma once

#include "platform/Device.h"
#include "speech/SpeechProvider.h"

namespace quillo {

namespace platform {
class WindowSystem;
}
class ReaderWindow;

inline constexpr char kSpeechEngineKey[] = "SpeechEngine";

SpeechProvider MakeReaderSpeechProvider(platform::WindowSystem& system, ReaderWindow& window,
                                        platform::AudioSink& sink);

}  // namespace quillo
