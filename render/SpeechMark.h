// The speech mark of the status bar: while the book is read aloud a small speaker shows there,
// while speech is paused a pause mark, and nothing while it is idle, so that a reader sees at a
// glance whether the reader speaks. The two pictures are drawn here as data, in the four turns of
// the page, each with a 1-bit mask as the other status icons have; they are made once in the ink
// they are shown in and made again only when that changes (a dark colour scheme).
#pragma once

#include <array>

#include "platform/gfx/Bitmap.h"
#include "render/StatusBitmaps.h"

namespace quillo {

enum class SpeechMark { kNone, kSpeaking, kPaused };

class SpeechMarkIcons {
public:
    static constexpr int kSize = 12;

    // The pictures in the ink; nothing is made again when the ink is the one they have.
    void Make(platform::Color ink);
    bool IsMade() const { return made_; }
    platform::Color Ink() const { return ink_; }
    // The picture of the mark turned with the page (orientations other than 1, 2, 3 count as 0);
    // the mark must not be kNone.
    StatusIcon Icon(SpeechMark mark, int orientation) const;

private:
    // Speaking and paused, each in four turns.
    std::array<platform::Bitmap, 8> icons_;
    std::array<platform::Bitmap, 8> masks_;
    platform::Color ink_ = 0;
    bool made_ = false;
};

}  // namespace quillo
