/*
 * Locates the sample from the program's own path; the welcome text follows the caller's flag and
 * checks no file itself.
 */
#include "app/WelcomePage.h"

#include "platform/system/SystemPaths.h"
#include "resources/Welcome.h"
#include "text/CodePage.h"
#include "text/TextHelpers.h"

namespace quillo {

std::optional<WideString> InstalledSample() {
    const WideString program = platform::ProgramPath();
    const std::size_t slash = program.rfind(u'/');
    if (slash == WideString::npos) return std::nullopt;
    // For /usr/bin/quillo this gives /usr/bin/../share/quillo/samples/english.txt; the ".." stays
    // in the returned path.
    WideString path = program.substr(0, slash) + u"/../share/quillo/samples/english.txt";
    if (!FileExists(path)) return std::nullopt;
    return path;
}

NarrowString WelcomePageText(bool withSample) {
    WideString text(resources::WelcomeText());
    if (withSample) text += resources::WelcomeSampleText();
    return WideToWorking(text);
}

}  // namespace quillo
