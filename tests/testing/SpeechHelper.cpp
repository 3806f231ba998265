// Every test and benchmark program speaks through the speech helper of this build: quillo-speak in
// the build tree, which a program in tests/ or bench/ would not find beside itself.
#include "platform/synthesis/SpeechHost.h"

namespace {

const bool kHelperSet = [] {
    quillo::platform::SetSpeechHelperProgram(QUILLO_SPEAK_PROGRAM);
    return true;
}();

}  // namespace
