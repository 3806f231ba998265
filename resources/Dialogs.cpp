// The dialog templates, in dialog units. Every dialog is laid out on a 102-unit-wide grid, the
// width of the pocket computer's screen; sized to the full screen, the device spreads that width
// over its own. Where a template's layout is the program's documented one (the Keys dialog) it is
// kept as it stands; the others follow the same pattern: a label, and under it its control, with
// a spinner at the control's right.
#include "resources/Catalog.h"

namespace quillo::resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

constexpr auto kLabel = ControlKind::kLabel;
constexpr auto kCheck = ControlKind::kCheckBox;
constexpr auto kEdit = ControlKind::kEdit;
constexpr auto kList = ControlKind::kListBox;
constexpr auto kSpin = ControlKind::kUpDown;
constexpr auto kPreview = ControlKind::kPreview;
constexpr auto kIcon = ControlKind::kIcon;

constexpr std::uint32_t kHorizontal = platform::kUpDownHorizontal;
constexpr std::uint32_t kWrap = platform::kUpDownWrap;
constexpr std::uint32_t kCentre = platform::kLabelCenter;

// The reader window: no controls; it draws the page itself.
constexpr DialogTemplate kReader{.id = kReaderDialog, .caption = u"Quillo", .fontFace = u"System", .fontPoints = 10,
                                 .cx = 102, .cy = 86, .style = 0x00C00040};

constexpr ControlTemplate kAboutControls[] = {
    {kIcon, -1, u"", 0, 6, 102, 36, 0, kProgramIcon},
    // The version is the program's own, set when the dialog opens.
    {kLabel, kAboutVersion, u"Quillo", 0, 46, 102, 10, kCentre},
    {kLabel, -1,
     u"A book reader for reading and listening: plain-text books in Cyrillic and Latin code pages, "
     u"laid out page by page with hyphenation, bookmarked and read aloud.",
     6, 60, 90, 40, kCentre},
};

constexpr ControlTemplate kKeysControls[] = {
    {kLabel, -1, u"Key", 4, 4, 13, 8},
    {kList, kKeysKeyList, u"", 30, 2, 63, 12},
    {kSpin, kKeysKeySpin, u"", 92, 1, 10, 14},
    {kLabel, -1, u"Action", 4, 20, 24, 8},
    {kList, kKeysActionList, u"", 30, 19, 63, 12},
    {kSpin, kKeysActionSpin, u"", 92, 17, 10, 14},
};

constexpr ControlTemplate kBookmarksControls[] = {
    {kLabel, -1, u"Bookmark", 4, 4, 94, 8},
    {kList, kBookmarksList, u"", 4, 14, 80, 13},
    {kSpin, kBookmarksSpin, u"", 84, 13, 14, 15},
    {kLabel, -1, u"Bookmark text", 4, 33, 94, 8},
    {kEdit, kBookmarksText, u"", 4, 43, 94, 140, platform::kEditMultiLine | platform::kEditReadOnly},
};

constexpr ControlTemplate kFindControls[] = {
    {kLabel, -1, u"Enter text", 4, 4, 94, 8},
    {kEdit, kFindText, u"", 4, 14, 94, 13},
    {kCheck, kFindCaseSensitive, u"Case-sensitive", 4, 33, 94, 12},
    {kCheck, kFindReverse, u"Reverse", 4, 48, 94, 12},
};

constexpr ControlTemplate kGoToPageControls[] = {
    {kLabel, -1, u"Page number", 4, 4, 94, 8},
    {kEdit, kGoToPageNumber, u"", 4, 14, 50, 13, platform::kEditDigitsOnly},
};

