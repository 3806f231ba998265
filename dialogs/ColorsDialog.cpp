#include "dialogs/ColorsDialog.h"

#include <algorithm>
#include <array>

#include "dialogs/PresetNameDialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Preview.h"
#include "platform/ui/UpDown.h"
#include "resources/ResourceIds.h"
#include "text/CodePage.h"

namespace quillo {

namespace r = resources;

namespace {

constexpr int kMaxChannel = 255;

// The three channel boxes with their spinners, red first.
struct ChannelBox {
    int box;
    int spinner;
    int ColorChannels::*channel;
};
constexpr std::array<ChannelBox, 3> kChannelBoxes = {{
    {r::kColorsRed, r::kColorsRedSpin, &ColorChannels::red},
    {r::kColorsGreen, r::kColorsGreenSpin, &ColorChannels::green},
    {r::kColorsBlue, r::kColorsBlueSpin, &ColorChannels::blue},
}};

}  // namespace

ColorsDialog::ColorsDialog(const ColorChoice& choice)
    : Dialog({r::kColorsDialog, r::kColorsMenuBar, r::kColorsPresetList}),
      choice_(choice),
      textColor_(choice.textColor),
      backColor_(choice.backColor) {}

std::span<const platform::CommandEntry<ColorsDialog>> ColorsDialog::CommandTable() {
    static constexpr platform::CommandEntry<ColorsDialog> kTable[] = {
        {r::kCmdPresetNew, &ColorsDialog::NewPreset},
        {r::kCmdPresetDelete, &ColorsDialog::DeletePreset},
    };
    return kTable;
}

bool ColorsDialog::OnOpen() {
    if (auto* which = ControlAs<platform::ListBox>(r::kColorsWhichList)) {
        which->Add(u"Text");
        which->Add(u"Background");
        which->SetSelection(kTextRow);
    }
    // The range runs from 0 up to 255, so that the right arrow raises a value, and the spinners
    // wrap round at either end.
    for (const ChannelBox& channel : kChannelBoxes) {
        if (auto* spinner = ControlAs<platform::UpDown>(channel.spinner)) spinner->SetRange(0, kMaxChannel);
    }

    presets_ = ParseColorPresets(choice_.storedPresets);
    auto* list = ControlAs<platform::ListBox>(r::kColorsPresetList);
    int current = -1;
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        if (list) list->Add(WorkingToWide(presets_[i].name));
        if (presets_[i].name == choice_.presetName) current = static_cast<int>(i);
    }
    if (presets_.empty()) {
        presets_.push_back(DefaultColorPreset());
        if (list) list->Add(WorkingToWide(presets_.front().name));
        current = 0;
    }
    // A current name no preset has selects no row; spinner changes go to the first preset then.
    if (list) list->SetSelection(current);
    edited_ = current >= 0 ? current : 0;

    // The dialog's colours stay those it was given, whichever preset is selected.
    ShowChannels();
    ShowPreview();
    return true;
}

void ColorsDialog::OnCommand(int id, int code) {
    if (code == 0 && platform::DispatchCommand(*this, CommandTable(), id)) return;
    switch (id) {
        case r::kColorsPresetList:
            if (code == platform::kNotifySelectionChanged) PresetChosen();
            return;
        case r::kColorsWhichList:
            if (code == platform::kNotifySelectionChanged) ShowChannels();
            return;
        case r::kColorsRedSpin:
        case r::kColorsGreenSpin:
        case r::kColorsBlueSpin:
            if (code == platform::kNotifyScrolled) ChannelsSpun();
            return;
        case r::kColorsRed:
        case r::kColorsGreen:
        case r::kColorsBlue:
            if (code == platform::kNotifyEditChanged) ChannelTyped(id);
            return;
        default:
            return;
    }
}

void ColorsDialog::PresetChosen() {
    const auto* list = ControlAs<platform::ListBox>(r::kColorsPresetList);
    if (list && list->Selection() >= 0) EditPreset(list->Selection());
}

void ColorsDialog::ChannelsSpun() {
    const std::uint32_t color = JoinColor(BoxChannels());
    ColorPreset& preset = presets_[static_cast<std::size_t>(edited_)];
    if (ChosenColor() == kTextRow) {
        textColor_ = color;
        preset.textColor = color;
    } else {
        backColor_ = color;
        preset.backColor = color;
    }
    ShowPreview();
}

