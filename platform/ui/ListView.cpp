/*
 * Holds the rows and columns of a report list, draws them, and turns keys, typed characters and
 * taps into a selected row. Selection and keyboard focus are bits in each row's state, not stored
 * indexes, so they travel with a row when others are inserted or deleted. User input goes through
 * SelectByUser, which sets the bits with SetRowState, scrolls if asked and notifies the dialog of
 * a change; calling SetRowState directly notifies nobody. Painting, hit testing and scrolling
 * share topRow_, Inner() and RowHeight(), which must agree for a tap to hit the row drawn there.
 */
#include "platform/ui/ListView.h"

#include <algorithm>

#include "platform/Keys.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/WindowSystem.h"

namespace quillo::platform {

namespace {
constexpr int kScrollBarWidth = 5;
constexpr int kCellPadding = 4;
// Two taps on a row this close in time make a double tap.
constexpr std::uint64_t kDoubleTapMs = 400;
}  // namespace

int ListView::InsertColumn(int index, std::u16string_view text, int width) {
    Column column{std::u16string(text), std::max(0, width)};
    if (index < 0 || index >= ColumnCount()) {
        columns_.push_back(std::move(column));
        index = ColumnCount() - 1;
    } else {
        columns_.insert(columns_.begin() + index, std::move(column));
        // Cells to the right of the new column move along with their columns. A row too short to
        // reach the index needs no filler, since a missing cell reads as empty text without an
        // image.
        for (Row& row : rows_) {
            if (static_cast<int>(row.cells.size()) > index) row.cells.insert(row.cells.begin() + index, Cell{});
        }
    }
    Invalidate(false);
    return index;
}

int ListView::ColumnWidth(int column) const {
    return column >= 0 && column < ColumnCount() ? columns_[static_cast<std::size_t>(column)].width : 0;
}

void ListView::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount()) return;
    columns_[static_cast<std::size_t>(column)].width = std::max(0, width);
    Invalidate(false);
}

int ListView::InsertRow(int row, std::u16string_view text, int image) {
    Row r;
    r.cells.push_back(Cell{std::u16string(text), image});
    if (row < 0 || row >= RowCount()) {
        rows_.push_back(std::move(r));
        row = RowCount() - 1;
    } else {
        rows_.insert(rows_.begin() + row, std::move(r));
    }
    Invalidate(false);
    return row;
}

bool ListView::SetCellText(int row, int column, std::u16string_view text) {
    if (row < 0 || row >= RowCount() || column < 0) return false;
    auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    // Rows grow only when a cell is written. The column is not checked against ColumnCount(), so a
    // cell may be filled before its column is inserted; cells skipped on the way stay empty with
    // image -1.
    if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)].text = std::u16string(text);
    Invalidate(false);
    return true;
}

bool ListView::SetCellImage(int row, int column, int image) {
    if (row < 0 || row >= RowCount() || column < 0) return false;
    auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)].image = image;
    Invalidate(false);
    return true;
}

std::u16string ListView::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0) return {};
    const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)].text : std::u16string();
}

int ListView::CellImage(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0) return -1;
    const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)].image : -1;
}

bool ListView::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) return false;
    rows_.erase(rows_.begin() + row);
    // Keeps the last page full after the list shrinks: with 10 rows, 4 visible and topRow_ 6,
    // deleting one row leaves a highest top row of 5, so topRow_ becomes 5.
    topRow_ = std::clamp(topRow_, 0, std::max(0, RowCount() - VisibleRows()));
    Invalidate(false);
    return true;
}

void ListView::Clear() {
    rows_.clear();
    topRow_ = 0;
    Invalidate(false);
}

int ListView::Selection() const {
    for (int i = 0; i < RowCount(); ++i) {
        if (rows_[static_cast<std::size_t>(i)].state & kStateSelected) return i;
    }
    return -1;
}

int ListView::FocusedRow() const {
    for (int i = 0; i < RowCount(); ++i) {
        if (rows_[static_cast<std::size_t>(i)].state & kStateFocused) return i;
    }
    return -1;
}

std::uint32_t ListView::RowState(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].state : 0;
}

// Only bits in `mask` change on the addressed row. The other rows lose a selected or focused bit
// only when it is being set: state 3 with mask 3 on row 2 clears both bits elsewhere, while state
// 0 with mask 3 clears row 2 and leaves the rest alone. The dialog is not notified.
bool ListView::SetRowState(int row, std::uint32_t state, std::uint32_t mask) {
    if (row < -1 || row >= RowCount()) return false;
    for (int i = 0; i < RowCount(); ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        if (row == -1 || i == row) {
            r.state = (r.state & ~mask) | (state & mask);
        } else {
            // One row at a time holds the selection and the keyboard focus.
            r.state &= ~(mask & state & (kStateSelected | kStateFocused));
        }
    }
    Invalidate(false);
    return true;
}

Rect ListView::Inner() const {
    const Rect client = ClientRect();
    // The strip for the scroll thumb is set aside even when all rows fit, so the row width does
    // not jump as rows come and go.
    return {client.left + 2, client.top + 2, client.right - 2 - kScrollBarWidth, client.bottom - 2};
}

