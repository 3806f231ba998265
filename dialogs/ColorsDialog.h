// ColorsDialog (resource 133, "Color"): the text and background colours of the page and the named
// presets to switch between. A one-line preset list, a list that chooses which of the two colours
// is edited ("Text" or "Background"), three red, green and blue boxes from 0 to 255 that their
// wrapping spinners step (Right and the right half raise, Page Up and Page Down move by 16) and
// digits typed change, and a preview of "Abc" in the colours as they stand. "New" asks a name
// and adds (or selects) a preset, "Delete" removes the edited one; with none left there is a fresh
// "Default". Every colour change goes to the dialog's colours and to the preset being edited.
//
// The dialog works on copies; OK returns the colours, the current preset's name and the preset
// list in its stored form.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/ColorPreset.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageMap.h"
#include "support/Strings.h"

namespace quillo {

// What the dialog edits: the page colours, the current preset's name and the stored presets.
struct ColorChoice {
    std::uint32_t textColor = kBlackColor;
    std::uint32_t backColor = kWhiteColor;
    NarrowString presetName;
    NarrowString storedPresets;

    bool operator==(const ColorChoice&) const = default;
};

class ColorsDialog final : public platform::Dialog {
public:
    // The rows of the colour list.
    enum Which : int { kTextRow = 0, kBackgroundRow = 1 };

    explicit ColorsDialog(const ColorChoice& choice);

    // What OK returned; the choice given while the dialog has not ended with OK.
    const ColorChoice& Choice() const { return choice_; }
    // The presets as they are being edited, and the index of the one edited.
    const std::vector<ColorPreset>& Presets() const { return presets_; }
    int EditedPreset() const { return edited_; }

protected:
    bool OnOpen() override;
    void OnOk() override;
    void OnCommand(int id, int code) override;

private:
    static std::span<const platform::CommandEntry<ColorsDialog>> CommandTable();

    void NewPreset();
    void DeletePreset();

    void PresetChosen();
    void ChannelsSpun();
    // Digits typed into a channel box: a number past 255 becomes 255, and the colour follows.
    void ChannelTyped(int box);
    // Makes the preset the selected row and the one edited, and takes its colours.
    void EditPreset(int index);
    // The colour the colour list chooses, and the boxes and preview showing the colours.
    Which ChosenColor() const;
    ColorChannels BoxChannels() const;
    void ShowChannels();
    void ShowPreview();

    ColorChoice choice_;
    std::uint32_t textColor_;
    std::uint32_t backColor_;
    std::vector<ColorPreset> presets_;
    int edited_ = 0;
};

}  // namespace quillo
