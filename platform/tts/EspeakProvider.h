// The reader's SpeechProvider on this machine: engines over espeak-ng that play through the given
// sink, and espeak-ng's installed voices as the voice catalogue.
#pragma once

#include "platform/Device.h"
#include "platform/tts/EspeakEngine.h"
#include "speech/SpeechProvider.h"

namespace quillo::platform {

// sink must outlive every engine the provider makes.
SpeechProvider MakeEspeakSpeechProvider(AudioSink& sink, SpeechEngineOptions options = {});

}  // namespace quillo::platform
