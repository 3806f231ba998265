/*
 * Holds five small pictures as rows of characters with a shared palette, and picks one of them by
 * the ending of a path. The pictures are decoded into one image list on first use, and that list
 * serves all later callers. The icon constants double as positions in the list, which ties the
 * order of kIcons to the enum values.
 */
#include "platform/ui/FileIcons.h"

#include <array>
#include <string_view>

#include "platform/ui/TextCase.h"

namespace quillo::platform {

namespace {

// The color of '.' is never drawn, because DecodeImage skips entries marked transparent. In the
// others blue is the high byte: 0x1C4E80 is blue 0x1C, green 0x4E, red 0x80.
constexpr PaletteEntry kPalette[] = {
    {'.', 0, true},
    {'K', 0x202020, false},   // outline
    {'B', 0x1C4E80, false},   // the folder's dark edge (0x00BBGGRR: a brown)
    {'Y', 0x40C8F0, false},   // folder yellow
    {'L', 0x90E4FF, false},   // folder light
    {'W', 0xFFFFFF, false},   // paper
    {'G', 0xB0B0B0, false},   // fold
    {'T', 0x906030, false},   // lines of text (a blue)
    {'R', 0x2030C0, false},   // the markup page's brackets (a red)
    {'N', 0x307830, false},   // the book's cover (a green)
    {'P', 0xE8F4F8, false},   // the book's pages
};

// Two transparent rows above and two below center the folder in the square.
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

// The outline repeats that of kDocument, so a change to the page shape has to be made in each page
// picture.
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

// A page with angle brackets on it: a web page or other markup for the XML/HTML converter.
constexpr std::string_view kMarkup[] = {
    "..KKKKKKKKK.....",
    "..KWWWWWWWKK....",
    "..KWWWWWWWKGK...",
    "..KWWWWWWWKGGK..",
    "..KWWWWWWWKKKKK.",
    "..KWWWWWWWWWWWK.",
    "..KWWRRWWWRRWWK.",
    "..KWRRWWWWWRRWK.",
    "..KRRWWWWWWWRRK.",
    "..KWRRWWWWWRRWK.",
    "..KWWRRWWWRRWWK.",
    "..KWWWWWWWWWWWK.",
    "..KWTTTTTTTTWWK.",
    "..KWWWWWWWWWWWK.",
    "..KKKKKKKKKKKKK.",
    "................",
};

// A closed book seen from the front, its pages at the edge: a FictionBook file.
constexpr std::string_view kFictionBook[] = {
    "................",
    "...KKKKKKKKKKK..",
    "..KNNNNNNNNNNKK.",
    "..KNNNNNNNNNNKPK",
    "..KNNWWWWWWNNKPK",
    "..KNNNNNNNNNNKPK",
    "..KNNWWWWNNNNKPK",
    "..KNNNNNNNNNNKPK",
    "..KNNNNNNNNNNKPK",
    "..KNNNNNNNNNNKPK",
    "..KNNNNNNNNNNKPK",
    "..KNNNNNNNNNNKPK",
    "..KNNNNNNNNNNKPK",
    "..KKKKKKKKKKKKPK",
    "...KPPPPPPPPPPKK",
    "....KKKKKKKKKKK.",
};

// The order matters: Add hands out 0, 1, 2 and so on, and callers draw by the enum constant. The
// constant in each row is not read when the list is built, so a row out of place would show the
// wrong picture.
constexpr ImageResource kIcons[] = {
    {kFolderIcon, 16, 16, kFolder, kPalette},
    {kDocumentIcon, 16, 16, kDocument, kPalette},
    {kTextFileIcon, 16, 16, kTextFile, kPalette},
    {kMarkupIcon, 16, 16, kMarkup, kPalette},
    {kFictionBookIcon, 16, 16, kFictionBook, kPalette},
};

struct ExtensionIcon {
    std::u16string_view extension;
    int icon;
};

// The dot is part of each entry, so "notes.txt" matches and "mytxt" does not. No entry is the
// ending of another, so their order is free.
constexpr ExtensionIcon kExtensionIcons[] = {
    {u".txt", kTextFileIcon}, {u".htm", kMarkupIcon},       {u".html", kMarkupIcon},
    {u".xhtml", kMarkupIcon}, {u".xml", kMarkupIcon},       {u".fb2", kFictionBookIcon},
};

}  // namespace

const ImageList& SmallFileIcons() {
    // A local static is built once, on the first call, even if several threads arrive together.
    static const ImageList icons = [] {
        ImageList list(16, 16);
        for (const ImageResource& icon : kIcons) list.Add(icon);
        return list;
    }();
    return icons;
}

int SmallFileIconIndex(const std::u16string& path, bool isFolder) {
    // Checked first, so a folder named "old.txt" still looks like a folder.
    if (isFolder) return kFolderIcon;
    const std::u16string_view name(path);
    for (const ExtensionIcon& kind : kExtensionIcons) {
        const std::size_t n = kind.extension.size();
        // The length test guards the subtraction, which would wrap for a shorter name and make
        // substr throw. For "a.HTML" the size is 6 and n is 5, so ".HTML" is compared.
        if (name.size() >= n && EqualsIgnoringCase(name.substr(name.size() - n), kind.extension)) return kind.icon;
    }
    return kDocumentIcon;
}

}  // namespace quillo::platform
