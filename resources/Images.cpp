// The program icon (group icon 206): an open book with a ribbon, 32 by 32 pixels.
#include "resources/Catalog.h"

namespace quillo::resources {

using platform::ImageResource;
using platform::PaletteEntry;

namespace {

// Colours are 0x00BBGGRR.
constexpr PaletteEntry kIconPalette[] = {
    {'.', 0, true},
    {'K', 0x48260F, false},  // the binding, a dark blue
    {'W', 0xFFFFFF, false},  // paper
    {'G', 0xD8D8D8, false},  // the shade of the pages by the spine
    {'L', 0x9A8A80, false},  // lines of text
    {'C', 0x7A4A1E, false},  // the cover, blue
    {'R', 0x2828D0, false},  // the ribbon, red
};

constexpr std::string_view kIconRows[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "......................RRR.......",
    "..KKKKKKKKKKKKKKKKKKKKRRRKKKKK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWLLLLLLLLWGKKGWLLLRRRLLWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWLLLLLLLLWGKKGWLLLRRRLLWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWLLLLLLLLWGKKGWLLLRRRLLWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWLLLLLLLLWGKKGWLLLRRRLLWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWLLLLLLLLWGKKGWLLLRRRLLWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KWWLLLLLLLLWGKKGWLLLRRRLLWWK..",
    "..KWWWWWWWWWWWGKKGWWWWRRRWWWWK..",
    "..KKKKKKKKKKKKKKKKKKKKRRRKKKKK..",
    ".CCCCCCCCCCCCCCCCCCCCCRRRCCCCCC.",
    "..CCCCCCCCCCCCCCCCCCCCRRRCCCCC..",
    "......................RRR.......",
    "......................R.R.......",
    "................................",
    "................................",
};

constexpr ImageResource kImageList[] = {
    {kProgramIcon, 32, 32, kIconRows, kIconPalette},
};

}  // namespace

std::span<const ImageResource> Images() { return kImageList; }

}  // namespace quillo::resources
