// The reader's resource numbers: dialogs, menus, soft-key bars, strings and images, and the
// command and control ids they carry. The numbers are the program's own and never change: the
// configuration, the tests and the automation refer to them.
#pragma once

namespace quillo::resources {

// Dialog templates.
enum : int {
    kReaderDialog = 103,
    kAboutDialog = 184,
    kKeysDialog = 223,
    kBookmarksDialog = 183,
    kFindDialog = 181,
    kGoToPageDialog = 203,
    kVoiceDialog = 220,
    kConverterDialog = 187,
    kFileBrowserDialog = 134,
    kFontDialog = 213,
    kColorsDialog = 133,
    kPresetNameDialog = 194,
    kTextParamsDialog = 216,
    kStatusParamsDialog = 219,
    kSaveAudioDialog = 240,
};

// Soft-key bars, and the menus they open.
enum : int {
    kReaderMenuBar = 1,
    kReaderMenu = 129,
    kAboutMenuBar = 208,
    kAboutMenu = 207,
    kKeysMenuBar = 225,
    kKeysMenu = 224,
    kBookmarksMenuBar = 200,
    kFindMenuBar = 198,
    kOkCancelMenuBar = 205,  // Go to page and Preset name
    kVoiceMenuBar = 222,
    kConverterMenuBar = 188,
    kFileBrowserMenuBar = 135,
    kFontMenuBar = 215,
    kColorsMenuBar = 101,
    kParamsMenuBar = 218,  // Text params and Status params
};

// Strings and images.
enum : int {
    kMenuString = 7,
    kNextPageString = 32851,
    kProgramIcon = 206,
};

// Commands of the reader's menu and soft keys.
enum : int {
    kCmdNextPage = 32786,
    kCmdPrevPage = 32787,
    kCmdOpen = 32790,
    kCmdSpeak = 32793,
    kCmdPause = 32794,
    kCmdStop = 32795,
    kCmdFullScreen = 32804,
    kCmdFindStart = 32806,
    kCmdFindNext = 32807,
    kCmdAddBookmark = 32808,
    kCmdAllBookmarks = 32809,
    kCmdMarkUnread = 32817,
    kCmdGoToPage = 32821,
    kCmdAbout = 32822,
    kCmdExit = 32823,
    kCmdRecentFirst = 32824,  // the ten recent files: 32824 … 32833
    kCmdRecentLast = 32833,
    kCmdMarkRead = 32834,
    kCmdConvert = 32835,
    kCmdVoice = 32854,
    kCmdTextParams = 32855,
    kCmdStatusParams = 32856,
    kCmdFont = 32857,
    kCmdColors = 32858,
    kCmdKeys = 32859,
    kCmdSaveAudio = 32860,
};

// Commands of the dialogs' soft keys and menus.
enum : int {
    kCmdBookmarkGo = 32850,
    kCmdBookmarkDelete = 32851,
    kCmdBookmarkDeleteAll = 32852,
    kCmdVoiceTest = 32853,
    kCmdConvertRun = 1067,
    kCmdConvertBrowse = 1068,
    kCmdFileSelect = 32837,
    kCmdFileDelete = 32836,
    kCmdPresetNew = 32843,
    kCmdPresetDelete = 32844,
};

// The position of the "File" pop-up in the reader's "Menu" pop-up, where the recent files are.
constexpr int kFilePopupPosition = 2;

// Controls.
enum : int {
    kKeysKeyList = 1094,
    kKeysKeySpin = 1095,
    kKeysActionList = 1096,
    kKeysActionSpin = 1097,

    kBookmarksList = 1060,
    kBookmarksSpin = 1061,
    kBookmarksText = 1044,

    kFindText = 1057,
    kFindCaseSensitive = 1058,
    kFindReverse = 1059,

    kGoToPageNumber = 1062,

    kVoiceEnable = 1089,
    kVoiceList = 1090,
    kVoiceListSpin = 1093,
    kVoiceVolume = 1091,
    kVoiceVolumeSpin = 1092,
    kVoiceRate = 1052,
    kVoiceRateSpin = 1053,
    kVoicePitch = 1054,
    kVoicePitchSpin = 1055,
    // Below the voice dialog's own controls, with an id of its own range.
    kVoiceReadAlong = 1300,
    kVoiceSpeakInterface = 1301,

    kConverterList = 1021,
    kConverterSpin = 1063,
    kConverterInput = 1065,
    kConverterOutput = 1066,

    kFontList = 1073,
    kFontSpin = 1075,
    kFontSizeList = 1074,
    kFontSizeSpin = 1076,
    kFontBold = 1069,
    kFontItalic = 1070,
    kFontUnderline = 1071,
    kFontClearType = 1072,
    kFontPreview = 1009,

    kColorsPresetList = 1047,
    kColorsPresetSpin = 1046,
    kColorsWhichList = 1048,
    kColorsWhichSpin = 1049,
    kColorsRed = 1051,
    kColorsRedSpin = 1050,
    kColorsGreen = 1052,
    kColorsGreenSpin = 1054,
    kColorsBlue = 1053,
    kColorsBlueSpin = 1055,
    kColorsPreview = 1056,

    kPresetName = 1044,

    kTextHyphenate = 1077,
    kTextJustify = 1078,
    kTextSmart = 1079,
    kTextOrientationList = 1080,
    kTextOrientationSpin = 1081,
    kTextCodePageList = 1087,
    kTextCodePageSpin = 1088,
    kTextMargins = 1110,
    kAboutVersion = 1111,

    kStatusPane = 1082,
    kStatusTime = 1083,
    kStatusBattery = 1084,
    kStatusPages = 1085,
    kStatusProgress = 1086,

    kSaveAudioOutput = 1100,
    kSaveAudioProgress = 1101,
    kSaveAudioStatus = 1102,
};

namespace status_bitmaps {
// The status bitmaps.
enum StatusBitmapNumber : int {
    kStatusBitmap = 158,
    kStatusBitmap90 = 159,
    kStatusBookmark = 160,
    kStatusBookmarki = 161,
    kStatusReadmark = 162,
    kStatusReadmarki = 163,
    kStatusReadmark90 = 164,
    kStatusReadmark180 = 165,
    kStatusReadmark270 = 166,
    kStatusReadmarki90 = 167,
    kStatusReadmarki180 = 168,
    kStatusReadmarki270 = 169,
    kStatusBookmark90 = 170,
    kStatusBookmark180 = 171,
    kStatusBookmark270 = 172,
    kStatusBookmarki90 = 173,
    kStatusBookmarki180 = 174,
    kStatusBookmarki270 = 175,
};
}  // namespace status_bitmaps
using status_bitmaps::StatusBitmapNumber;

}  // namespace quillo::resources
