#include "text/CodePage.h"

namespace quillo {

const char kUnknownCodePageMessage[] = "Unable to detect code page! Select code page manually!";
const char kUtf8DetectedMessage[] = "UTF-8 text detected! Make a UTF8 -> TXT conversion from Menu -> Convert!";

namespace {

// The settings names of the code pages; the position is the CodePage value.
constexpr const char* kCodePageNames[] = {"Auto", "Win", "DOS", "KOI8R", "ISO"};
constexpr const char* kUnknownName = "UnknownCodePage";
constexpr int kNameCount = static_cast<int>(sizeof kCodePageNames / sizeof kCodePageNames[0]);

}  // namespace

NarrowString CodePageName(int codePage) {
    if (codePage >= 0 && codePage < kNameCount) return kCodePageNames[codePage];
    return kUnknownName;
}

CodePage ParseCodePage(const NarrowString& name) {
    for (int i = 0; i < kNameCount; ++i) {
        if (name == kCodePageNames[i]) return static_cast<CodePage>(i);
    }
    return kUnknownCodePage;
}

std::vector<WideString> CodePageChoices() {
    std::vector<WideString> choices;
    choices.reserve(kNameCount);
    for (const char* name : kCodePageNames) choices.push_back(WorkingToWide(name));
    return choices;
}

DetectionDecision DecideDetectedCodePage(CodePage detected) {
    // Both warnings show the book as cp1251. The decision names Win explicitly rather than
    // passing the detection result on: handing UnknownCodePage or Utf8 to SetSourceCodePage would
    // change nothing and leave the previous book's conversion in force.
    switch (detected) {
    case kUnknownCodePage: return {kWin, DetectionMessage::kUnknown};
    case kUtf8: return {kWin, DetectionMessage::kUtf8};
    case kWin:
    case kDos:
    case kKoi8r:
    case kIso: return {detected, DetectionMessage::kNone};
    default: return {kWin, DetectionMessage::kNone};
    }
}

const char* DetectionMessageText(DetectionMessage message) {
    switch (message) {
    case DetectionMessage::kUnknown: return kUnknownCodePageMessage;
    case DetectionMessage::kUtf8: return kUtf8DetectedMessage;
    case DetectionMessage::kNone: break;
    }
    return nullptr;
}

}  // namespace quillo