constexpr ControlTemplate kVoiceControls[] = {
    {kCheck, kVoiceEnable, u"Enable Text-To-Speech", 4, 4, 94, 12},
    {kLabel, -1, u"Voice", 4, 22, 28, 8},
    {kList, kVoiceList, u"", 34, 20, 50, 13},
    {kSpin, kVoiceListSpin, u"", 84, 19, 14, 15, kWrap},
    {kLabel, -1, u"Volume", 4, 40, 28, 8},
    {kEdit, kVoiceVolume, u"", 34, 38, 50, 13},
    {kSpin, kVoiceVolumeSpin, u"", 84, 37, 14, 15, kWrap},
    {kLabel, -1, u"Rate", 4, 58, 28, 8},
    {kEdit, kVoiceRate, u"", 34, 56, 50, 13},
    {kSpin, kVoiceRateSpin, u"", 84, 55, 14, 15, kWrap},
    {kLabel, -1, u"Pitch", 4, 76, 28, 8},
    {kEdit, kVoicePitch, u"", 34, 74, 50, 13},
    {kSpin, kVoicePitchSpin, u"", 84, 73, 14, 15, kWrap},
    {kCheck, kVoiceReadAlong, u"Highlight the spoken word", 4, 92, 94, 12},
    {kCheck, kVoiceSpeakInterface, u"Speak menus and dialogs", 4, 107, 94, 12},
    // The voices of speech-dispatcher ("module: voice") play; they hand no sound back to be saved.
    {kLabel, -1, u"Save as audio and --wav always speak", 4, 124, 94, 8},
    {kLabel, -1, u"with the built-in espeak-ng voices.", 4, 134, 94, 8},
};

constexpr ControlTemplate kConverterControls[] = {
    {kLabel, -1, u"Converters", 4, 4, 94, 8},
    {kList, kConverterList, u"", 4, 14, 80, 13},
    {kSpin, kConverterSpin, u"", 84, 13, 14, 15},
    {kLabel, -1, u"Input file", 4, 33, 94, 8},
    {kEdit, kConverterInput, u"", 4, 43, 94, 13},
    {kLabel, -1, u"Output file", 4, 62, 94, 8},
    {kEdit, kConverterOutput, u"", 4, 72, 94, 13},
};

constexpr ControlTemplate kFontControls[] = {
    {kLabel, -1, u"Font", 4, 4, 94, 8},
    {kList, kFontList, u"", 4, 14, 72, 13},
    {kSpin, kFontSpin, u"", 76, 14, 22, 13, kHorizontal},
    {kLabel, -1, u"Size", 4, 33, 94, 8},
    {kList, kFontSizeList, u"", 4, 43, 40, 13},
    {kSpin, kFontSizeSpin, u"", 44, 43, 22, 13, kHorizontal},
    {kCheck, kFontBold, u"Bold", 4, 62, 45, 12},
    {kCheck, kFontItalic, u"Italic", 52, 62, 46, 12},
    {kCheck, kFontUnderline, u"Underline", 4, 77, 45, 12},
    {kCheck, kFontClearType, u"ClearType", 52, 77, 46, 12},
    // Latin and Cyrillic, as the books are: a family that lacks either shows it at once.
    {kPreview, kFontPreview, u"Abc Абв", 4, 96, 94, 60},
};

constexpr ControlTemplate kColorsControls[] = {
    {kLabel, -1, u"Preset", 4, 4, 94, 8},
    {kList, kColorsPresetList, u"", 4, 14, 72, 13},
    {kSpin, kColorsPresetSpin, u"", 76, 14, 22, 13, kHorizontal},
    {kLabel, -1, u"Color", 4, 33, 94, 8},
    {kList, kColorsWhichList, u"", 4, 43, 72, 13},
    {kSpin, kColorsWhichSpin, u"", 76, 43, 22, 13, kHorizontal},
    {kLabel, -1, u"Red", 4, 64, 22, 8},
    {kEdit, kColorsRed, u"", 28, 62, 30, 13, platform::kEditDigitsOnly},
    {kSpin, kColorsRedSpin, u"", 58, 62, 22, 13, kHorizontal | kWrap},
    {kLabel, -1, u"Green", 4, 81, 22, 8},
    {kEdit, kColorsGreen, u"", 28, 79, 30, 13, platform::kEditDigitsOnly},
    {kSpin, kColorsGreenSpin, u"", 58, 79, 22, 13, kHorizontal | kWrap},
    {kLabel, -1, u"Blue", 4, 98, 22, 8},
    {kEdit, kColorsBlue, u"", 28, 96, 30, 13, platform::kEditDigitsOnly},
    {kSpin, kColorsBlueSpin, u"", 58, 96, 22, 13, kHorizontal | kWrap},
    {kPreview, kColorsPreview, u"\n\nAbc", 4, 116, 94, 50},
};

