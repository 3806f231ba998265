// A first look at espeak-ng's voice data before espeak-ng reads it. espeak-ng trusts its data files:
// a missing or cut-off file, or one whose declared sizes do not fit it, can make it read past its
// buffers. These checks catch what can be seen from outside (that the files are there, are regular
// files, and that their sizes agree with what they declare); data that is broken inside is left to
// the helper process the synthesizer runs in, whose crash the reader survives.
#pragma once

#include <string>
#include <string_view>

namespace quillo::platform {

// The phoneme tables every voice needs (phontab, phonindex, phondata, intonations) in the
// espeak-ng-data folder. Empty when they look whole, otherwise what is wrong, in a few words.
std::string CheckPhonemeData(const std::string& dataFolder);

// The dictionary a voice file names: its "dictionary" line, else the first part (before "-") of its
// first "language"; empty when the voice file cannot be read. identifier is espeak-ng's, relative to
// the folder's lang/ or voices/ ("zle/ru").
std::string VoiceDictionary(const std::string& dataFolder, std::string_view identifier);

// The dictionary NAME_dict: present, larger than its hash table, with the table's size and the
// offset of its rules as the file declares them fitting inside the file, and at least as long as the
// voice's own "dict_min" asks. Empty when it looks whole, otherwise what is wrong.
std::string CheckDictionary(const std::string& dataFolder, const std::string& name, long minimumSize = 0);

// The voice file's "dict_min", 0 when it names none.
long VoiceDictionaryMinimum(const std::string& dataFolder, std::string_view identifier);

// The dictionary of the voice with this identifier, checked as above. Empty when it looks whole.
std::string CheckVoiceData(const std::string& dataFolder, std::string_view identifier);

}  // namespace quillo::platform
