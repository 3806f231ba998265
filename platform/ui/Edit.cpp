#include "platform/ui/Edit.h"

#include <algorithm>
#include <climits>

#include "platform/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {
constexpr int kInset = 5;
constexpr int kScrollBarWidth = 5;
// Two taps this close in time and place make a double tap, which selects a word.
constexpr std::uint64_t kDoubleTapMs = 400;

// What a key does to the number in an edit with a spinner: one step up or down, or a page of
// sixteen. Up and Down stay the dialog's, which moves the focus with them.
struct SpinKey {
    int key;
    int delta;
};
constexpr SpinKey kSpinKeys[] = {
    {kKeyRight, 1}, {kKeyLeft, -1}, {kKeyPageUp, 16}, {kKeyPageDown, -16},
};

std::optional<int> SpinDelta(int key) {
    for (const SpinKey& spin : kSpinKeys) {
        if (spin.key == key) return spin.delta;
    }
    return std::nullopt;
}

bool IsWordCharacter(char16_t ch) { return ch != u' ' && ch != u'\t' && ch != u'/' && ch != u'.' && ch != u','; }
}  // namespace

std::optional<int> ParseBoxNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (i >= text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            // Trailing spaces are allowed; anything else is not a number.
            while (i < text.size() && text[i] == u' ') ++i;
            if (i < text.size()) return std::nullopt;
            break;
        }
        value = value * 10 + (text[i] - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::u16string BoxNumberText(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

Rect Edit::Inner() const {
    const Rect client = ClientRect();
    return {client.left + kInset, client.top + 3, client.right - kInset - (IsMultiLine() ? kScrollBarWidth : 0),
            client.bottom - 3};
}

std::vector<std::u16string> Edit::Lines() const { return WrapText(GetFont(), Text(), Inner().Width()); }

int Edit::LineCount() const { return IsMultiLine() ? static_cast<int>(Lines().size()) : 1; }

int Edit::VisibleLines() const {
    const int h = GetFont().Height();
    return h > 0 ? std::max(1, Inner().Height() / h) : 1;
}

void Edit::SetCaret(int position) { Select(position, position); }

void Edit::Select(int anchor, int caret) {
    const int size = static_cast<int>(Text().size());
    anchor_ = std::clamp(anchor, 0, size);
    caret_ = std::clamp(caret, 0, size);
    EnsureCaretVisible();
    Invalidate(false);
}

bool Edit::WantsKey(int key) const {
    if (IsMultiLine()) {
        if (key == kKeyUp) return topLine_ > 0;
        if (key == kKeyDown) return topLine_ + VisibleLines() < LineCount();
        return false;
    }
    if (Spinner() && SpinDelta(key)) return true;
    if (HasStyle(kEditReadOnly)) return false;
    switch (UnshiftedKey(key)) {
        case kKeyLeft:
        case kKeyRight:
        case kKeyHome:
        case kKeyEnd:
        case kKeyBackspace:
        case kKeyDelete:
        case kKeyCtrlA: return true;
        default: return false;
    }
}

std::optional<std::intptr_t> Edit::OnMessage(const Message& message) {
    if (message.id == kMsgSetText || message.id == kMsgCreate) {
        // New text from the program: the caret goes to its end and a long text shows from the top.
        caret_ = static_cast<int>(Text().size());
        anchor_ = caret_;
        topLine_ = 0;
        scrollX_ = 0;
        EnsureCaretVisible();
        return 0;
    }
    if (message.id == kMsgSize) {
        EnsureCaretVisible();
        return std::nullopt;
    }
    // A box that takes the focus offers its whole text to be typed over; the caret stays at the
    // end, where a Backspace or an arrow key starts from. The base still tells the dialog.
    if (message.id == kMsgSetFocus && !IsMultiLine() && !HasStyle(kEditReadOnly)) {
        anchor_ = 0;
        caret_ = static_cast<int>(Text().size());
        EnsureCaretVisible();
    }
    return std::nullopt;
}

void Edit::EnsureCaretVisible() {
    if (IsMultiLine()) {
        topLine_ = std::clamp(topLine_, 0, std::max(0, LineCount() - VisibleLines()));
        return;
    }
    const Font& font = GetFont();
    const int width = Inner().Width();
    const int caretX = font.Measure(std::u16string_view(Text()).substr(0, static_cast<std::size_t>(caret_)));
    if (caretX - scrollX_ > width - 2) scrollX_ = caretX - width + 2;
    if (caretX < scrollX_) scrollX_ = std::max(0, caretX - width / 3);
    const int total = font.Measure(Text());
    // No empty room is left at the end while text is hidden at the start.
    if (total - scrollX_ < width - 2) scrollX_ = std::max(0, total - width + 2);
}

void Edit::Replace(std::u16string text, int caret) {
    SetText(text);  // moves the caret to the end (kMsgSetText) ...
    caret_ = std::clamp(caret, 0, static_cast<int>(Text().size()));  // ... so it is put back.
    anchor_ = caret_;
    EnsureCaretVisible();
    Invalidate(false);
    Notify(kNotifyEditChanged);
}

bool Edit::DeleteSelection() {
    if (IsReadOnly() || !HasSelection()) return false;
    const int start = SelectionStart();
    std::u16string text = Text();
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionEnd() - start));
    Replace(std::move(text), start);
    return true;
}

