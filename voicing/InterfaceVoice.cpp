/*
 * Speaks texts through an engine that Start makes once and this object owns. Until Start succeeds
 * the other calls have no effect, except that Say still records its words. The engine reports
 * waiting events through the notification; TakeEvents then fetches them and tells whether a text
 * ended.
 */
#include "voicing/InterfaceVoice.h"

#include <string_view>

#include "settings/Settings.h"
#include "text/CodePage.h"

namespace quillo {

namespace {

// The language the interface is written in: American English, else any English.
constexpr std::string_view kInterfaceLanguage = "409";
constexpr std::string_view kEnglishTag = "en";

// Two passes, so an exact match wins even when another English voice is listed earlier: of "en-GB"
// and "409", the second is chosen. The result points into voices, which must outlive its use; it
// is null when neither pass finds one.
const InstalledVoiceInfo* InterfaceVoiceOf(const std::vector<InstalledVoiceInfo>& voices) {
    for (const InstalledVoiceInfo& voice : voices) {
        if (voice.language == kInterfaceLanguage) return &voice;
    }
    for (const InstalledVoiceInfo& voice : voices) {
        if (std::string_view(voice.language).substr(0, kEnglishTag.size()) == kEnglishTag) return &voice;
    }
    return nullptr;
}

}  // namespace

// Clears the notification while the engine still exists, before the member is destroyed.
InterfaceVoice::~InterfaceVoice() {
    if (engine_) engine_->SetNotify({});
}

bool InterfaceVoice::Start(const SpeechProvider& provider, const Settings& settings, std::function<void()> notify) {
    if (engine_) return true;
    // A provider without createEngine leaves failed_ unset, so a later Start can still succeed;
    // only an engine that could not be made is remembered.
    if (failed_ || !provider.createEngine) return false;
    engine_ = provider.createEngine();
    failed_ = !engine_;
    if (!engine_) return false;
    if (provider.voices) {
        const std::vector<InstalledVoiceInfo> voices = provider.voices();
        if (const InstalledVoiceInfo* voice = InterfaceVoiceOf(voices)) engine_->SetVoice(voice->name.c_str());
    }
    ApplySettings(settings);
    engine_->SetEventInterest(EndOfText);
    engine_->SetNotify(std::move(notify));
    return true;
}

void InterfaceVoice::ApplySettings(const Settings& settings) {
    if (!engine_) return;
    engine_->SetRate(settings.rate);
    engine_->SetVolume(settings.volume);
}

void InterfaceVoice::Say(const std::u16string& words) {
    if (words.empty()) return;
    lastSaid_ = words;
    if (!engine_) return;
    engine_->StopSpeaking();
    engine_->SpeakText(WideToWorking(words).c_str(), kSpeakAsync);
}

void InterfaceVoice::Silence() {
    if (engine_) engine_->StopSpeaking();
}

bool InterfaceVoice::IsSpeaking() const {
    std::int32_t speaking = 0;
    // A negative result counts as not speaking.
    return engine_ && engine_->IsSpeaking(speaking) >= 0 && speaking == 1;
}

bool InterfaceVoice::TakeEvents() {
    if (!engine_) return false;
    bool ended = false;
    for (const SpeechEvent& event : FetchQueuedEvents(*engine_)) ended = ended || event.kind == EndOfText;
    return ended;
}

}  // namespace quillo
