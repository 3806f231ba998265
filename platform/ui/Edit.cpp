#include "platform/ui/Edit.h"

#include <algorithm>
#include <climits>

#include "platform/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UpDown.h"

namespace quillo::platform {

namespace {
constexpr int kInset = 5;
constexpr int kScrollBarWidth = 5;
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

void Edit::SetCaret(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(Text().size()));
    EnsureCaretVisible();
    Invalidate(false);
}

bool Edit::WantsKey(int key) const {
    if (IsMultiLine()) {
        if (key == kKeyUp) return topLine_ > 0;
        if (key == kKeyDown) return topLine_ + VisibleLines() < LineCount();
        return false;
    }
    if (Spinner() && (key == kKeyLeft || key == kKeyRight)) return true;
    if (HasStyle(kEditReadOnly)) return false;
    switch (key) {
        case kKeyLeft:
        case kKeyRight:
        case kKeyHome:
        case kKeyEnd:
        case kKeyBackspace:
        case kKeyDelete: return true;
        default: return false;
    }
}

std::optional<std::intptr_t> Edit::OnMessage(const Message& message) {
    if (message.id == kMsgSetText || message.id == kMsgCreate) {
        // New text from the program: the caret goes to its end and a long text shows from the top.
        caret_ = static_cast<int>(Text().size());
        topLine_ = 0;
        scrollX_ = 0;
        EnsureCaretVisible();
        return 0;
    }
    if (message.id == kMsgSize) {
        EnsureCaretVisible();
        return std::nullopt;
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
    EnsureCaretVisible();
    Invalidate(false);
    Notify(kNotifyEditChanged);
}

void Edit::DeleteBefore() {
    if (IsReadOnly() || caret_ == 0) return;
    std::u16string text = Text();
    text.erase(static_cast<std::size_t>(caret_ - 1), 1);
    Replace(std::move(text), caret_ - 1);
}

void Edit::DeleteAt() {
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
    if (auto* upDown = dynamic_cast<UpDown*>(Spinner()); upDown && (key == kKeyLeft || key == kKeyRight)) {
        upDown->Step(key == kKeyRight ? 1 : -1);
        return;
    }
    switch (key) {
        case kKeyLeft: SetCaret(caret_ - 1); break;
        case kKeyRight: SetCaret(caret_ + 1); break;
        case kKeyHome: SetCaret(0); break;
        case kKeyEnd: SetCaret(static_cast<int>(Text().size())); break;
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
    std::u16string text = Text();
    text.insert(text.begin() + caret_, ch);
    Replace(std::move(text), caret_ + 1);
}

void Edit::OnTap(int x, int) {
    if (IsMultiLine()) return;
    // The caret goes to the character boundary nearest the tap.
    const Font& font = GetFont();
    const int target = x - Inner().left + scrollX_;
    int best = 0;
    int pixel = 0;
    for (int i = 0; i < static_cast<int>(Text().size()); ++i) {
        const int advance = font.Advance(Text()[static_cast<std::size_t>(i)]);
        if (pixel + advance / 2 < target) best = i + 1;
        pixel += advance;
    }
    SetCaret(best);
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
    if (HasFocus() && !HasStyle(kEditReadOnly)) {
        const int caretX = font.Measure(std::u16string_view(Text()).substr(0, static_cast<std::size_t>(caret_))) - scrollX_;
        clip.FillRect({caretX, y, caretX + 2, y + font.Height()}, theme::kText);
    }
}

}  // namespace quillo::platform
