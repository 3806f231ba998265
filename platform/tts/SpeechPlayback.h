// What happens to a text after the reader hands it over: its audio goes to the audio sink as it is
// synthesized, its word starts and its end go on a timeline of sample indices, and as the sink plays
// past them they become events for the reader, each announced by the notification. Pause, resume
// and stop act on the sink, since synthesis runs far ahead of playback.
//
// The sink calls back when it has played up to the timeline's next event (a played mark), so the
// news comes as the word is heard and nothing looks at the sink in between; a sink that keeps no
// marks is followed by a watcher thread of the engine's instead.
//
// One object per engine, shared with the synthesizer's thread, which feeds it through the
// SynthesisListener calls, and with the sink's playing thread through its mark; the UI thread and
// the engine's watcher call the rest. One mutex guards the state, and the sink is touched only
// under it and never after Close; a second one keeps the announcing in order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Device.h"
#include "platform/tts/Synthesizer.h"
#include "platform/tts/SpeechTimeline.h"
#include "speech/SpeechEngine.h"

namespace quillo::platform {

class SpeechPlayback final : public SynthesisListener, public std::enable_shared_from_this<SpeechPlayback> {
public:
    // Made with make_shared only: the sink's mark holds it weakly.
    explicit SpeechPlayback(AudioSink& sink);

    // Takes a cp1251 text to be spoken after those already taken; gives its ticket for synthesis.
    // startWatcher is set when the sink keeps no marks and no watcher follows playback any more:
    // the caller must start one, which from then on counts as running.
    std::uint64_t AcceptText(std::string cp1251, bool& startWatcher);
    // Drops every text, its audio and timeline, and the events not yet fetched; lifts a pause.
    void Stop();
    void SetPaused(bool paused);
    bool IsPaused() const;
    // True while a text taken has not been played to its end.
    bool HasUnfinishedText() const;
    void SetInterest(std::uint32_t mask);

    // Called once for every event queued from now on, on whichever thread finds it due (the
    // sink's, the synthesizer's, the watcher's or a caller's). It must only pass the news on.
    void SetNotify(std::function<void()> notify);
    // Turns the timeline entries the sink has played past into events (those of the kinds of
    // interest) and announces each. Any thread; once it returns, every event due so far has been
    // announced.
    void Deliver();
    std::optional<SpeechEvent> TakeEvent();

    // Waits at most `timeout` for a change: a text taken or finished, synthesis done, a stop,
    // a resume, events queued, or Close.
    void WaitForChange(std::chrono::milliseconds timeout);
    // For the watcher: waits while playback is paused, then at most pollInterval more. False once
    // closed or once every text has been played or dropped; the watcher then counts as ended and
    // must return, and the next text taken asks for a new one.
    bool WaitForPlayback(std::chrono::milliseconds pollInterval);
    // Stops what this object has playing and lets go of the sink for good.
    void Close();

    // SynthesisListener.
    bool BeginText(std::uint64_t ticket) override;
    bool TextAudio(std::uint64_t ticket, const std::int16_t* samples, std::size_t count,
                   const std::vector<WordMark>& words) override;
    void EndText(std::uint64_t ticket, bool completed) override;
    // Speech ends as at a stop, and the reader is told through the notification with no event
    // queued; TakeStopped then says why.
    void SynthesizerStopped() override;
    // True once after the synthesizer stopped under this playback.
    bool TakeStopped();

private:
    struct Text {
        std::uint64_t ticket = 0;
        std::string cp1251;
        std::uint64_t firstSample = 0;  // sink index of the text's first sample
        std::int64_t lastOffset = -1;   // offset of the last word start put on the timeline
        bool synthesized = false;
    };
    Text* FindText(std::uint64_t ticket);
    bool AllSynthesized() const;
    void DropEverything();
    // Gives how many events were queued. Needs notifyMutex_ held (not mutex_).
    int Advance();
    // Puts the sink's mark on the timeline's first event (none once it is empty). Needs mutex_.
    void ArmMark();

    AudioSink& sink_;
    // Whether the sink calls back at marks; fixed when made.
    const bool sinkMarks_;
    std::mutex notifyMutex_;          // held while events are queued and announced
    std::function<void()> notify_;    // guarded by notifyMutex_
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    std::uint64_t nextTicket_ = 1;
    std::deque<Text> texts_;  // taken and not yet played to the end, oldest first
    // The sink index at which the next sample queued by this object will be played.
    std::uint64_t writeIndex_ = 0;
    SpeechTimeline timeline_;
    std::deque<SpeechEvent> events_;
    std::uint32_t interest_ = 0;
    bool paused_ = false;
    bool stopped_ = false;
    // A watcher thread runs, or is about to start, and will see every text taken before it ends.
    bool watching_ = false;
    // The sample the sink's mark is on; none while no mark is set.
    std::optional<std::uint64_t> armed_;
};

}  // namespace quillo::platform
