#include "platform/gfx/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/gfx/FontLibrary.h"
#include "platform/system/NativePath.h"

namespace quillo::platform {

std::vector<std::u16string> InstalledFontFamilies() {
    std::vector<std::u16string> families;
    if (!detail::EnsureFontconfig()) {
        return families;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set != nullptr) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
                // Faces may carry their family name translated into other languages as well; the
                // list shows the English (or only) name of each.
                FcChar8* lang = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                    std::string_view(reinterpret_cast<const char*>(lang)) != "en") {
                    continue;
                }
                families.push_back(FromNativePath(reinterpret_cast<const char*>(family)));
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

bool IsFontFamilyInstalled(const std::u16string& family) {
    const std::vector<std::u16string> families = InstalledFontFamilies();
    return std::any_of(families.begin(), families.end(),
                       [&](const std::u16string& f) { return detail::SameFamilyName(f, family); });
}

}  // namespace quillo::platform
