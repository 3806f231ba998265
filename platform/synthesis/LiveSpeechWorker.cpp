#include "platform/synthesis/SpeechWorker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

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
    // drain takes what the reader sent meanwhile, without waiting (its cancels among it).
    PipeListener(int resultFd, const EspeakSynthesizer& synthesizer, std::function<void()> drain)
        : resultFd_(resultFd), synthesizer_(synthesizer), drain_(std::move(drain)) {}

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
        drain_();
        if (IsCancelled(job)) return false;
        // The first piece of a text goes at once, for the first sound; after it, pieces are
        // gathered into larger frames, which the reader takes with far fewer wake-ups. Synthesis
        // runs hundreds of times faster than speech, so they still come long before they play.
        const bool first = job != pendingJob_;
        pendingJob_ = job;
        pendingSamples_.insert(pendingSamples_.end(), samples, samples + count);
        pendingWords_.insert(pendingWords_.end(), words.begin(), words.end());
        return !(first || pendingSamples_.size() >= kGatheredSamples) || Flush();
    }

    void EndText(std::uint64_t job, bool completed) override {
        if (job == pendingJob_) Flush();
        {
            // Jobs come in order, so nothing about this one or an earlier one matters any more.
            std::lock_guard<std::mutex> lock(mutex_);
            cancelled_.erase(cancelled_.begin(), cancelled_.upper_bound(job));
            voices_.erase(voices_.begin(), voices_.upper_bound(job));
        }
        WriteFrame(resultFd_, WorkerMessage::kDone, {EncodeU64(job), std::string(1, completed ? '\1' : '\0')});
    }

private:
    // Up to this many samples (about 0.4 s of speech) are gathered into one frame.
    static constexpr std::size_t kGatheredSamples = 8192;

    // Sends what was gathered; false when the reader is gone (which ends the worker through the
    // job pipe; until then the text ends).
    bool Flush() {
        if (pendingSamples_.empty() && pendingWords_.empty()) return true;
        const std::string_view bytes(reinterpret_cast<const char*>(pendingSamples_.data()),
                                     pendingSamples_.size() * sizeof(std::int16_t));
        const bool sent = WriteFrame(resultFd_, WorkerMessage::kSpoken, {EncodeSpokenHead(pendingJob_, pendingWords_), bytes});
        pendingSamples_.clear();
        pendingWords_.clear();
        return sent;
    }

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
    const std::function<void()> drain_;
    std::mutex mutex_;
    std::set<std::uint64_t> cancelled_;
    std::map<std::uint64_t, std::string> voices_;
    std::map<std::string, std::string> problems_;  // synthesizer's thread only
    // What was gathered of the text being spoken; synthesizer's thread only.
    std::uint64_t pendingJob_ = 0;
    std::vector<std::int16_t> pendingSamples_;
    std::vector<WordMark> pendingWords_;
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
    // Texts are spoken on this thread, the only one that calls espeak-ng: what the reader sends
    // while one is spoken is taken between its pieces, cancels at once, texts for after it.
    std::deque<SynthesisRequest> inbox;
    std::shared_ptr<PipeListener> listener;
    std::vector<char> buffer(65536);
    const auto parse = [&] {
        FrameReader::Frame frame{};
        while (reader.Next(frame)) {
            SynthesisRequest request;
            request.listener = listener;
            if (frame.kind == WorkerMessage::kSpeak) {
                SpeakJob job;
                if (!DecodeSpeak(frame.payload, job)) ::_exit(1);
                request.ticket = job.job;
                request.utf8 = std::move(job.utf8);
                request.voice = std::move(job.voice);
            } else if (frame.kind == WorkerMessage::kVoice && frame.payload.size() >= 8) {
                request.ticket = DecodeU64(frame.payload);
                request.voice.espeakName = std::string(frame.payload.substr(8));
                request.voiceOnly = true;
            } else if (frame.kind == WorkerMessage::kCancel && frame.payload.size() >= 8) {
                listener->Cancel(DecodeU64(frame.payload));
                continue;
            } else {
                ::_exit(1);
            }
            listener->Expect(request.ticket, request.voice.espeakName);
            inbox.push_back(std::move(request));
        }
        if (reader.Broken()) ::_exit(1);
    };
    // Takes what has come; with wait, waits for more while nothing is there to speak.
    const auto take = [&](bool wait) {
        parse();
        if (wait && !inbox.empty()) return;
        pollfd ready{jobFd, POLLIN, 0};
        if (!wait && ::poll(&ready, 1, 0) <= 0) return;
        ssize_t n = -1;
        do {
            n = ::read(jobFd, buffer.data(), buffer.size());
        } while (n < 0 && errno == EINTR);
        // The reader has gone: nothing is left to speak for. espeak-ng is not ended, which can
        // hang; the process simply goes.
        if (n == 0) ::_exit(0);
        if (n < 0) ::_exit(1);
        reader.Feed(buffer.data(), static_cast<std::size_t>(n));
        parse();
    };
    listener = std::make_shared<PipeListener>(resultFd, *synthesizer, [&take] { take(false); });
    // Frames that came with the setup.
    take(false);
    for (;;) {
        while (inbox.empty()) take(true);
        const SynthesisRequest request = std::move(inbox.front());
        inbox.pop_front();
        synthesizer->SynthesizeHere(request);
    }
}

}  // namespace quillo::platform
