/*
 * Runs the voice dialog on copies of the speech settings and, after Ok, brings the stored settings
 * and the session's engine into line with the choice. Speech switched off destroys the engine,
 * speech on with an engine present reuses it, and speech on without one makes and connects a new
 * engine. The order of the dialog's voice list depends on a count of the letters on the shown
 * page.
 */
#include "speech/VoiceCommand.h"

#include "layout/Page.h"
#include "platform/ui/Message.h"
#include "platform/ui/WaitCursor.h"
#include "settings/Settings.h"
#include "settings/SettingsCodecs.h"
#include "speech/SpeechBinding.h"
#include "speech/SpeechSession.h"
#include "speech/VoiceSettingsDialog.h"

namespace quillo {

const char kCantCreateEngineMessage[] = "Can't create TTS!!!";

namespace {

// The dialog's numbers go back keeping their low 8 bits.
void StoreNumbers(Settings& settings, const VoiceSettingsValues& values) {
    settings.rate = static_cast<std::int8_t>(LowEightBits(values.rate));
    settings.pitch = static_cast<std::int8_t>(LowEightBits(values.pitch));
    settings.volume = LowEightBits(values.volume);
}

}  // namespace

NarrowString PageLanguage(const Page& page) {
    if (page.blankPage) return {};
    // The page's letters in cp1251: Cyrillic from 0xC0 on (and Ё, ё), Latin in ASCII.
    std::size_t cyrillic = 0;
    std::size_t latin = 0;
    for (const LayoutLine& line : page.layout.lines) {
        for (const char c : line.text) {
            // Plain char may be signed, and then no byte would ever reach 0xC0.
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0xC0 || b == 0xA8 || b == 0xB8) ++cyrillic;
            if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) ++latin;
        }
    }
    // Without this test a page of digits alone would pass 0 >= 0 below and count as "ru".
    if (cyrillic == 0 && latin == 0) return {};
    return cyrillic >= latin ? "ru" : "en";
}

void VoiceCommand(ReaderContext& context) {
    Settings& settings = context.settings;
    SpeechSession& speech = context.speech;
    // The values are matched by position to the fields of VoiceSettingsValues. Volume, rate and
    // pitch share a type there, so a swapped pair would still compile.
    VoiceSettingsDialog dialog(speech.provider,
                               {settings.useSpeech, settings.voice, settings.volume, settings.rate, settings.pitch,
                                settings.readAlong, settings.speakInterface},
                               PageLanguage(context.page));
    if (dialog.RunModal(&context.services.DialogOwner()) != platform::kIdOk) return;
    const VoiceSettingsValues& chosen = dialog.Values();
    // How the page shows speech is no setting of the engine's: it is kept whatever happens below.
    settings.readAlong = chosen.readAlong;
    settings.speakInterface = chosen.speakInterface;
    context.services.Repaint();
    platform::WaitCursor wait(context.services.DialogOwner());
    if (!chosen.enabled) {
        speech.engine.reset();
        settings.useSpeech = false;
        settings.voice = chosen.voice;
        StoreNumbers(settings, chosen);
        return;
    }
    // The engine keeps its event interest and notification. settings.voice must hold the old name
    // until the comparison below.
    if (speech.engine) {
        // Only a new voice is set again; rate, pitch and volume always are.
        if (chosen.voice != settings.voice) {
            settings.voice = chosen.voice;
            speech.engine->SetVoice(settings.voice.c_str());
        }
        settings.useSpeech = true;
        StoreNumbers(settings, chosen);
        ApplyVoiceParameters(*speech.engine, settings);
        return;
    }
    speech.engine = speech.provider.createEngine ? speech.provider.createEngine() : nullptr;
    // On failure useSpeech, the voice and the three numbers keep their old values.
    if (!speech.engine) {
        context.services.ShowMessage(kCantCreateEngineMessage, true);
        return;
    }
    speech.engine->SetEventInterest(kAllSpeechEvents);
    SetReaderNotification(*speech.engine, context.services);
    settings.useSpeech = true;
    settings.voice = chosen.voice;
    speech.engine->SetVoice(settings.voice.c_str());
    // ApplyVoiceParameters is given settings, not chosen, so the numbers are stored first.
    StoreNumbers(settings, chosen);
    ApplyVoiceParameters(*speech.engine, settings);
}

}  // namespace quillo
