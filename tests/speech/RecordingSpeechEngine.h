// An engine for the reader's side of speech: it says nothing, records what the reader hands it,
// and lets the test say when a text has been spoken (or a word reached), which it announces as a
// real engine does, by calling the notification it was given.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "speech/SpeechEngine.h"
#include "speech/SpeechProvider.h"

namespace quillo::testing {

struct RecordedSpeech {
    std::vector<std::string> texts;  // every SpeakText, in order
    std::vector<std::string> voices; // every SetVoice
    std::vector<std::int32_t> rates, pitches, volumes;
    int stops = 0, pauses = 0, resumes = 0;
    std::uint32_t interest = 0;
    std::function<void()> notify;  // the last SetNotify
    // Texts handed over and not yet said to their end, oldest first.
    std::deque<std::string> unfinished;
    bool paused = false;
    std::deque<SpeechEvent> events;
    // Called at every SpeakText, as the text is handed over.
    std::function<void()> onSpeak;

    // Failures to play.
    int speakResult = kSpeechOk;
    int voiceResult = kSpeechOk;
    int interestResult = kSpeechOk;
    int notifyResult = kSpeechOk;
};

class RecordingSpeechEngine final : public SpeechEngine {
public:
    explicit RecordingSpeechEngine(std::shared_ptr<RecordedSpeech> record) : record_(std::move(record)) {}

    // The oldest unfinished text has been spoken: its EndOfText is queued and announced.
    static void FinishText(RecordedSpeech& record) {
        if (record.unfinished.empty()) return;
        const auto length = static_cast<std::int32_t>(record.unfinished.front().size());
        record.unfinished.pop_front();
        Queue(record, {EndOfText, 0, length});
    }
    static void ReachWord(RecordedSpeech& record, std::int32_t offset) { Queue(record, {PositionReached, 1, offset}); }

    int IsSpeaking(std::int32_t& speaking) override {
        speaking = !record_->unfinished.empty() && !record_->paused ? 1 : 0;
        return kSpeechOk;
    }
    int ResumeSpeaking() override {
        ++record_->resumes;
        record_->paused = false;
        return kSpeechOk;
    }
    int PauseSpeaking() override {
        ++record_->pauses;
        record_->paused = true;
        return kSpeechOk;
    }
    int NextEvent(SpeechEvent* events, std::uint32_t count, std::uint32_t& fetched) override {
        fetched = 0;
        while (fetched < count && !record_->events.empty()) {
            events[fetched++] = record_->events.front();
            record_->events.pop_front();
        }
        return fetched == count ? kSpeechOk : kSpeechFalse;
    }
    int WaitUntilDone(std::int32_t) override {
        record_->unfinished.clear();
        return kSpeechOk;
    }
    int IsPaused(std::int32_t& paused) override {
        paused = record_->paused ? 1 : 0;
        return kSpeechOk;
    }
    int SetVoice(const char* name) override {
        record_->voices.emplace_back(name);
        return record_->voiceResult;
    }
    int SetEventInterest(std::uint32_t mask) override {
        record_->interest = mask;
        return record_->interestResult;
    }
    int StopSpeaking() override {
        ++record_->stops;
        record_->unfinished.clear();
        record_->events.clear();
        record_->paused = false;
        return kSpeechOk;
    }
    int SetNotify(std::function<void()> notify) override {
        record_->notify = std::move(notify);
        return record_->notifyResult;
    }
    int SpeakText(const char* text, std::uint32_t) override {
        if (record_->onSpeak) record_->onSpeak();
        record_->texts.emplace_back(text);
        if (record_->speakResult == kSpeechOk) record_->unfinished.emplace_back(text);
        return record_->speakResult;
    }
    int SetRate(std::int32_t rate) override {
        record_->rates.push_back(rate);
        return kSpeechOk;
    }
    int SetPitch(std::int32_t pitch) override {
        record_->pitches.push_back(pitch);
        return kSpeechOk;
    }
    int SetVolume(std::int32_t volume) override {
        record_->volumes.push_back(volume);
        return kSpeechOk;
    }

    // Queues any event and calls the notification, as the engine does.
    static void Queue(RecordedSpeech& record, SpeechEvent event) {
        record.events.push_back(event);
        if (record.notify) record.notify();
    }

private:
    std::shared_ptr<RecordedSpeech> record_;
};

// A provider whose engines record into one record; createEngine gives null once `failCreate` is
// set. The voices are the catalogue.
struct RecordingProvider {
    std::shared_ptr<RecordedSpeech> record = std::make_shared<RecordedSpeech>();
    std::shared_ptr<RecordedSpeech> testRecord = std::make_shared<RecordedSpeech>();
    std::shared_ptr<bool> failCreate = std::make_shared<bool>(false);
    std::shared_ptr<int> created = std::make_shared<int>(0);
    std::vector<InstalledVoiceInfo> voices = {{"English (America)", "409"}, {"Russian", "419"}, {"Russian Var", "419.1"},
                                              {"Welsh", "cy"}};

    // The first engine made is the reader's; later ones (a voice test's) record into testRecord.
    SpeechProvider Provider() const {
        SpeechProvider provider;
        provider.createEngine = [record = record, testRecord = testRecord, failCreate = failCreate,
                                 created = created]() -> std::unique_ptr<SpeechEngine> {
            if (*failCreate) return nullptr;
            return std::make_unique<RecordingSpeechEngine>((*created)++ == 0 ? record : testRecord);
        };
        provider.voices = [voices = voices] { return voices; };
        return provider;
    }
};

}  // namespace quillo::testing
