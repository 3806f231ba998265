// VoiceSettingsDialog: the "Voice settings" dialog (template 220). The user switches speech on or
// off, picks an installed voice, sets volume, rate and pitch, and can hear a sample sentence with
// those values (Menu > Test) on an engine of the dialog's own before accepting them with Ok. It
// works on copies; the "Voice" command applies them after Ok (VoiceCommand.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Dialog.h"
#include "speech/SpeechProvider.h"
#include "support/Strings.h"

namespace quillo {

// The five values the dialog edits. The numbers are as typed; the reader keeps their low 8 bits.
struct VoiceSettingsValues {
    bool enabled = false;
    NarrowString voice;
    std::int32_t volume = 10;
    std::int32_t rate = 0;
    std::int32_t pitch = 0;
    // The spoken word is lit on the page ("Highlight the spoken word").
    bool readAlong = true;
    // Menus, dialogs and messages say what they show ("Speak menus and dialogs").
    bool speakInterface = false;
};

// The language a voice speaks as a bare language subtag ("ru", "en", "cy"): "419" is Russian,
// "409" American English, and a tag ("en-gb") gives the part before its first '-'.
NarrowString VoiceLanguageFamily(const NarrowString& languageCode);

// The voices of ListVoices in the order the list shows them: those of the book's language (a bare
// subtag such as "ru"; empty for none known) first, the others after them, each group in
// catalogue order.
std::vector<NarrowString> VoicesForBookLanguage(const SpeechProvider& provider, const NarrowString& bookLanguage);

// The sample sentences, by the voice's language.
extern const char16_t kRussianSampleText[];  // "Текст для предварительного прослушивания голоса."
extern const char kEnglishSampleText[];      // "This text is provided for test purposes."

class VoiceSettingsDialog final : public platform::Dialog {
public:
    // provider lists the voices and makes the test engine; it must outlive the dialog. The
    // voices of the book's language (VoicesForBookLanguage) come first in the list.
    VoiceSettingsDialog(const SpeechProvider& provider, VoiceSettingsValues values, NarrowString bookLanguage = {});
    ~VoiceSettingsDialog() override;

    // After Ok: the values chosen. Before, the values as the dialog holds them now.
    const VoiceSettingsValues& Values() const { return values_; }
    // What Test speaks (cp1251); empty until a voice of a known language was chosen.
    const NarrowString& SampleText() const { return sampleText_; }
    // The engine the first Test made, or null.
    SpeechEngine* TestEngine() const { return testEngine_.get(); }

protected:
    bool OnOpen() override;
    void OnOk() override;
    void OnCommand(int id, int code) override;

private:
    void OnEnableClicked();
    void OnVoiceSelected();
    void Test();

    // Writes the three numbers and the check box into the controls.
    void ShowFields();
    // Reads Volume, Rate and Pitch; the first that holds no number becomes 0, beeps and takes the
    // focus, and the ones after it are not read. False then.
    bool ReadNumbers();
    // The voice selected in the list, if any.
    std::optional<NarrowString> SelectedVoice() const;
    void EnableSpeechControls(bool enabled);
    // The sample text for the voice's language; another language keeps the one before.
    void ChooseSample(const NarrowString& language);

    const SpeechProvider& provider_;
    VoiceSettingsValues values_;
    NarrowString sampleText_;
    std::unique_ptr<SpeechEngine> testEngine_;
    NarrowString testVoice_;
    NarrowString bookLanguage_;
};

}  // namespace quillo
