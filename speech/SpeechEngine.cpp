#include "speech/SpeechEngine.h"

namespace quillo {

std::vector<SpeechEvent> FetchQueuedEvents(SpeechEngine& engine) {
    std::vector<SpeechEvent> events;
    for (;;) {
        SpeechEvent event;
        std::uint32_t fetched = 0;
        engine.NextEvent(&event, 1, fetched);
        // Only a fetched count of exactly 1 means an event came; a failing call may leave any
        // other value behind, and that ends the fetching too.
        if (fetched != 1) {
            break;
        }
        events.push_back(event);
    }
    return events;
}

}  // namespace quillo
