/*
 * Keeps a list of strings and the index of the selected one, and draws only that entry. Typed
 * characters and the Left and Right keys end in SelectByUser, which notifies the dialog only when
 * the index really changes, while SetSelection and SelectPrefix change it in silence. Insert and
 * Remove shift the index so that it stays on the same entry; it is either -1 or a valid index.
 */
#include "platform/ui/ListBox.h"

#include "platform/Keys.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/TextCase.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

int ListBox::Add(std::u16string_view text) { return Insert(-1, text); }

int ListBox::Insert(int index, std::u16string_view text) {
    if (index < 0 || index >= Count()) {
        items_.emplace_back(text);
        Invalidate(false);
        return Count() - 1;
    }
    items_.insert(items_.begin() + index, std::u16string(text));
    // An entry put at or before the selected one pushes it down: with entry 2 selected, inserting
    // at 2 makes the selection 3, still the same text.
    if (selection_ >= index) ++selection_;
    Invalidate(false);
    return index;
}

bool ListBox::Remove(int index) {
    if (index < 0 || index >= Count()) return false;
    items_.erase(items_.begin() + index);
    // Removing the selected entry leaves nothing selected; no neighbour takes over, and the dialog
    // is not told.
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    Invalidate(false);
    return true;
}

void ListBox::Clear() {
    items_.clear();
    selection_ = -1;
    Invalidate(false);
}

std::u16string ListBox::ControlText(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)] : std::u16string();
}

bool ListBox::SetSelection(int index) {
    if (index < -1 || index >= Count()) return false;
    selection_ = index;
    Invalidate(false);
    return true;
}

template <class Match>
int ListBox::Search(int start, Match match) const {
    const int n = Count();
    if (n == 0) return -1;
    // The entry at `start` is tried last, so it is found when it is the sole match: with 4 entries
    // and start 2 the order is 3, 0, 1, 2.
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(items_[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

int ListBox::FindPrefix(int start, std::u16string_view prefix) const {
    return Search(start, [prefix](const std::u16string& item) { return StartsWithIgnoringCase(item, prefix); });
}

int ListBox::FindExact(int start, std::u16string_view text) const {
    return Search(start, [text](const std::u16string& item) { return EqualsIgnoringCase(item, text); });
}

int ListBox::SelectPrefix(int start, std::u16string_view prefix) {
    const int found = FindPrefix(start, prefix);
    if (found >= 0) SetSelection(found);
    return found;
}

void ListBox::Step(int delta, bool wrap) {
    const int n = Count();
    if (n == 0 || delta == 0) return;
    int next = selection_ < 0 ? (delta > 0 ? 0 : n - 1) : selection_ + delta;
    if (next < 0 || next >= n) {
        // Without wrapping, a step past either end is dropped, not cut short at the last entry.
        if (!wrap) return;
        // The remainder keeps the sign in C++, hence the added n: with 5 entries, -1 stays -1,
        // then becomes 4.
        next = ((next % n) + n) % n;
    }
    SelectByUser(next);
}

void ListBox::SelectByUser(int index) {
    // A negative index is dropped here, so OnChar can pass on its search result unchecked.
    if (index < 0 || index >= Count() || index == selection_) return;
    selection_ = index;
    Invalidate(false);
    Notify(kNotifySelectionChanged);
}

void ListBox::OnChar(char16_t ch) {
    if (ch < u' ' || ch == 0x7F) return;
    WindowSystem* system = System();
    const TypeAhead::Search search = typeAhead_.Type(ch, system ? system->GetDevice().NowMs() : 0);
    SelectByUser(FindTyped(search, selection_, Count(), [this](int i) {
        return std::u16string_view(items_[static_cast<std::size_t>(i)]);
    }));
}

bool ListBox::WantsKey(int key) const { return key == kKeyLeft || key == kKeyRight; }

void ListBox::OnKey(int key) {
    // With no up-down beside the list the cast gives null, and the keys stop at the ends.
    const auto* upDown = dynamic_cast<const UpDown*>(Spinner());
    const bool wrap = upDown && upDown->Wraps();
    if (key == kKeyLeft) Step(-1, wrap);
    if (key == kKeyRight) Step(1, wrap);
}

void ListBox::Describe(ControlModel& model) const {
    Control::Describe(model);
    model.text = SelectedText();
    model.selection = selection_;
    model.items = items_;
}

void ListBox::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    DrawFrame(canvas, client, theme::kWindow);
    const bool focused = HasFocus();
    const Rect inner{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
    // With the focus the shown entry is selected, so it is drawn inverted.
    if (focused && selection_ >= 0) canvas.FillRect(inner, theme::kSelection);
    Canvas clip = canvas.Child(inner);
    const Color color = !IsEnabled() ? theme::kGrayText : focused && selection_ >= 0 ? theme::kSelectionText : theme::kText;
    const Font& font = GetFont();
    clip.SetBackgroundMode(BackgroundMode::kTransparent);
    clip.SetTextColor(color);
    clip.DrawText(font, {3, (inner.Height() - font.Height()) / 2}, SelectedText());
}

}  // namespace quillo::platform
