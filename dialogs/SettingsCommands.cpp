/*
 * Runs the Font, Colors, Text and Status dialogs over the services' dialog owner and writes to the
 * settings only when the result is kIdOk. Text and Status share one template, which turns the
 * settings into a ParameterList and passes the edited list to ApplyParameterChoice.
 */
#include "dialogs/SettingsCommands.h"

#include "dialogs/ColorsDialog.h"
#include "dialogs/FontDialog.h"
#include "dialogs/StatusParamsDialog.h"
#include "dialogs/TextParamsDialog.h"
#include "platform/ui/Window.h"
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
    // The description comes back with both angles at 0, so the page's turn has to be applied to
    // the fonts anew.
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

namespace {

// The margins the page has while they follow the size of the reader's window.
std::int32_t AutomaticMargins(ReaderContext& context) {
    const platform::Rect window = context.services.DialogOwner().ScreenRect();
    return MarginsOnScreen(kAutomaticMargins, window.Width(), window.Height());
}

}  // namespace

void ApplyParameterChoice(ReaderContext& context, const ParameterList& parameters) {
    // The margins are measured again here, so a window resized while the dialog was open counts
    // with its present size.
    const ParameterListEffects effects =
        ApplyParameterList(parameters, context.settings, context.bookState.book, AutomaticMargins(context));
    // The settings have already taken the list when these two services run, so the order of the
    // steps matters.
    if (effects.detectBookCodePage) context.services.AutoDetectBookCodePage();
    if (effects.orientationChanged) context.services.RotateFonts();
}

namespace {

// ParamsDialog must be constructible from a ParameterList and give the edited one back through
// Parameters().
template <class ParamsDialog>
void RunParamsDialog(ReaderContext& context) {
    ParameterList parameters;
    FillParameterList(context.settings, parameters, AutomaticMargins(context));
    ParamsDialog dialog(std::move(parameters));
    if (dialog.RunModal(&context.services.DialogOwner()) != platform::kIdOk) return;
    ApplyParameterChoice(context, dialog.Parameters());
}

}  // namespace

void ShowTextParams(ReaderContext& context) { RunParamsDialog<TextParamsDialog>(context); }

void ShowStatusParams(ReaderContext& context) { RunParamsDialog<StatusParamsDialog>(context); }

}  // namespace quillo