void Edit::DeleteBefore() {
    if (DeleteSelection()) return;
    if (IsReadOnly() || caret_ == 0) return;
    std::u16string text = Text();
    text.erase(static_cast<std::size_t>(caret_ - 1), 1);
    Replace(std::move(text), caret_ - 1);
}

void Edit::DeleteAt() {
    if (DeleteSelection()) return;
    if (IsReadOnly() || caret_ >= static_cast<int>(Text().size())) return;
    std::u16string text = Text();
    text.erase(static_cast<std::size_t>(caret_), 1);
    Replace(std::move(text), caret_);
}

void Edit::OnKey(int key) {
    if (IsMultiLine()) {
        if (key == kKeyUp && topLine_ > 0) --topLine_;
        if (key == kKeyDown && topLine_ + VisibleLines() < LineCount()) ++topLine_;
        Invalidate(false);
        return;
    }
    if (auto* upDown = dynamic_cast<UpDown*>(Spinner())) {
        if (const std::optional<int> delta = SpinDelta(key)) {
            upDown->Step(*delta);
            return;
        }
    }
    const int size = static_cast<int>(Text().size());
    // With Shift the anchor stays where it is; without, an arrow first collapses a selection to
    // its end on that side, as desktop edit boxes do.
    const bool extend = UnshiftedKey(key) != key;
    const auto moveTo = [&](int position) {
        if (extend) {
            Select(anchor_, position);
        } else {
            SetCaret(position);
        }
    };
    switch (UnshiftedKey(key)) {
        case kKeyLeft: moveTo(HasSelection() && !extend ? SelectionStart() : caret_ - 1); break;
        case kKeyRight: moveTo(HasSelection() && !extend ? SelectionEnd() : caret_ + 1); break;
        case kKeyHome: moveTo(0); break;
        case kKeyEnd: moveTo(size); break;
        case kKeyCtrlA: SelectAll(); break;
        // The Back key handed on by the shell acts as Backspace, as in an ordinary dialog.
        case kKeyBackspace:
        case kKeyBack: DeleteBefore(); break;
        case kKeyDelete: DeleteAt(); break;
        default: break;
    }
}

void Edit::OnChar(char16_t ch) {
    if (IsReadOnly()) return;
    if (ch == u'\b') {
        DeleteBefore();
        return;
    }
    if (ch < u' ' || ch == 0x7F) return;  // other control characters type nothing
    if (HasStyle(kEditDigitsOnly) && (ch < u'0' || ch > u'9')) {
        WarningBeep(*this);
        return;
    }
    // What is typed takes the place of the selected text.
    std::u16string text = Text();
    const int start = SelectionStart();
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionEnd() - start), 1, ch);
    Replace(std::move(text), start + 1);
}