int ListView::RowHeight() const {
    const int imageHeight = images_ ? images_->Height() : 0;
    // The taller of text and icon decides, plus 8 pixels of spacing: a 16-pixel font with 20-pixel
    // icons gives rows of 28. Changing the image list can therefore change how many rows fit.
    return std::max(GetFont().Height(), imageHeight) + 8;
}

// Counts whole rows only: 100 pixels with rows of 28 give 3. The result is at least 1 even for a
// tiny list, so the scrolling and paging sums keep a usable page size.
int ListView::VisibleRows() const { return std::max(1, Inner().Height() / std::max(1, RowHeight())); }

int ListView::RowAt(int y) const {
    const Rect inner = Inner();
    if (y < inner.top || y >= inner.bottom) return -1;
    // With inner.top 2, rows of 28 and topRow_ 5, y = 60 gives 5 + 58 / 28 = 7. The blank space
    // below the last row gives -1.
    const int row = topRow_ + (y - inner.top) / RowHeight();
    return row < RowCount() ? row : -1;
}

bool ListView::ScrollIntoView(int row) {
    if (row < 0 || row >= RowCount()) return false;
    const int visible = VisibleRows();
    // Scrolls by the least that shows the row, and not at all if it is in view: with 4 visible
    // rows and topRow_ 0, row 9 makes topRow_ 6, showing rows 6 to 9.
    if (row < topRow_) topRow_ = row;
    if (row >= topRow_ + visible) topRow_ = row - visible + 1;
    Invalidate(false);
    return true;
}

void ListView::SetImageList(const ImageList* images) {
    images_ = images;
    Invalidate(false);
}

bool ListView::WantsKey(int key) const {
    return key == kKeyUp || key == kKeyDown || key == kKeyHome || key == kKeyEnd || key == kKeyPageUp ||
           key == kKeyPageDown;
}

void ListView::SelectByUser(int row, bool scroll) {
    if (row < 0 || row >= RowCount()) return;
    // Must be read before SetRowState moves the selection, or no change would ever be seen. The
    // notification comes last, so the dialog finds the new selection and scroll position in place.
    const bool changed = Selection() != row;
    SetRowState(row, kStateSelected | kStateFocused, kStateSelected | kStateFocused);
    if (scroll) ScrollIntoView(row);
    if (changed) Notify(kNotifyItemChanged);
}

void ListView::OnKey(int key) {
    const int n = RowCount();
    if (n == 0) return;
    // The focused row stands in when nothing is selected, so the keys go on from where the user
    // was. With neither, Up and Down both pick row 0.
    const int current = Selection() >= 0 ? Selection() : FocusedRow();
    switch (key) {
        case kKeyUp: SelectByUser(current < 0 ? 0 : std::max(0, current - 1)); break;
        case kKeyDown: SelectByUser(current < 0 ? 0 : std::min(n - 1, current + 1)); break;
        case kKeyHome: SelectByUser(0); break;
        case kKeyEnd: SelectByUser(n - 1); break;
        case kKeyPageUp:
        case kKeyPageDown: {
            // A page keeps one row of the page before in view, as desktop lists do.
            const int page = std::max(1, VisibleRows() - 1);
            // With 4 visible rows a page is 3: Page Down from row 5 goes to row 8, and near the
            // end the clamp stops at the last row.
            const int from = current < 0 ? 0 : current;
            SelectByUser(std::clamp(key == kKeyPageDown ? from + page : from - page, 0, n - 1));
            break;
        }
        default: break;
    }
}

void ListView::OnTap(int, int y) {
    const int row = RowAt(y);
    if (row < 0) return;
    WindowSystem* system = System();
    const std::uint64_t now = system ? system->GetDevice().NowMs() : 0;
    // The row must still be selected as well, so a selection moved between the taps makes the
    // second one a plain tap.
    const bool doubleTap = row == lastTapRow_ && Selection() == row && now - lastTapMs_ <= kDoubleTapMs;
    lastTapMs_ = now;
    // Forgetting the row after a double tap keeps a third quick tap from activating it again: taps
    // at 1000, 1300 and 1500 ms activate once, at 1300.
    lastTapRow_ = doubleTap ? -1 : row;
    // A tapped row is on the screen already; scrolling it would move another row under the
    // pointer, where a second click of a double click then lands.
    SelectByUser(row, false);
    if (doubleTap) Notify(kNotifyItemActivated);
}

// The row must be a valid index; it is not checked. The view points into the row's own cell text,
// so it must not be kept across a change to the rows.
std::u16string_view ListView::ShownText(int row) const {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    std::size_t shown = 0;
    while (static_cast<int>(shown) < ColumnCount() && ColumnWidth(static_cast<int>(shown)) == 0) ++shown;
    // With no columns, or with every column hidden, column 0 serves as the text to search.
    if (static_cast<int>(shown) == ColumnCount()) shown = 0;
    return shown < r.cells.size() ? std::u16string_view(r.cells[shown].text) : std::u16string_view();
}