constexpr ControlTemplate kPresetNameControls[] = {
    {kLabel, -1, u"Preset name", 4, 4, 94, 8},
    {kEdit, kPresetName, u"", 4, 14, 94, 13},
};

constexpr ControlTemplate kTextParamsControls[] = {
    {kCheck, kTextHyphenate, u"Hyphenate text", 4, 4, 94, 12},
    {kCheck, kTextJustify, u"Justify text", 4, 19, 94, 12},
    {kCheck, kTextSmart, u"Smart text processing", 4, 34, 94, 12},
    {kLabel, -1, u"Orientation", 4, 52, 94, 8},
    {kList, kTextOrientationList, u"", 4, 62, 72, 13},
    {kSpin, kTextOrientationSpin, u"", 76, 62, 22, 13, kHorizontal},
    {kLabel, -1, u"Code page", 4, 81, 94, 8},
    {kList, kTextCodePageList, u"", 4, 91, 72, 13},
    {kSpin, kTextCodePageSpin, u"", 76, 91, 22, 13, kHorizontal},
    {kLabel, -1, u"Margins (pixels)", 4, 110, 94, 8},
    {kEdit, kTextMargins, u"", 4, 120, 40, 13, platform::kEditDigitsOnly},
};

constexpr ControlTemplate kStatusParamsControls[] = {
    {kCheck, kStatusPane, u"Show pane", 4, 4, 94, 12},
    {kCheck, kStatusTime, u"Show time", 4, 19, 94, 12},
    {kCheck, kStatusPages, u"Show pages", 4, 34, 94, 12},
    {kCheck, kStatusBattery, u"Show battery", 4, 49, 94, 12},
    {kCheck, kStatusProgress, u"Show progress", 4, 64, 94, 12},
};

// Save as audio: the file, a bar that fills as the book is spoken, a line of what is happening.
constexpr ControlTemplate kSaveAudioControls[] = {
    {kLabel, -1, u"Output file", 4, 4, 94, 8},
    {kEdit, kSaveAudioOutput, u"", 4, 14, 94, 13},
    {kPreview, kSaveAudioProgress, u"", 4, 36, 94, 12, platform::kPreviewOwnerDraw},
    {kLabel, kSaveAudioStatus, u"", 4, 54, 94, 30},
};

constexpr DialogTemplate Template(int id, std::u16string_view caption, std::span<const ControlTemplate> controls) {
    return {.id = id, .caption = caption, .fontFace = u"System", .fontPoints = 8, .cx = 102, .cy = 86,
            .controls = controls, .style = 0x00C00040};
}

constexpr DialogTemplate kDialogList[] = {
    kReader,
    Template(kAboutDialog, u"About Quillo", kAboutControls),
    Template(kKeysDialog, u"Keys", kKeysControls),
    Template(kBookmarksDialog, u"Bookmarks", kBookmarksControls),
    Template(kFindDialog, u"Find text", kFindControls),
    Template(kGoToPageDialog, u"Go to page", kGoToPageControls),
    Template(kVoiceDialog, u"Voice settings", kVoiceControls),
    Template(kConverterDialog, u"Converters", kConverterControls),
    // The file browser makes its list view at run time, filling the dialog.
    Template(kFileBrowserDialog, u"Select file", {}),
    Template(kFontDialog, u"Select font", kFontControls),
    Template(kColorsDialog, u"Color", kColorsControls),
    Template(kPresetNameDialog, u"Preset name", kPresetNameControls),
    Template(kTextParamsDialog, u"Text params", kTextParamsControls),
    Template(kStatusParamsDialog, u"Status params", kStatusParamsControls),
    Template(kSaveAudioDialog, u"Save as audio", kSaveAudioControls),
};

}  // namespace

std::span<const DialogTemplate> Dialogs() { return kDialogList; }

}  // namespace quillo::resources