int Edit::BoundaryAt(int x) const {
    const Font& font = GetFont();
    const int target = x - Inner().left + scrollX_;
    int best = 0;
    int pixel = 0;
    for (int i = 0; i < static_cast<int>(Text().size()); ++i) {
        const int advance = font.Advance(Text()[static_cast<std::size_t>(i)]);
        if (pixel + advance / 2 < target) best = i + 1;
        pixel += advance;
    }
    return best;
}

void Edit::SelectWordAt(int position) {
    const std::u16string& text = Text();
    int start = position;
    int end = position;
    while (start > 0 && IsWordCharacter(text[static_cast<std::size_t>(start - 1)])) --start;
    while (end < static_cast<int>(text.size()) && IsWordCharacter(text[static_cast<std::size_t>(end)])) ++end;
    Select(start, end);
}

void Edit::OnTap(int x, int) {
    if (IsMultiLine()) return;
    // The caret goes to the character boundary nearest the tap; a second tap there soon after
    // selects the word.
    const int boundary = BoundaryAt(x);
    WindowSystem* system = System();
    const std::uint64_t now = system ? system->GetDevice().NowMs() : 0;
    const bool doubleTap = boundary == lastTapBoundary_ && now - lastTapMs_ <= kDoubleTapMs;
    lastTapMs_ = now;
    lastTapBoundary_ = doubleTap ? -1 : boundary;
    if (doubleTap) {
        SelectWordAt(boundary);
    } else {
        SetCaret(boundary);
    }
}

void Edit::Describe(ControlModel& model) const {
    Control::Describe(model);
    model.value = Text();
}

void Edit::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    DrawFrame(canvas, client, HasStyle(kEditReadOnly) && !IsMultiLine() ? theme::kDisabledFill : theme::kWindow);
    const Font& font = GetFont();
    const Rect inner = Inner();
    Canvas clip = canvas.Child(inner);
    clip.SetBackgroundMode(BackgroundMode::kTransparent);
    clip.SetTextColor(TextColor());
    if (IsMultiLine()) {
        const std::vector<std::u16string> lines = Lines();
        const int visible = VisibleLines();
        for (int i = 0; i < visible && topLine_ + i < static_cast<int>(lines.size()); ++i) {
            clip.DrawText(font, {0, i * font.Height()}, lines[static_cast<std::size_t>(topLine_ + i)]);
        }
        const int count = static_cast<int>(lines.size());
        if (count > visible) {
            DrawScrollThumb(canvas, {inner.right + 1, inner.top, client.right - 3, inner.bottom}, topLine_, visible, count);
        }
        return;
    }
    const int y = (inner.Height() - font.Height()) / 2;
    clip.DrawText(font, {-scrollX_, y}, Text());
    if (HasFocus() && HasSelection()) {
        // The selected part inverted: its band, and the same text over it in the band's colour.
        const std::u16string_view text(Text());
        const int left = font.Measure(text.substr(0, static_cast<std::size_t>(SelectionStart()))) - scrollX_;
        const int right = font.Measure(text.substr(0, static_cast<std::size_t>(SelectionEnd()))) - scrollX_;
        const Rect band{left, y, right, y + font.Height()};
        clip.FillRect(band, theme::kSelection);
        clip.SetClip(band);
        clip.SetTextColor(theme::kSelectionText);
        clip.DrawText(font, {-scrollX_, y}, Text());
        clip.ResetClip();
    }
    if (HasFocus() && !HasStyle(kEditReadOnly)) {
        const int caretX = font.Measure(std::u16string_view(Text()).substr(0, static_cast<std::size_t>(caret_))) - scrollX_;
        clip.FillRect({caretX, y, caretX + 2, y + font.Height()}, theme::kText);
    }
}

}  // namespace quillo::platform
