// The look of the window system in one place: colours and sizes. A pocket computer's clarity at twice
// its size: black on white, selections and open menu items inverted, a dark bar at the top (the
// task bar) and at the bottom (the soft keys), and a thick frame round the control with the focus.
#pragma once

#include "platform/gfx/Bitmap.h"

namespace quillo::platform::theme {

constexpr Color kWindow = kWhite;
constexpr Color kText = kBlack;
constexpr Color kGrayText = Rgb(140, 140, 140);
constexpr Color kBorder = Rgb(110, 110, 110);
constexpr Color kDisabledBorder = Rgb(190, 190, 190);
constexpr Color kDisabledFill = Rgb(236, 236, 236);
constexpr Color kFocus = kBlack;
constexpr Color kSelection = kBlack;
constexpr Color kSelectionText = kWhite;
constexpr Color kBar = Rgb(18, 38, 72);
constexpr Color kBarText = kWhite;
constexpr Color kBarPressed = kWhite;
constexpr Color kBarPressedText = Rgb(18, 38, 72);
constexpr Color kBarDivider = Rgb(90, 110, 150);
constexpr Color kScrollThumb = Rgb(120, 120, 120);
constexpr Color kArrowFill = Rgb(228, 228, 228);
constexpr Color kErrorRed = Rgb(200, 30, 30);
constexpr Color kDesktop = Rgb(60, 60, 60);

// The colours of the shell's bars (the task bar and the soft-key bars). The program may give them
// others that follow its own colours, as the reader does on a dark page.
struct BarColors {
    Color bar = kBar;
    Color text = kBarText;
    Color pressed = kBarPressed;
    Color pressedText = kBarPressedText;
    Color divider = kBarDivider;
    bool operator==(const BarColors&) const = default;
};

// Both shell bars are 26 pixels high.
constexpr int kBarHeight = 26;
constexpr int kFocusWidth = 2;
constexpr int kMenuItemHeight = 28;
constexpr int kMenuSeparatorHeight = 9;
constexpr int kMenuPaddingX = 14;
constexpr int kMenuArrowWidth = 18;
constexpr int kMenuMinWidth = 120;
constexpr int kTextPadding = 5;

}  // namespace quillo::platform::theme
