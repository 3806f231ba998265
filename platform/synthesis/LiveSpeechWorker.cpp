#include "platform/synthesis/SpeechWorker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/synthesis/WorkerProtocol.h"
#include "platform/tts/EspeakSynthesizer.h"
#include "platform/tts/VoiceDataCheck.h"

namespace quillo::platform {

namespace {

// Sends each text's audio and word starts down the result pipe as espeak-ng hands them over, on the
// synthesizer's thread, the only one that writes once the worker is ready. A text the reader has
// cancelled gets no more audio: synthesis of it stops at its next piece, and its kDone says so.
//
// Before espeak-ng first loads a voice, its dictionary gets a first look (VoiceDataCheck.h). One
// that is missing or does not fit its sizes ends the worker with a kError, as a crash would, but
// before espeak-ng has read a byte of it.
class PipeListener final : public SynthesisListener {
public:
    PipeListener(int resultFd, const EspeakSynthesizer& synthesizer) : resultFd_(resultFd), synthesizer_(synthesizer) {}

    // The voice a job is spoken with, told before the job goes to the synthesizer.
    void Expect(std::uint64_t job, const std::string& espeakVoice) {
        std::lock_guard<std::mutex> lock(mutex_);
        voices_[job] = espeakVoice;
    }

    void Cancel(std::uint64_t job) {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_.insert(job);
    }

    bool BeginText(std::uint64_t job) override {
        if (IsCancelled(job)) {
            EndText(job, false);
            return false;
        }
        if (const std::string problem = VoiceProblem(job); !problem.empty()) {
            WriteFrame(resultFd_, WorkerMessage::kError, {problem});
            ::_exit(1);
        }
        return true;
    }

    bool TextAudio(std::uint64_t job, const std::int16_t* samples, std::size_t count,
                   const std::vector<WordMark>& words) override {
        if (IsCancelled(job)) return false;
        const std::string_view bytes(reinterpret_cast<const char*>(samples), count * sizeof(std::int16_t));
        // A reader that is gone ends the worker through the job pipe; until then the text ends.
        return WriteFrame(resultFd_, WorkerMessage::kSpoken, {EncodeSpokenHead(job, words), bytes});
    }

    void EndText(std::uint64_t job, bool completed) override {
        {
            // Jobs come in order, so nothing about this one or an earlier one matters any more.
            std::lock_guard<std::mutex> lock(mutex_);
            cancelled_.erase(cancelled_.begin(), cancelled_.upper_bound(job));
            voices_.erase(voices_.begin(), voices_.upper_bound(job));
        }
        WriteFrame(resultFd_, WorkerMessage::kDone, {EncodeU64(job), std::string(1, completed ? '\1' : '\0')});
    }

private:
    bool IsCancelled(std::uint64_t job) {
        std::lock_guard<std::mutex> lock(mutex_);
        return cancelled_.count(job) != 0;
    }

    // What is wrong with the data of the job's voice; each voice is looked at once.
    std::string VoiceProblem(std::uint64_t job) {
        std::string voice;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto found = voices_.find(job);
            if (found == voices_.end()) return {};
            voice = found->second;
        }
        const auto known = problems_.find(voice);
        if (known != problems_.end()) return known->second;
        std::string problem;
        for (const InstalledVoice& installed : synthesizer_.Voices()) {
            if (installed.espeakName != voice) continue;
            const std::string found = CheckVoiceData(synthesizer_.DataFolder(), installed.identifier);
            if (!found.empty()) problem = "the voice data of " + voice + " is broken: " + found;
            break;
        }
        problems_[voice] = problem;
        return problem;
    }

    const int resultFd_;
    const EspeakSynthesizer& synthesizer_;
    std::mutex mutex_;
    std::set<std::uint64_t> cancelled_;
    std::map<std::uint64_t, std::string> voices_;
    std::map<std::string, std::string> problems_;  // synthesizer's thread only
};

// espeak-ng writes its complaints about voice data to standard error, which the worker shares with
// the reader's terminal; the reader tells the user itself when speech fails.
void SilenceStandardError() {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    ::dup2(null, STDERR_FILENO);
    ::close(null);
}

}  // namespace

int RunLiveSpeechWorker(const WorkerSetup& setup, int jobFd, int resultFd, FrameReader& reader) {
    SilenceStandardError();
    EspeakSynthesizer* synthesizer = EspeakSynthesizer::Instance(setup.dataPath);
    if (synthesizer == nullptr) {
        WriteFrame(resultFd, WorkerMessage::kError, {"espeak-ng cannot start with the voice data in " + setup.dataPath});
        return 1;
    }
    if (!WriteFrame(resultFd, WorkerMessage::kReady, {EncodeI32(synthesizer->SampleRate())}) ||
        !WriteFrame(resultFd, WorkerMessage::kVoices, {EncodeVoices(synthesizer->Voices())})) {
        return 1;
    }
    const auto listener = std::make_shared<PipeListener>(resultFd, *synthesizer);
    std::vector<char> buffer(65536);
    for (;;) {
        FrameReader::Frame frame{};
        while (reader.Next(frame)) {
            if (frame.kind == WorkerMessage::kSpeak) {
                SpeakJob job;
                if (!DecodeSpeak(frame.payload, job)) return 1;
                listener->Expect(job.job, job.voice.espeakName);
                SynthesisRequest request;
                request.listener = listener;
                request.ticket = job.job;
                request.utf8 = std::move(job.utf8);
                request.voice = std::move(job.voice);
                synthesizer->Submit(std::move(request));
            } else if (frame.kind == WorkerMessage::kCancel && frame.payload.size() >= 8) {
                listener->Cancel(DecodeU64(frame.payload));
            } else {
                return 1;
            }
        }
        if (reader.Broken()) return 1;
        const ssize_t n = ::read(jobFd, buffer.data(), buffer.size());
        // The reader has gone: nothing is left to speak for. espeak-ng is not ended, which can
        // hang; the process simply goes.
        if (n == 0) ::_exit(0);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::_exit(1);
        }
        reader.Feed(buffer.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace quillo::platform
