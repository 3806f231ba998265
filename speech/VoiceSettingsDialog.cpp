/*
 * Lets the user edit a copy of the speech values and hear them before accepting. Opening fills the
 * controls from values_ and lists the voices, those of the book's language first; commands then
 * carry changes from the controls back into values_, which the caller reads after Ok. Every voice
 * choice also looks up the voice's language to pick the sample sentence. Test speaks that sentence
 * on an engine made on first use and kept until the dialog is destroyed, apart from the reader's
 * own engine.
 */
#include "speech/VoiceSettingsDialog.h"

#include <array>

#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ResourceIds.h"
#include "speech/VoiceRegistry.h"
#include "text/CodePage.h"

namespace quillo {

namespace r = resources;

const char16_t kRussianSampleText[] = u"Текст для предварительного прослушивания голоса.";
const char kEnglishSampleText[] = "This text is provided for test purposes.";

namespace {

// The voice list with its spin, and the three number edits with theirs.
constexpr std::array<int, 8> kSpeechControls = {r::kVoiceList,   r::kVoiceListSpin, r::kVoiceVolume,
                                                r::kVoiceVolumeSpin, r::kVoiceRate, r::kVoiceRateSpin,
                                                r::kVoicePitch,  r::kVoicePitchSpin};

struct SpinRange {
    int spin;
    int lower;
    int upper;
};
// These limits bind the spins only. ReadNumbers applies no range of its own, so a number typed
// outside them goes into values_ as it is.
constexpr std::array<SpinRange, 3> kSpinRanges = {{
    {r::kVoiceVolumeSpin, 0, 10},
    {r::kVoiceRateSpin, -10, 10},
    {r::kVoicePitchSpin, -10, 10},
}};

// The languages the reader knows by number. espeak-ng applies rate and pitch to every voice, the
// Russian ones too, so they stay enabled whatever the language.
constexpr char kRussian[] = "419";
// Treated like "419" both when voices are ordered and when the sample is chosen.
constexpr char kRussianVariant[] = "419.1";
constexpr char kAmericanEnglish[] = "409";

// Bit 7 becomes the sign: 200 is 0xC8 and gives -56, while -10 stays -10.
std::int32_t AsSigned8(std::int32_t value) { return static_cast<std::int8_t>(value & 0xFF); }
// 300 is 0x12C and gives 44; -1 gives 255.
std::int32_t AsUnsigned8(std::int32_t value) { return value & 0xFF; }

}  // namespace

// The numeric codes are matched first, because they hold no '-' and would come back whole. A tag
// without '-' does come back whole: find gives npos, and substr then takes everything, so "cy"
// stays "cy".
NarrowString VoiceLanguageFamily(const NarrowString& languageCode) {
    if (languageCode == kRussian || languageCode == kRussianVariant) return "ru";
    if (languageCode == kAmericanEnglish) return "en";
    return languageCode.substr(0, languageCode.find('-'));
}

// Splits the names into two groups without reordering either. With book language "ru" and voices A
// "en-gb", B "419", C "409", D "419", the result is B, D, A, C.
std::vector<NarrowString> VoicesForBookLanguage(const SpeechProvider& provider, const NarrowString& bookLanguage) {
    std::vector<NarrowString> names = ListVoices(provider);
    if (bookLanguage.empty()) return names;
    // The catalogue is read once; a name's language is its first entry's, as VoiceLanguage has it.
    const std::vector<InstalledVoiceInfo> catalogue = provider.voices ? provider.voices() : std::vector<InstalledVoiceInfo>{};
    const auto languageOf = [&catalogue](const NarrowString& name) {
        for (const InstalledVoiceInfo& voice : catalogue) {
            if (voice.name == name) return NarrowString(voice.language);
        }
        return NarrowString();
    };
    std::vector<NarrowString> first;
    std::vector<NarrowString> rest;
    for (NarrowString& name : names) {
        (VoiceLanguageFamily(languageOf(name)) == bookLanguage ? first : rest).push_back(std::move(name));
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

VoiceSettingsDialog::VoiceSettingsDialog(const SpeechProvider& provider, VoiceSettingsValues values,
                                         NarrowString bookLanguage)
    : Dialog({r::kVoiceDialog, r::kVoiceMenuBar, r::kVoiceEnable}),
      provider_(provider),
      values_(std::move(values)),
      bookLanguage_(std::move(bookLanguage)) {}

// The test engine goes with the dialog.
VoiceSettingsDialog::~VoiceSettingsDialog() = default;

bool VoiceSettingsDialog::OnOpen() {
    for (const SpinRange& range : kSpinRanges) {
        if (auto* spin = ControlAs<platform::UpDown>(range.spin)) spin->SetRange(range.lower, range.upper);
    }
    ShowFields();

    auto* list = ControlAs<platform::ListBox>(r::kVoiceList);
    const std::vector<NarrowString> voices = VoicesForBookLanguage(provider_, bookLanguage_);
    int selected = -1;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (list) list->Add(WorkingToWide(voices[i]));
        // The first match wins when the catalogue holds the same name twice.
        if (selected < 0 && voices[i] == values_.voice) selected = static_cast<int>(i);
    }
    if (selected < 0) {
        // The voice is not installed (or none was chosen): speech is off here, and the first
        // voice is offered in its place. The check box keeps what it was shown with.
        values_.enabled = false;
        if (!voices.empty()) {
            selected = 0;
            values_.voice = voices.front();
        }
    }
    if (list && selected >= 0) list->SetSelection(selected);

    if (!values_.enabled) EnableSpeechControls(false);
    // Looked up only now, so that the sample fits the voice offered in place of a missing one.
    const NarrowString language = values_.voice.empty() ? NarrowString() : VoiceLanguage(provider_, values_.voice);
    ChooseSample(language);
    return true;
}

void VoiceSettingsDialog::ShowFields() {
    // The spins' positions first: a spin writes its (clamped) number into its edit, and the edit
    // must show the number as it is.
    const std::array<std::pair<int, std::int32_t>, 3> numbers = {{
        {r::kVoiceVolumeSpin, values_.volume},
        {r::kVoiceRateSpin, values_.rate},
        {r::kVoicePitchSpin, values_.pitch},
    }};
    // With a stored volume of 12 the spin, limited to 10, writes 10 into the edit;
    // SetControlNumber below then puts 12 back.
    for (const auto& [spin, value] : numbers) {
        if (auto* upDown = ControlAs<platform::UpDown>(spin)) upDown->SetPosition(value);
    }
    SetControlNumber(r::kVoiceVolume, values_.volume);
    SetControlNumber(r::kVoiceRate, values_.rate);
    SetControlNumber(r::kVoicePitch, values_.pitch);
    SetChecked(r::kVoiceEnable, values_.enabled);
    SetChecked(r::kVoiceReadAlong, values_.readAlong);
    SetChecked(r::kVoiceSpeakInterface, values_.speakInterface);
}

bool VoiceSettingsDialog::ReadNumbers() {
    const std::array<std::pair<int, std::int32_t*>, 3> fields = {{
        {r::kVoiceVolume, &values_.volume},
        {r::kVoiceRate, &values_.rate},
        {r::kVoicePitch, &values_.pitch},
    }};
    // The fields are written one by one, so a failure leaves a mixed result: with an empty Rate,
    // volume is new, rate is 0 and pitch keeps its earlier value.
    for (const auto& [id, field] : fields) {
        const std::optional<int> number = ControlNumber(id);
        if (!number) {
            *field = 0;
            platform::WarningBeep(*this);
            FocusControl(id);
            return false;
        }
        *field = *number;
    }
    return true;
}

// Callers leave values_.voice alone when this gives nothing, so a voice that was set earlier
// survives an empty selection.
std::optional<NarrowString> VoiceSettingsDialog::SelectedVoice() const {
    const auto* list = ControlAs<platform::ListBox>(r::kVoiceList);
    if (!list || list->Selection() < 0) return std::nullopt;
    return WideToWorking(list->SelectedText());
}

// The three check boxes are not in kSpeechControls and stay usable while speech is off; otherwise
// it could not be switched on again.
void VoiceSettingsDialog::EnableSpeechControls(bool enabled) {
    for (const int id : kSpeechControls) EnableControl(id, enabled);
}

// sampleText_ starts empty, so it stays empty while only voices of other languages have been
// chosen.
void VoiceSettingsDialog::ChooseSample(const NarrowString& language) {
    if (language == kRussian || language == kRussianVariant) {
        sampleText_ = WideToWorking(kRussianSampleText);
    } else if (language == kAmericanEnglish) {
        sampleText_ = kEnglishSampleText;
    }
}

void VoiceSettingsDialog::OnCommand(int id, int code) {
    switch (id) {
        case r::kCmdVoiceTest: Test(); return;
        case r::kVoiceEnable:
            if (code == platform::kNotifyClicked) OnEnableClicked();
            return;
        case r::kVoiceList:
            if (code == platform::kNotifySelectionChanged) OnVoiceSelected();
            return;
        default: return;
    }
}

// The edits and the two other check boxes are read into values_ first, because ShowFields in the
// last branch rewrites the controls from values_ and would otherwise undo what the user had
// changed. That branch clears the box because OnOpen set enabled to false when it found no voice.
void VoiceSettingsDialog::OnEnableClicked() {
    ReadNumbers();
    values_.readAlong = IsChecked(r::kVoiceReadAlong);
    values_.speakInterface = IsChecked(r::kVoiceSpeakInterface);
    const bool hasVoices = [this] {
        const auto* list = ControlAs<platform::ListBox>(r::kVoiceList);
        return list && list->Count() > 0;
    }();
    if (!IsChecked(r::kVoiceEnable)) {
        EnableSpeechControls(false);
        values_.enabled = false;
    } else if (hasVoices) {
        EnableSpeechControls(true);
        values_.enabled = true;
    } else {
        // Without voices speech cannot be on: the box goes back.
        ShowFields();
    }
}

void VoiceSettingsDialog::OnVoiceSelected() {
    const std::optional<NarrowString> voice = SelectedVoice();
    if (!voice) return;
    values_.voice = *voice;
    ChooseSample(VoiceLanguage(provider_, *voice));
}

// Speaks the sample with what the controls show now, without waiting for Ok. testVoice_ is the
// name the test engine last accepted: an unchanged voice is not set again, and a refused one
// leaves testVoice_ as it was, so the next Test tries it once more. Rate, pitch and volume are set
// on each run that gets past the voice.
void VoiceSettingsDialog::Test() {
    platform::WaitCursor wait(*this);
    if (!testEngine_) {
        testEngine_ = provider_.createEngine ? provider_.createEngine() : nullptr;
        if (!testEngine_) return;
    }
    ReadNumbers();
    if (const std::optional<NarrowString> voice = SelectedVoice()) values_.voice = *voice;
    if (values_.voice != testVoice_) {
        if (testEngine_->SetVoice(values_.voice.c_str()) < 0) return;
        testVoice_ = values_.voice;
    }
    // The numbers as they would be stored: their low 8 bits.
    testEngine_->SetRate(AsSigned8(values_.rate));
    testEngine_->SetPitch(AsSigned8(values_.pitch));
    testEngine_->SetVolume(AsUnsigned8(values_.volume));
    // Speech is started asynchronously and then waited for, so the wait cursor stays until the
    // wait ends. A refused text is not waited for.
    if (testEngine_->SpeakText(sampleText_.c_str(), kSpeakAsync) >= 0) testEngine_->WaitUntilDone(-1);
    // A synthesizer that crashed or hung ends the wait; the dialog stays, and the next Test tries
    // again.
    if (provider_.takeStopped && provider_.takeStopped(*testEngine_)) {
        platform::ShowMessageBox(this, u"the speech engine stopped", u"", platform::kMessageBoxOk | platform::kMessageBoxIconError);
    }
}

// The check box decides, not values_.enabled, which OnOpen may have cleared while the box stayed
// checked. EndDialog comes last, so that values_ is complete when the caller reads it.
void VoiceSettingsDialog::OnOk() {
    ReadNumbers();
    values_.enabled = IsChecked(r::kVoiceEnable);
    values_.readAlong = IsChecked(r::kVoiceReadAlong);
    values_.speakInterface = IsChecked(r::kVoiceSpeakInterface);
    if (const std::optional<NarrowString> voice = SelectedVoice()) values_.voice = *voice;
    EndDialog(platform::kIdOk);
}

}  // namespace quillo
