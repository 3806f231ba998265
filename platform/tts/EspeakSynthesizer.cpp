#include "platform/tts/EspeakSynthesizer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <pthread.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/tts/VoiceDataCheck.h"

namespace quillo::platform {

namespace {

namespace fs = std::filesystem;

// espeak-ng looks elsewhere (its environment variable, then its built-in folder) when the folder
// it is given holds no data, which would hide a wrong setting; so the folder is checked here first.
std::optional<std::string> FindDataFolder(const std::string& dataPath) {
    std::error_code error;
    for (const fs::path& folder : {fs::path(dataPath) / "espeak-ng-data", fs::path(dataPath)}) {
        if (fs::is_regular_file(folder / "phontab", error)) {
            const fs::path canonical = fs::weakly_canonical(folder, error);
            return error ? folder.string() : canonical.string();
        }
    }
    return std::nullopt;
}

std::string CanonicalFolder(const char* folder) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::path(folder), error);
    return error ? std::string(folder) : canonical.string();
}

std::vector<EspeakVoiceRecord> ListEspeakVoices() {
    std::vector<EspeakVoiceRecord> records;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (; list != nullptr && *list != nullptr; ++list) {
        const espeak_VOICE& voice = **list;
        EspeakVoiceRecord record;
        record.name = voice.name != nullptr ? voice.name : "";
        record.identifier = voice.identifier != nullptr ? voice.identifier : "";
        // The languages are a list of (priority byte, NUL-terminated tag); the first is preferred.
        if (voice.languages != nullptr && voice.languages[0] != '\0') {
            record.language = voice.languages + 1;
        }
        records.push_back(std::move(record));
    }
    return records;
}

// The text being synthesized on the worker thread, for the callback, which espeak-ng gives no
// pointer of ours.
struct TextInSynthesis {
    const SynthesisRequest* request = nullptr;
    bool aborted = false;
    std::vector<WordMark> words;
};
thread_local TextInSynthesis* tCurrent = nullptr;

int SynthCallback(short* samples, int count, espeak_EVENT* eventList) {
    TextInSynthesis* text = tCurrent;
    if (text == nullptr) {
        return 1;
    }
    if (text->aborted) {
        return 1;
    }
    text->words.clear();
    for (const espeak_EVENT* event = eventList;
         event != nullptr && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type == espeakEVENT_WORD) {
            text->words.push_back({static_cast<std::uint64_t>(event->sample < 0 ? 0 : event->sample),
                                   event->text_position, event->length});
        }
    }
    if (samples == nullptr) {
        return 0;  // the end of synthesis; its events carry nothing the listener needs
    }
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (!text->request->listener->TextAudio(text->request->ticket, samples, n, text->words)) {
        text->aborted = true;
        return 1;
    }
    return 0;
}

struct Holder {
    std::mutex mutex;
    std::unique_ptr<EspeakSynthesizer> synthesizer;
};

Holder& TheHolder() {
    static Holder holder;
    return holder;
}

}  // namespace

EspeakSynthesizer* EspeakSynthesizer::Instance(const std::string& dataPath) {
    Holder& holder = TheHolder();
    std::lock_guard<std::mutex> lock(holder.mutex);
    std::optional<std::string> folder;
    if (!dataPath.empty()) {
        folder = FindDataFolder(dataPath);
        if (!folder) {
            return nullptr;
        }
    }
    if (holder.synthesizer) {
        if (folder && *folder != holder.synthesizer->dataFolder_) {
            return nullptr;
        }
        return holder.synthesizer.get();
    }

    espeak_ng_InitializePath(folder ? folder->c_str() : nullptr);
    // The folder espeak-ng settled on (the one given, its environment's, or its own) is known before
    // it reads anything from it; tables that are missing or cut short keep it from starting.
    const char* used = nullptr;
    espeak_Info(&used);
    const std::string usedFolder = folder ? *folder : (used != nullptr ? CanonicalFolder(used) : std::string());
    if (!CheckPhonemeData(usedFolder).empty()) {
        return nullptr;
    }
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) {
        return nullptr;
    }
    // Synchronous mode: espeak_Synth synthesizes on the calling thread, our worker, and hands each
    // buffer of samples to the callback; espeak-ng plays nothing itself.
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    const int sampleRate = espeak_ng_GetSampleRate();
    if (status != ENS_OK || sampleRate <= 0) {
        return nullptr;
    }
    espeak_SetSynthCallback(&SynthCallback);
    holder.synthesizer = std::make_unique<EspeakSynthesizer>(Key(), sampleRate, usedFolder,
                                                             BuildVoiceCatalog(ListEspeakVoices()));
    return holder.synthesizer.get();
}

EspeakSynthesizer::EspeakSynthesizer(Key, int sampleRate, std::string dataFolder, std::vector<InstalledVoice> voices)
    : sampleRate_(sampleRate), dataFolder_(std::move(dataFolder)), voices_(std::move(voices)) {}

EspeakSynthesizer::~EspeakSynthesizer() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        requests_.clear();
        worker = std::move(worker_);
    }
    wake_.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
    espeak_Terminate();
}

void EspeakSynthesizer::Submit(SynthesisRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(request));
        // A reader that never speaks keeps no thread for it. Once started, the worker stays until
        // the end of the process, so later texts find it waiting and start at once.
        if (!worker_.joinable() && !quit_) {
            worker_ = std::thread([this] {
                // Named, so that a look at the process's threads tells which one synthesizes.
                pthread_setname_np(pthread_self(), "quillo-synth");
                Run();
            });
        }
    }
    wake_.notify_one();
}

void EspeakSynthesizer::Run() {
    for (;;) {
        SynthesisRequest request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !requests_.empty(); });
            if (quit_) {
                return;
            }
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        Synthesize(request);
    }
}

void EspeakSynthesizer::Synthesize(const SynthesisRequest& request) {
    if (!request.listener->BeginText(request.ticket)) {
        return;
    }
    const VoiceSetting& voice = request.voice;
    if (voice.espeakName != currentVoice_) {
        currentVoice_ = espeak_SetVoiceByName(voice.espeakName.c_str()) == EE_OK ? voice.espeakName : std::string();
    }
    if (request.voiceOnly) {
        request.listener->EndText(request.ticket, currentVoice_ == voice.espeakName);
        return;
    }
    // Setting a voice resets the parameters, and another engine may have used other ones, so they
    // are set for every text.
    espeak_SetParameter(espeakRATE, voice.wordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    espeak_SetParameter(espeakVOLUME, voice.volume, 0);

    TextInSynthesis text;
    text.request = &request;
    tCurrent = &text;
    // Plain text only: no SSML and no phoneme brackets, so nothing in a book can change how the
    // synthesizer reads the rest. The end pause keeps a sentence pause between chunks of a book.
    const espeak_ERROR result = espeak_Synth(request.utf8.c_str(), request.utf8.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    tCurrent = nullptr;
    if (text.aborted) {
        // The callback's refusal only ends espeak_Synth; cancelling resets what espeak-ng still
        // holds of the text, so the next one starts clean.
        espeak_Cancel();
    }
    request.listener->EndText(request.ticket, !text.aborted && result == EE_OK);
}

}  // namespace quillo::platform
