/*
 * Copies part of the settings into a list of named texts and reads an edited list back.
 * FillParameterList and ApplyParameterList work from the same tables, so a text written by the one
 * is recognised by the other. Margins are taken back only when their text differs from what
 * filling would give, so both calls need the same automaticMargins. Follow-up work for the window
 * is returned as ParameterListEffects.
 */
#include "settings/ParameterList.h"

#include <algorithm>
#include <array>
#include <string>

#include "settings/SettingsCodecs.h"
#include "text/CodePage.h"

namespace quillo {

namespace {

using parameter::kNo;
using parameter::kYes;
constexpr const auto& kOrientationTexts = parameter::kOrientationValues;
constexpr const auto& kPagesTexts = parameter::kPagesValues;

// The yes/no parameters and the flags they stand for, in one table for filling and applying.
struct FlagParameter {
    const char16_t* name;
    bool Settings::*field;
};

// Raise the 7 together with a new row: a count larger than the rows would leave a null name, from
// which a list key would then be built.
constexpr std::array<FlagParameter, 7> kFlagParameters = {{
    {parameter::kJustify, &Settings::justify},
    {parameter::kHyphenate, &Settings::hyphenate},
    {parameter::kSmart, &Settings::smartText},
    {parameter::kPane, &Settings::showPane},
    {parameter::kTime, &Settings::showTime},
    {parameter::kBattery, &Settings::showBattery},
    {parameter::kProgress, &Settings::showProgress},
}};

constexpr const char16_t* kOrientationName = parameter::kOrientation;
constexpr const char16_t* kPagesName = parameter::kPages;
constexpr const char16_t* kCodePageName = parameter::kCodePage;

// Uses find because the list is const and [] would add the name. A missing name and an empty value
// look the same to the caller.
WideString ValueOf(const ParameterList& list, const char16_t* name) {
    const auto it = list.find(name);
    return it == list.end() ? WideString() : it->second;
}

// The position of the text in the table, or -1.
template <std::size_t N>
int IndexOf(const std::array<const char16_t*, N>& texts, const WideString& text) {
    for (std::size_t i = 0; i < N; ++i) {
        // The match is exact, capitals included: "180°" in the orientation table gives 2.
        if (text == texts[i]) return static_cast<int>(i);
    }
    return -1;
}

// The margins as the list shows them: always a number of pixels.
WideString MarginsText(const Settings& settings, std::int32_t automaticMargins) {
    // With margins of -1 and automaticMargins of 14 the text is "14"; chosen margins of 1200 read
    // "999".
    const std::int32_t margins = settings.margins >= 0 ? settings.margins : automaticMargins;
    return WorkingToWide(std::to_string(std::clamp(margins, 0, kMaxMargins)));
}

}  // namespace

int OrientationIndexOf(const WideString& value) { return IndexOf(kOrientationTexts, value); }

void FillParameterList(const Settings& settings, ParameterList& list, std::int32_t automaticMargins) {
    list.clear();
    for (const FlagParameter& flag : kFlagParameters) list[flag.name] = settings.*flag.field ? kYes : kNo;
    // An orientation outside the table gets no entry, so applying the list finds no match and
    // keeps the odd value.
    if (settings.orientation >= 0 && settings.orientation < static_cast<std::int32_t>(kOrientationTexts.size())) {
        list[kOrientationName] = kOrientationTexts[static_cast<std::size_t>(settings.orientation)];
    }
    if (settings.pagesMode >= 0 && settings.pagesMode < static_cast<std::int32_t>(kPagesTexts.size())) {
        list[kPagesName] = kPagesTexts[static_cast<std::size_t>(settings.pagesMode)];
    }
    list[kCodePageName] = WorkingToWide(CodePageName(settings.codePage));
    list[parameter::kMargins] = MarginsText(settings, automaticMargins);
}

ParameterListEffects ApplyParameterList(const ParameterList& list, Settings& settings, Book& book,
                                        std::int32_t automaticMargins) {
    ParameterListEffects effects;
    // A flag whose name is missing is switched off, since the empty text is not "Yes".
    for (const FlagParameter& flag : kFlagParameters) settings.*flag.field = ValueOf(list, flag.name) == kYes;

    const std::int32_t oldOrientation = settings.orientation;
    if (const int orientation = IndexOf(kOrientationTexts, ValueOf(list, kOrientationName)); orientation >= 0) {
        settings.orientation = orientation;
    }
    effects.orientationChanged = settings.orientation != oldOrientation;

    if (const int pages = IndexOf(kPagesTexts, ValueOf(list, kPagesName)); pages >= 0) settings.pagesMode = pages;

    // A list without the name (one not filled by FillParameterList) leaves the margins alone.
    if (const auto it = list.find(parameter::kMargins);
        it != list.end() && it->second != MarginsText(settings, automaticMargins)) {
        // Reached only for an edited text. The comparison is of text, not number: over an
        // automatic "14", typing "014" fixes the margins at 14.
        const WideString& margins = it->second;
        if (margins.empty()) {
            settings.margins = kAutomaticMargins;
        } else if (const auto pixels = ParseMargins(WideToWorking(margins)); pixels && *pixels >= 0) {
            // "Auto" typed as text parses to -1 and is turned away by the test above, so it does
            // not get here.
            settings.margins = *pixels;
        }
    }

    const CodePage oldCodePage = settings.codePage;
    settings.codePage = ParseCodePage(WideToWorking(ValueOf(list, kCodePageName)));
    // Detection is asked for only on the change from a fixed page to Auto with a book open; Auto
    // that stays Auto takes the other branch.
    if (oldCodePage != kAuto && settings.codePage == kAuto && HasOpenBook(book)) {
        effects.detectBookCodePage = true;
    } else {
        // A fixed code page is made current at once; Auto leaves the conversion as it is.
        SetSourceCodePage(book, settings.codePage);
    }
    return effects;
}

}  // namespace quillo
