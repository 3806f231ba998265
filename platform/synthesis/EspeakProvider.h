// The reader's SpeechProvider on this machine: engines over espeak-ng, which runs in a helper
// process (SpeechHost.h), playing through the given sink, and espeak-ng's installed voices as the
// voice catalogue.
#pragma once

#include "platform/Device.h"
#include "platform/synthesis/SpeechHost.h"
#include "speech/SpeechProvider.h"

namespace quillo::platform {

// sink must outlive every engine the provider makes. The helper starts when the first engine or
// the voices are asked for, and stays while the provider or an engine of it is there.
SpeechProvider MakeEspeakSpeechProvider(AudioSink& sink, SpeechEngineOptions options = {});

}  // namespace quillo::platform
