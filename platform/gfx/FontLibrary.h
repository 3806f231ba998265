// The process's font machinery behind Font and FontCatalog: one FreeType library (with the TrueType
// interpreter pinned, so widths do not depend on the environment), fontconfig matching of a family,
// weight and slant to an installed face, and the bytes of each face file, read once and shared by
// every Font made from it. Used on the UI thread only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quillo::platform::detail {

struct FaceMatch {
    std::string file;
    int index = 0;
    std::u16string family;     // the matched face's family
    bool substituted = false;  // the family asked for is not among the face's family names
    bool embolden = false;     // bold was asked for and the face is not bold: thicken the outlines
    bool oblique = false;      // italic was asked for and the face is upright: slant the outlines
};

class FontLibrary {
public:
    // The shared library; null when FreeType cannot be initialised. Fonts keep a reference, so the
    // library outlives every face.
    static std::shared_ptr<FontLibrary> Get();

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FT_Library Handle() const { return library_; }

    // The installed face closest to the request (weight 1 … 1000 on the usual 400 = normal scale;
    // 0 means normal). Nothing when fontconfig has no face at all.
    std::optional<FaceMatch> Match(const std::u16string& family, int weight, bool italic);

    // The whole file, read once; null when it cannot be read.
    std::shared_ptr<const std::vector<std::uint8_t>> FileBytes(const std::string& path);

private:
    FontLibrary() = default;

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::u16string, int, bool>, std::optional<FaceMatch>> matches_;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> files_;
};

// True when fontconfig is (or could now be) initialised.
bool EnsureFontconfig();

// Compares family names the way fontconfig does: ASCII case and blanks do not count.
bool SameFamilyName(const std::u16string& a, const std::u16string& b);

}  // namespace quillo::platform::detail
