#include "platform/gfx/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "platform/gfx/FontLibrary.h"
#include "platform/system/Unicode.h"

namespace quillo::platform {

namespace {

// A face covers Cyrillic when fontconfig finds Russian among its languages, a territory variant
// included: fontconfig decides that from the face's character map.
bool FaceCovers(FcPattern* face, const char* language) {
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(face, FC_LANG, 0, &languages) != FcResultMatch || languages == nullptr) return false;
    return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) != FcLangDifferentLang;
}

struct Coverage {
    bool cyrillic = false;
    bool latin = false;
};

}  // namespace

std::vector<FontFamily> InstalledFontFamilies() {
    std::vector<FontFamily> families;
    if (!detail::EnsureFontconfig()) {
        return families;
    }
    // Name → whether any face of that name covers Cyrillic; the map also keeps each name once.
    std::map<std::u16string, Coverage> coverage;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set != nullptr) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* face = set->fonts[i];
            const bool russian = FaceCovers(face, "ru");
            const bool english = FaceCovers(face, "en");
            FcChar8* family = nullptr;
            for (int k = 0; FcPatternGetString(face, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
                // Faces may carry their family name translated into other languages as well; the
                // list shows the English (or only) name of each.
                FcChar8* lang = nullptr;
                if (FcPatternGetString(face, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                    std::string_view(reinterpret_cast<const char*>(lang)) != "en") {
                    continue;
                }
                Coverage& covers = coverage[Utf8ToUtf16(reinterpret_cast<const char*>(family))];
                covers.cyrillic = covers.cyrillic || russian;
                covers.latin = covers.latin || english;
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    families.reserve(coverage.size());
    for (const auto& [name, covers] : coverage) families.push_back({name, covers.cyrillic, covers.latin});
    // The map gave the names sorted; a stable partition keeps each group so.
    std::stable_partition(families.begin(), families.end(), [](const FontFamily& f) { return f.coversCyrillic; });
    return families;
}

bool IsFontFamilyInstalled(const std::u16string& family) {
    const std::vector<FontFamily> families = InstalledFontFamilies();
    return std::any_of(families.begin(), families.end(),
                       [&](const FontFamily& f) { return detail::SameFamilyName(f.name, family); });
}

}  // namespace quillo::platform
