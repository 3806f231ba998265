// The marks an audio sink keeps on its count of played samples: each owner (a speech engine's
// playback) asks to be called once when playback has reached a sample, so that it hears of the
// word it timed there as that word is heard, without looking at the count again and again.
//
// Not locked: each sink keeps its marks under its own mutex, takes the reached ones there and
// calls them after letting go of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quillo::platform {

class PlayedMarks {
public:
    using Reached = std::function<void()>;

    // The owner's mark is at `sample` from now on; an empty function removes it.
    void Set(const void* owner, std::uint64_t sample, Reached reached);
    // Removes and gives the functions of the marks at or before `played`.
    std::vector<Reached> TakeReached(std::uint64_t played);
    // Lowers every mark beyond `sample` to it: the played count started again, and what was
    // marked before is over.
    void ClampTo(std::uint64_t sample);
    std::optional<std::uint64_t> Earliest() const;
    bool Empty() const { return marks_.empty(); }

private:
    struct Mark {
        const void* owner;
        std::uint64_t sample;
        Reached reached;
    };
    std::vector<Mark> marks_;
};

}  // namespace quillo::platform
