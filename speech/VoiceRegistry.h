// The installed voices as the reader sees them: their names in the catalogue's stable order and
// each voice's language code. The catalogue itself belongs to the device's engine and comes
// through the SpeechProvider.
#pragma once

#include <vector>

#include "speech/SpeechProvider.h"
#include "support/Strings.h"

namespace quillo {

// The longest voice name the catalogue hands over; a longer one ends the list there, as a name
// that does not fit the catalogue's name buffer does.
inline constexpr std::size_t kMaxVoiceNameLength = 259;

// The voice names (cp1251), in the catalogue's order. Empty names are no voices and are left out;
// a name longer than kMaxVoiceNameLength characters ends the list.
std::vector<NarrowString> ListVoices(const SpeechProvider& provider);

// The language code of the voice with exactly this name: "419" Russian, "409" American English,
// another voice's language tag; empty text when there is no such voice.
NarrowString VoiceLanguage(const SpeechProvider& provider, const NarrowString& name);

}  // namespace quillo
