#include "dialogs/SettingsCommands.h"

#include "dialogs/ColorsDialog.h"
#include "dialogs/FontDialog.h"
#include "dialogs/StatusParamsDialog.h"
#include "dialogs/TextParamsDialog.h"
#include "reading/BookState.h"
#include "settings/Settings.h"

namespace quillo {

void ShowFontDialog(ReaderContext& context) {
    // The page is turned by rotating the fonts when they are made, never in the description.
    platform::LogFont font = context.settings.textFont;
    font.escapement = 0;
    font.orientation = 0;
    FontDialog dialog(font);
    if (dialog.RunModal(&context.services.DialogOwner()) != platform::kIdOk) return;
    context.settings.textFont = dialog.Description();
    context.services.RotateFonts();
}

void ShowColors(ReaderContext& context) {
    Settings& settings = context.settings;
    ColorsDialog dialog({settings.textColor, settings.backColor, settings.colorPreset, settings.colorPresets});
    if (dialog.RunModal(&context.services.DialogOwner()) != platform::kIdOk) return;
    const ColorChoice& choice = dialog.Choice();
    settings.textColor = choice.textColor;
    settings.backColor = choice.backColor;
    settings.colorPreset = choice.presetName;
    settings.colorPresets = choice.storedPresets;
}

void ApplyParameterChoice(ReaderContext& context, const ParameterList& parameters) {
    const ParameterListEffects effects = ApplyParameterList(parameters, context.settings, context.bookState.book);
    if (effects.detectBookCodePage) context.services.AutoDetectBookCodePage();
    if (effects.orientationChanged) context.services.RotateFonts();
}

namespace {

template <class ParamsDialog>
void RunParamsDialog(ReaderContext& context) {
    ParameterList parameters;
    FillParameterList(context.settings, parameters);
    ParamsDialog dialog(std::move(parameters));
    if (dialog.RunModal(&context.services.DialogOwner()) != platform::kIdOk) return;
    ApplyParameterChoice(context, dialog.Parameters());
}

}  // namespace

void ShowTextParams(ReaderContext& context) { RunParamsDialog<TextParamsDialog>(context); }

void ShowStatusParams(ReaderContext& context) { RunParamsDialog<StatusParamsDialog>(context); }

}  // namespace quillo
