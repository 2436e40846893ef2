/*
 * Feeds two list views that hold no text of their own: each time a cell must be drawn, the control
 * sends LVN_GETDISPINFOA and Notify copies the text out of the rows kept on the program's side.
 * The report list owns its rows as strings and changes them itself, while the alarm list only
 * reads rows through a pointer it was given. The control knows no more than a row count, so a
 * change in the number of rows has to reach it through Refresh or Recount, and a change within a
 * row needs just a redraw of that row. Selection lives in the control, by index.
 */
#include "win32/controls_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

#include "core/lists.h"

namespace vantrel::win32 {

namespace {

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(window, message, wParam, lParam);
}

// Copies as much of the text as the room holds with its NUL, never half a character of the
// code page: the list view asks for a cell's text into a buffer of its own size and shows what
// it gets.
void CopyCut(char* to, int room, std::string_view text) {
    // Without room for even the NUL nothing is written; a room of 0 would also make room - 1 a
    // huge unsigned length.
    if (room <= 0)
        return;
    std::size_t cut = std::min(text.size(), static_cast<std::size_t>(room - 1));
    if (cut < text.size()) {
        if (GetACP() == CP_UTF8) {
            // Continuation bytes have the form 10xxxxxx, so the cut moves back to the start of the
            // character it would split. With room 4 and the bytes 61 62 C3 A9 64, cut starts at 3,
            // finds A9, steps to 2 and keeps "ab".
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;
        } else {
            // In a double-byte code page a trail byte can look like a lead byte, so characters can
            // only be told apart by walking from the start.
            std::size_t whole = 0;
            while (whole < cut) {
                const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[whole])) ? 2 : 1;
                if (whole + step > cut)
                    break;
                whole += step;
            }
            cut = whole;
        }
    }
    // string_view::copy adds no NUL; cut is at most room - 1, so the terminator still fits.
    text.copy(to, cut);
    to[cut] = '\0';
}

}  // namespace

// ---- The report list ----------------------------------------------------------------------

Win32ReportList::Win32ReportList(HWND list, int columns) : Win32Control(list), columns_(columns) {}

int Win32ReportList::RowCount() const {
    return static_cast<int>(rows_.size());
}

std::string Win32ReportList::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= columns_)
        return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void Win32ReportList::AppendRow(const std::vector<std::string>& cells) {
    std::vector<std::string> row(cells);
    // Short rows are padded with empty cells and long ones cut: Cell and SetCell check a column
    // against columns_ alone, not against the row's own length.
    row.resize(static_cast<std::size_t>(columns_));
    rows_.push_back(std::move(row));
    Refresh();
}

void Win32ReportList::SetCell(int row, int column, const std::string& bytes) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= columns_)
        return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = bytes;
    Send(handle_, LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
}

void Win32ReportList::RemoveRow(int row) {
    if (row < 0 || row >= RowCount())
        return;
    // A virtual list keeps its marks by index: the rows below move up, and so do their marks.
    const int selected = SelectedRow();
    rows_.erase(rows_.begin() + row);
    ClearSelection();
    Refresh();
    // With five rows and row 4 selected, removing row 1 puts the mark on row 3. The selection was
    // read before the erase, since SelectedRow would reject index 4 once four rows remain. If the
    // removed row was the selected one, nothing stays selected.
    if (selected > row) {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = state.stateMask;
        Send(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(selected - 1),
             reinterpret_cast<LPARAM>(&state));
    }
}

void Win32ReportList::Clear() {
    rows_.clear();
    ClearSelection();
    Refresh();
}

int Win32ReportList::SelectedRow() const {
    const auto row =
        static_cast<int>(Send(handle_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return row < RowCount() ? row : -1;
}

void Win32ReportList::ClearSelection() {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Index -1 applies the state to every item.
    Send(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    Send(handle_, LVM_SETSELECTIONMARK, 0, -1);
}

void Win32ReportList::Refresh() {
    // The flags keep the scroll position and stop the control's own repaint, so the InvalidateRect
    // after it is what makes changed rows show.
    Send(handle_, LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    InvalidateRect(handle_, nullptr, TRUE);
}

bool Win32ReportList::Notify(const NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != handle_)
        return false;
    switch (header->code) {
        case LVN_GETDISPINFOA: {
            // The answer goes into the buffer that the notification itself points to, hence the
            // cast away from const.
            auto* info = reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(header));
            LVITEMA& item = info->item;
            if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0)
                CopyCut(item.pszText, item.cchTextMax, Cell(item.iItem, item.iSubItem));
            result = 0;
            return true;
        }
        case LVN_ENDLABELEDITA: {
            // The new text is only handed to onEdited; rows_ stays as it was unless SetCell is
            // called.
            const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(header);
            const LVITEMA& item = info->item;
            // No text: the edit was cancelled.
            if (item.pszText != nullptr && onEdited)
                onEdited(item.iItem, item.pszText);
            result = FALSE;  // the view keeps no text of its own
            return true;
        }
        default:
            return false;
    }
}

// ---- The alarm list ----------------------------------------------------------------------

namespace {

void MarkRow(HWND list, int row, bool marked) {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = marked ? state.stateMask : 0;
    Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

}  // namespace

// The rows are not copied: they must outlive their use here, as later paints read them through
// this pointer.
void Win32AlarmList::SetRows(const AlarmRows* rows) {
    rows_ = rows;
    Recount();
}

int Win32AlarmList::SelectedRow() const {
    const auto row =
        static_cast<int>(Send(handle_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return row >= 0 && static_cast<std::size_t>(row) < Count() ? row : -1;
}

// A row out of range, such as -1, just leaves nothing selected.
void Win32AlarmList::SelectRow(int row) {
    ClearSelection();
    if (row < 0 || static_cast<std::size_t>(row) >= Count())
        return;
    MarkRow(handle_, row, true);
    Send(handle_, LVM_SETSELECTIONMARK, 0, row);
    Send(handle_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void Win32AlarmList::ClearSelection() {
    MarkRow(handle_, -1, false);
    Send(handle_, LVM_SETSELECTIONMARK, 0, -1);
}

void Win32AlarmList::Recount() {
    // The marks by index would fall on other rows now.
    ClearSelection();
    Send(handle_, LVM_SETITEMCOUNT, Count(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    InvalidateRect(handle_, nullptr, TRUE);
}

void Win32AlarmList::RowChanged(std::size_t index) {
    Send(handle_, LVM_REDRAWITEMS, index, static_cast<LPARAM>(index));
}

bool Win32AlarmList::Notify(const NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != handle_ || header->code != LVN_GETDISPINFOA)
        return false;
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(header));
    LVITEMA& item = info->item;
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        // Checked before RowAt is called, so a request for a row that is no longer there gets
        // empty text.
        const bool there = item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < Count();
        CopyCut(item.pszText, item.cchTextMax,
                there ? AlarmCell(rows_->RowAt(static_cast<std::size_t>(item.iItem)), item.iSubItem)
                      : std::string());
    }
    result = 0;
    return true;
}

}  // namespace vantrel::win32
