#include "platform/synthesis/SpeechWorker.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/synthesis/WorkerProtocol.h"
#include "platform/system/QuietStandardError.h"
#include "platform/tts/VoiceDataCheck.h"

namespace quillo::platform {

namespace {

// Samples gathered before they go out as one frame.
constexpr std::size_t kAudioFrameSamples = 65536;

struct ChildText {
    int resultFd = -1;
    std::string id;  // the job id, encoded
    std::vector<std::int16_t> pending;
    bool broken = false;
};
ChildText* gText = nullptr;  // the forked child's one text

bool FlushAudio(ChildText& text) {
    if (text.pending.empty() || text.broken) return !text.broken;
    const std::string_view samples(reinterpret_cast<const char*>(text.pending.data()),
                                   text.pending.size() * sizeof(std::int16_t));
    if (!WriteFrame(text.resultFd, WorkerMessage::kAudio, {text.id, samples})) text.broken = true;
    text.pending.clear();
    return !text.broken;
}

int SynthCallback(short* samples, int count, espeak_EVENT*) {
    ChildText* text = gText;
    if (text == nullptr || text->broken) return 1;
    if (samples == nullptr || count <= 0) return 0;
    text->pending.insert(text->pending.end(), samples, samples + count);
    if (text->pending.size() >= kAudioFrameSamples && !FlushAudio(*text)) return 1;
    return 0;
}

bool SendError(int fd, const std::string& message) { return WriteFrame(fd, WorkerMessage::kError, {message}); }

bool SetUp(const WorkerSetup& setup, int resultFd) {
    espeak_ng_STATUS status;
    {
        const QuietStandardError quiet;
        espeak_ng_InitializePath(setup.dataPath.empty() ? nullptr : setup.dataPath.c_str());
        // Tables that are missing or cut short are refused before espeak-ng reads them.
        const char* folder = nullptr;
        espeak_Info(&folder);
        if (const std::string problem = CheckPhonemeData(folder != nullptr ? folder : ""); !problem.empty()) {
            SendError(resultFd, "the voice data is broken: " + problem);
            return false;
        }
        espeak_ng_ERROR_CONTEXT context = nullptr;
        status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    }
    if (status != ENS_OK) {
        SendError(resultFd, "espeak-ng cannot start with the voice data in " + setup.dataPath);
        return false;
    }
    const int sampleRate = espeak_ng_GetSampleRate();
    if (sampleRate <= 0) {
        SendError(resultFd, "espeak-ng cannot start");
        return false;
    }
    espeak_SetSynthCallback(&SynthCallback);
    // The voice's dictionary gets a first look before espeak-ng reads it.
    const char* folder = nullptr;
    espeak_Info(&folder);
    for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); voice != nullptr && *voice != nullptr; ++voice) {
        if ((*voice)->name == nullptr || (*voice)->identifier == nullptr || setup.espeakVoice != (*voice)->name) continue;
        if (const std::string problem = CheckVoiceData(folder != nullptr ? folder : "", (*voice)->identifier);
            !problem.empty()) {
            SendError(resultFd, "the voice data of " + setup.espeakVoice + " is broken: " + problem);
            return false;
        }
        break;
    }
    if (espeak_SetVoiceByName(setup.espeakVoice.c_str()) != EE_OK) {
        SendError(resultFd, "espeak-ng cannot load the voice " + setup.espeakVoice);
        return false;
    }
    espeak_SetParameter(espeakRATE, setup.wordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, setup.pitch, 0);
    espeak_SetParameter(espeakVOLUME, setup.volume, 0);
    return WriteFrame(resultFd, WorkerMessage::kReady, {EncodeI32(sampleRate)});
}

// In the forked child: speaks the text from the state the worker was set up in and ends.
[[noreturn]] void SpeakInChild(int resultFd, std::string id, const std::string& utf8) {
    ChildText text;
    text.resultFd = resultFd;
    text.id = std::move(id);
    text.pending.reserve(kAudioFrameSamples + 4096);
    gText = &text;
    // The same flags as the reader's own speech: plain text, and a sentence pause at the end, so
    // that chunks follow one another as they do when the book is read aloud.
    const espeak_ERROR result = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    const bool ok = result == EE_OK && FlushAudio(text) && !text.broken;
    _exit(ok ? 0 : 1);
}

bool SpeakForkedJob(int resultFd, std::string_view payload) {
    if (payload.size() < 8) return false;
    const std::string id(payload.substr(0, 8));
    const std::string utf8(payload.substr(8));
    const pid_t child = ::fork();
    if (child < 0) {
        return WriteFrame(resultFd, WorkerMessage::kDone, {id, std::string(1, '\0')});
    }
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        SpeakInChild(resultFd, id, utf8);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return WriteFrame(resultFd, WorkerMessage::kDone, {id, std::string(1, ok ? '\1' : '\0')});
}

}  // namespace

int RunSpeechWorker(int jobFd, int resultFd) {
    // The worker has no use once its export is gone, even when the export was killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::signal(SIGPIPE, SIG_DFL);
    // espeak-ng's start makes a file or two (its sound server's shared memory); under a file-size
    // limit that must fail quietly, not kill the worker.
    ::signal(SIGXFSZ, SIG_IGN);

    FrameReader reader;
    bool setUp = false;
    std::vector<char> buffer(65536);
    for (;;) {
        FrameReader::Frame frame{};
        while (reader.Next(frame)) {
            if (frame.kind == WorkerMessage::kSetup && !setUp) {
                WorkerSetup setup;
                if (!DecodeSetup(frame.payload, setup)) {
                    SendError(resultFd, "a broken setup message");
                    return 1;
                }
                if (setup.espeakVoice.empty()) return RunLiveSpeechWorker(setup, jobFd, resultFd, reader);
                if (!SetUp(setup, resultFd)) return 1;
                setUp = true;
            } else if (frame.kind == WorkerMessage::kJob && setUp) {
                if (!SpeakForkedJob(resultFd, frame.payload)) return 1;
            } else {
                SendError(resultFd, "an unexpected message");
                return 1;
            }
        }
        if (reader.Broken()) return 1;
        const ssize_t n = ::read(jobFd, buffer.data(), buffer.size());
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        reader.Feed(buffer.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace quillo::platform