void ListView::OnChar(char16_t ch) {
    if (ch < u' ' || ch == 0x7F) return;
    WindowSystem* system = System();
    const TypeAhead::Search search = typeAhead_.Type(ch, system ? system->GetDevice().NowMs() : 0);
    // The search for typed text starts from the same row the movement keys would start from.
    const int current = Selection() >= 0 ? Selection() : FocusedRow();
    const int found = FindTyped(search, current, RowCount(), [this](int i) { return ShownText(i); });
    if (found >= 0) SelectByUser(found);
}

void ListView::Describe(ControlModel& model) const {
    Control::Describe(model);
    model.selection = Selection();
    for (int r = 0; r < RowCount(); ++r) {
        std::u16string joined;
        // Hidden columns are included in the joined text, so the tab positions match the column
        // indexes. A list without columns still gives cell 0 of each row.
        for (int c = 0; c < std::max(ColumnCount(), 1); ++c) {
            if (c > 0) joined += u'\t';
            joined += CellText(r, c);
        }
        model.items.push_back(std::move(joined));
    }
    // The value is the text a user sees in the selected row: its first visible column.
    if (model.selection >= 0) {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (ColumnWidth(c) > 0) {
                model.value = CellText(model.selection, c);
                model.valueIcon = CellImage(model.selection, c);
                break;
            }
        }
        if (ColumnCount() == 0) {
            model.value = CellText(model.selection, 0);
            model.valueIcon = CellImage(model.selection, 0);
        }
    }
}

void ListView::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    DrawFrame(canvas, client, theme::kWindow);
    const Rect inner = Inner();
    Canvas clip = canvas.Child(inner);
    const Font& font = GetFont();
    const int rowHeight = RowHeight();
    const int visible = VisibleRows();
    clip.SetBackgroundMode(BackgroundMode::kTransparent);
    // Runs one row past the whole ones, so that a partly visible row fills the bottom edge; RowAt
    // accepts taps on that row too.
    for (int i = 0; i <= visible && topRow_ + i < RowCount(); ++i) {
        const int rowIndex = topRow_ + i;
        const Row& row = rows_[static_cast<std::size_t>(rowIndex)];
        const Rect rowRect{0, i * rowHeight, inner.Width(), (i + 1) * rowHeight};
        const bool selected = (row.state & kStateSelected) != 0;
        if (selected) clip.FillRect(rowRect, IsEnabled() ? theme::kSelection : theme::kGrayText);
        // The frame marks a focused row only where no selection bar shows it already, and only
        // while the list has the focus.
        if ((row.state & kStateFocused) && !selected && HasFocus()) clip.FrameRect(rowRect, theme::kBorder, 1);
        const Color color = !IsEnabled() ? (selected ? theme::kWindow : theme::kGrayText)
                                         : selected ? theme::kSelectionText : theme::kText;
        clip.SetTextColor(color);
        int x = 0;
        const int columns = std::max(ColumnCount(), 1);
        for (int c = 0; c < columns; ++c) {
            // Without columns, cell 0 gets the whole width, as a plain list.
            const int width = ColumnCount() == 0 ? inner.Width() : ColumnWidth(c);
            if (width <= 0) continue;
            // The last column shown runs to the right edge.
            const bool lastShown = [&] {
                for (int k = c + 1; k < ColumnCount(); ++k) {
                    if (ColumnWidth(k) > 0) return false;
                }
                return true;
            }();
            // Widths of 60, 0 and 40 in an inner width of 200 put the first column at 0 to 60 and
            // the third at 60 to 200; trailing hidden columns do not stop a column from being the
            // last shown.
            const int right = lastShown ? inner.Width() : x + width;
            Canvas cell = clip.Child({x, rowRect.top, right, rowRect.bottom});
            cell.SetTextColor(color);
            cell.SetBackgroundMode(BackgroundMode::kTransparent);
            int textX = kCellPadding;
            const int image = c < static_cast<int>(row.cells.size()) ? row.cells[static_cast<std::size_t>(c)].image : -1;
            if (images_ && image >= 0) {
                images_->Draw(cell, image, {kCellPadding, (rowHeight - images_->Height()) / 2});
                // A 16-pixel icon moves the text from 4 to 24, which leaves the same padding on
                // both sides of the icon. A cell without an image keeps its text at 4.
                textX += images_->Width() + kCellPadding;
            }
            const std::u16string text = c < static_cast<int>(row.cells.size()) ? row.cells[static_cast<std::size_t>(c)].text : u"";
            cell.DrawText(font, {textX, (rowHeight - font.Height()) / 2}, text);
            x += width;
        }
    }
    const int count = RowCount();
    // The thumb is drawn only when some rows do not fit, in the strip that Inner() leaves free at
    // the right.
    if (count > visible) {
        DrawScrollThumb(canvas, {inner.right + 1, inner.top, client.right - 2, inner.bottom}, topRow_, visible, count);
    }
}

}  // namespace quillo::platform
