/*
 * Turns a request for a family, weight and slant into the path and index of an installed face, and
 * loads the bytes of face files. Get builds the one shared instance on its first call. Match asks
 * fontconfig for the closest face, then compares the answer with the request to decide whether it
 * is a substitute and whether bold or slant must be imitated. A caller passes the file of that
 * answer to FileBytes. Both keep their results in maps that are not emptied while the library
 * lives, so a repeated request costs one lookup.
 */
#include "platform/gfx/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include FT_DRIVER_H
#include FT_LCD_FILTER_H
#include FT_MODULE_H

#include <cstdio>

#include "platform/system/Unicode.h"

namespace quillo::platform::detail {

namespace {

// Folds only A to Z and drops spaces and tabs, so "DejaVu Sans" and "dejavusans" compare equal,
// while letters outside ASCII must agree in case.
std::u16string Normalised(const std::u16string& s) {
    std::u16string out;
    for (char16_t c : s) {
        if (c == u' ' || c == u'\t') {
            continue;
        }
        out += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    return out;
}

// The family names a matched pattern carries, all of them: a face of a sub-family such as
// "DejaVu Sans Condensed" carries its wider family "DejaVu Sans" as well.
std::vector<std::u16string> FamiliesOf(FcPattern* pattern) {
    std::vector<std::u16string> names;
    FcChar8* value = nullptr;
    // Asking for an index past the last name gives a result other than FcResultMatch, which ends
    // the loop. The strings belong to the pattern, so they are converted into copies here.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        names.push_back(Utf8ToUtf16(reinterpret_cast<const char*>(value)));
    }
    return names;
}

}  // namespace

bool SameFamilyName(const std::u16string& a, const std::u16string& b) { return Normalised(a) == Normalised(b); }

bool EnsureFontconfig() {
    // The static runs FcInit once and remembers the outcome, a failure included.
    static const bool ok = FcInit() == FcTrue;
    return ok;
}

std::shared_ptr<FontLibrary> FontLibrary::Get() {
    static const std::shared_ptr<FontLibrary> instance = []() -> std::shared_ptr<FontLibrary> {
        // The constructor is private, so std::make_shared could not reach it.
        std::shared_ptr<FontLibrary> lib(new FontLibrary());
        if (FT_Init_FreeType(&lib->library_) != 0) {
            // Cleared so that the destructor, which runs as lib goes out of scope, does not call
            // FT_Done_FreeType on a library that never started. The null result is kept, so later
            // calls return null as well.
            lib->library_ = nullptr;
            return nullptr;
        }
        // FREETYPE_PROPERTIES in the environment can pick another interpreter, which changes the
        // hinted widths; the reader's layout must not depend on it.
        FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
        FT_Property_Set(lib->library_, "truetype", "interpreter-version", &interpreter);
        FT_Library_SetLcdFilter(lib->library_, FT_LCD_FILTER_DEFAULT);
        return lib;
    }();
    return instance;
}

FontLibrary::~FontLibrary() {
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

std::optional<FaceMatch> FontLibrary::Match(const std::u16string& family, int weight, bool italic) {
    // The weight is brought into range before the key is made, so requests for 0 and 400 share one
    // cache entry.
    if (weight <= 0) {
        weight = 400;
    }
    weight = std::min(weight, 1000);
    const auto key = std::make_tuple(family, weight, italic);
    if (auto it = matches_.find(key); it != matches_.end()) {
        return it->second;
    }
    std::optional<FaceMatch> result;
    if (EnsureFontconfig()) {
        FcPattern* pattern = FcPatternCreate();
        if (!family.empty()) {
            const std::string name = Utf16ToUtf8(family);
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        }
        // A family that is not installed must fall back to an ordinary text face, not to whatever
        // scores best on weight and slant alone (a mathematical symbols face, say). A full system
        // configuration adds this generic family itself; adding it here makes a minimal one agree.
        FcPatternAddWeak(pattern, FC_FAMILY, FcValue{FcTypeString, {reinterpret_cast<const FcChar8*>("sans-serif")}}, FcTrue);
        // Fontconfig has its own weight scale: 400 becomes 80 (regular) and 700 becomes 200
        // (bold).
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // FcFontMatch expects both substitutions to have been applied first: the configuration's
        // rules, then defaults for whatever is still unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pattern, &status);
        FcChar8* file = nullptr;
        if (found != nullptr && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
            FaceMatch match;
            match.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
            // The strings read from the found pattern are copied into the match, because the
            // pattern is destroyed below.
            const std::vector<std::u16string> names = FamiliesOf(found);
            match.family = names.empty() ? std::u16string() : names.front();
            // A named request counts as substituted until one of the face's names equals it. A
            // request without a name cannot be substituted.
            match.substituted = !family.empty();
            for (const std::u16string& name : names) {
                if (SameFamilyName(name, family)) {
                    match.substituted = false;
                    match.family = name;
                    break;
                }
            }
            // These defaults stand when the face states no weight or slant, so it is then treated
            // as regular and upright.
            int foundWeight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(found, FC_WEIGHT, 0, &foundWeight);
            int foundSlant = FC_SLANT_ROMAN;
            FcPatternGetInteger(found, FC_SLANT, 0, &foundSlant);
            FcBool embolden = FcFalse;
            FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
            // Either fontconfig's rules ask for emboldening, or the request is at least 600 and
            // the face lighter than demibold. A request for 700 answered by a regular face is
            // thickened; one for 500 is not, unless fontconfig says so.
            match.embolden = embolden == FcTrue || (weight >= 600 && foundWeight < FC_WEIGHT_DEMIBOLD);
            // A face that is already italic or oblique is not slanted a second time.
            match.oblique = italic && foundSlant == FC_SLANT_ROMAN;
            result = std::move(match);
        }
        if (found != nullptr) {
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pattern);
    }
    // An empty result is stored too, so a failed match is not tried again.
    matches_.emplace(key, result);
    return result;
}

std::shared_ptr<const std::vector<std::uint8_t>> FontLibrary::FileBytes(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) {
        return it->second;
    }
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::vector<std::uint8_t> data;
        std::uint8_t buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            data.insert(data.end(), buffer, buffer + n);
        }
        // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so
        // a partly read file is not handed out.
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (!failed && !data.empty()) {
            bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
        }
    }
    // Only a successful read is remembered. After a failure or an empty file, the next call opens
    // the path again.
    if (bytes) {
        files_.emplace(path, bytes);
    }
    return bytes;
}

}  // namespace quillo::platform::detail
