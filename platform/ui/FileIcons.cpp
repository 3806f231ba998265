#include "platform/ui/FileIcons.h"

#include <array>
#include <string_view>

#include "platform/ui/TextCase.h"

namespace quillo::platform {

namespace {

constexpr PaletteEntry kPalette[] = {
    {'.', 0, true},
    {'K', 0x202020, false},   // outline
    {'B', 0x1C4E80, false},   // the folder's dark edge (0x00BBGGRR: a brown)
    {'Y', 0x40C8F0, false},   // folder yellow
    {'L', 0x90E4FF, false},   // folder light
    {'W', 0xFFFFFF, false},   // paper
    {'G', 0xB0B0B0, false},   // fold
    {'T', 0x906030, false},   // lines of text (a blue)
};

constexpr std::string_view kFolder[] = {
    "................",
    "................",
    ".BBBBB..........",
    "BLLLLLB.........",
    "BLLLLLLBBBBBBBB.",
    "BLLLLLLLLLLLLLLB",
    "BYYYYYYYYYYYYYYB",
    "BYYYYYYYYYYYYYYB",
    "BYYYYYYYYYYYYYYB",
    "BYYYYYYYYYYYYYYB",
    "BYYYYYYYYYYYYYYB",
    "BYYYYYYYYYYYYYYB",
    "BYYYYYYYYYYYYYYB",
    "BBBBBBBBBBBBBBBB",
    "................",
    "................",
};

constexpr std::string_view kDocument[] = {
    "..KKKKKKKKK.....",
    "..KWWWWWWWKK....",
    "..KWWWWWWWKGK...",
    "..KWWWWWWWKGGK..",
    "..KWWWWWWWKKKKK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KKKKKKKKKKKKK.",
    "................",
};

constexpr std::string_view kTextFile[] = {
    "..KKKKKKKKK.....",
    "..KWWWWWWWKK....",
    "..KWTTTTWWKGK...",
    "..KWWWWWWWKGGK..",
    "..KWTTTTTWKKKKK.",
    "..KWWWWWWWWWWWK.",
    "..KWTTTTTTTTWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWTTTTTTTWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWTTTTTTTTWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWTTTTTWWWWWK.",
    "..KWWWWWWWWWWWK.",
    "..KKKKKKKKKKKKK.",
    "................",
};

constexpr ImageResource kIcons[] = {
    {kFolderIcon, 16, 16, kFolder, kPalette},
    {kDocumentIcon, 16, 16, kDocument, kPalette},
    {kTextFileIcon, 16, 16, kTextFile, kPalette},
};

}  // namespace

const ImageList& SmallFileIcons() {
    static const ImageList icons = [] {
        ImageList list(16, 16);
        for (const ImageResource& icon : kIcons) list.Add(icon);
        return list;
    }();
    return icons;
}

int SmallFileIconIndex(const std::u16string& path, bool isFolder) {
    if (isFolder) return kFolderIcon;
    const std::u16string_view name(path);
    if (name.size() >= 4 && EqualsIgnoringCase(name.substr(name.size() - 4), u".txt")) return kTextFileIcon;
    return kDocumentIcon;
}

}  // namespace quillo::platform