void ColorsDialog::ChannelTyped(int box) {
    const int value = ControlNumber(box).value_or(0);
    if (value > kMaxChannel) {
        for (const ChannelBox& channel : kChannelBoxes) {
            if (channel.box != box) continue;
            // The spinner writes the number into its box, the caret at its end.
            if (auto* spinner = ControlAs<platform::UpDown>(channel.spinner)) spinner->SetPosition(kMaxChannel);
        }
    }
    ChannelsSpun();
}

void ColorsDialog::NewPreset() {
    const NarrowString name = StorablePresetName(WideToWorking(AskPresetName(this)));
    if (name.empty()) {
        EditPreset(0);
        return;
    }
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        if (presets_[i].name == name) {
            EditPreset(static_cast<int>(i));
            return;
        }
    }
    presets_.insert(presets_.begin(), ColorPreset{name, kWhiteColor, kBlackColor});
    if (auto* list = ControlAs<platform::ListBox>(r::kColorsPresetList)) list->Insert(0, WorkingToWide(name));
    EditPreset(0);
}

void ColorsDialog::DeletePreset() {
    // No confirmation: the preset being edited goes, and a list left empty gets a fresh Default.
    auto* list = ControlAs<platform::ListBox>(r::kColorsPresetList);
    presets_.erase(presets_.begin() + edited_);
    if (list) list->Remove(edited_);
    if (presets_.empty()) {
        presets_.push_back(DefaultColorPreset());
        if (list) list->Add(WorkingToWide(presets_.front().name));
    }
    EditPreset(0);
}

void ColorsDialog::OnOk() {
    const std::uint32_t color = JoinColor(BoxChannels());
    if (ChosenColor() == kTextRow) {
        textColor_ = color;
    } else {
        backColor_ = color;
    }
    choice_.textColor = textColor_;
    choice_.backColor = backColor_;
    // With no row selected (a current name that no preset had, and no preset chosen since) the
    // current name stays as it was: the user has not chosen a preset, so none is named for them.
    const auto* list = ControlAs<platform::ListBox>(r::kColorsPresetList);
    if (list && list->Selection() >= 0) choice_.presetName = presets_[static_cast<std::size_t>(list->Selection())].name;
    choice_.storedPresets = FormatColorPresets(presets_);
    EndDialog(platform::kIdOk);
}

void ColorsDialog::EditPreset(int index) {
    edited_ = index;
    if (auto* list = ControlAs<platform::ListBox>(r::kColorsPresetList)) list->SetSelection(index);
    const ColorPreset& preset = presets_[static_cast<std::size_t>(index)];
    textColor_ = preset.textColor;
    backColor_ = preset.backColor;
    ShowChannels();
    ShowPreview();
}

ColorsDialog::Which ColorsDialog::ChosenColor() const {
    const auto* which = ControlAs<platform::ListBox>(r::kColorsWhichList);
    return which && which->Selection() == kBackgroundRow ? kBackgroundRow : kTextRow;
}

ColorChannels ColorsDialog::BoxChannels() const {
    // The spinners write 0 … 255 and typing is held to 255; an emptied box counts as 0.
    ColorChannels channels;
    for (const ChannelBox& channel : kChannelBoxes) {
        channels.*channel.channel = std::clamp(ControlNumber(channel.box).value_or(0), 0, kMaxChannel);
    }
    return channels;
}

void ColorsDialog::ShowChannels() {
    const ColorChannels channels = SplitColor(ChosenColor() == kTextRow ? textColor_ : backColor_);
    for (const ChannelBox& channel : kChannelBoxes) {
        if (auto* spinner = ControlAs<platform::UpDown>(channel.spinner)) {
            spinner->SetPosition(channels.*channel.channel);
        } else {
            SetControlNumber(channel.box, channels.*channel.channel);
        }
    }
}

void ColorsDialog::ShowPreview() {
    // The text in the text colour on a solid ground of the background colour.
    if (auto* preview = ControlAs<platform::Preview>(r::kColorsPreview)) preview->SetColors(textColor_, backColor_);
}

}  // namespace quillo
