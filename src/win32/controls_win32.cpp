/*
 * Puts the forms' control interfaces on top of native Win32 controls by sending them window
 * messages. The controls keep texts, items and positions themselves, so a read asks the control
 * again instead of a copy held here. MakeAdapters picks an adapter by the kind in the layout,
 * while labels are built apart and subclassed to catch the pointer. Writes that may come back as
 * change notifications run inside a FromCode scope, which WritingFromCode reports to the windows.
 */
#include "win32/controls_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

namespace vantrel::win32 {

namespace {

// A depth rather than a flag, so scopes may nest: when an inner one ends, the count drops from 2
// to 1 and the outer write still counts as code. It has no lock.
int fromCode = 0;

// The labels by their handles, for the parent that draws them.
std::map<HWND, Win32Label*>& Labels() {
    // The map does not own the labels: an entry lasts from a label's constructor to its
    // destructor.
    static std::map<HWND, Win32Label*> labels;
    return labels;
}

// SendMessageA returns after the control has handled the message. That lets callers pass pointers
// to locals, and lets a FromCode scope around the call cover the notifications sent meanwhile.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(window, message, wParam, lParam);
}

// An item of a list box or a combo box's list, by the wide messages: the controls keep wide
// characters, and an ANSI item message is translated through a buffer of 512 characters of the
// system's own under Wine, which a longer item (a long path in the recent list) overruns. The
// text is given in the program's code page, as the ANSI messages would give it.
std::string ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index) {
    // An empty item gives 0 and a bad index gives -1; both come back as an empty string.
    const LRESULT length = SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    // The length leaves out the terminating null, which the control writes too, hence one
    // character more.
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got = SendMessageW(control, textMessage, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(wide.data()));
    // The count of characters really copied decides; an error of -1 is clamped to 0 and leaves
    // nothing.
    wide.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, length)));
    // The first call only measures, since one wide character can need more than one byte in the
    // code page. The input length is given explicitly, so the size includes no terminating null.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

}  // namespace

bool WritingFromCode() {
    return fromCode > 0;
}

FromCode::FromCode() {
    ++fromCode;
}

FromCode::~FromCode() {
    --fromCode;
}

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    // For a text of 3 bytes the buffer holds 4, as GetWindowTextA counts the null in its limit but
    // not in its result. The announced length may be larger than the text, so the result trims it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

SIZE TextSize(HWND window, HFONT font, std::string_view text) {
    SIZE size{};
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    // The window's own font goes back before the DC is released, so the DC does not keep the
    // caller's font.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

void SetWindowBytes(HWND window, const std::string& bytes) {
    // The change notification is sent while SetWindowTextA runs, so it arrives before this scope
    // ends.
    FromCode scope;
    SetWindowTextA(window, bytes.c_str());
}

// ---- Controls and windows -----------------------------------------------------------------

bool Win32Window::Visible() const {
    return IsWindowVisible(window_) != FALSE;
}

void Win32Window::Show() {
    ShowWindow(window_, SW_SHOW);
}

void Win32Window::Hide() {
    ShowWindow(window_, SW_HIDE);
}

void CentreOnWorkArea(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    // GetMonitorInfoA fails unless the size is filled in first.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Half of the spare space goes on each side: an 800 wide window in a work area from 0 to 1920
    // starts at 560. A window wider than the area gets a negative share and sticks out on both
    // sides.
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::BringToFront() {
    // Coming to the foreground does not restore a minimised window, so that is done first.
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
}

HWND HandleOf(forms::Window* window) {
    auto* own = dynamic_cast<Win32Window*>(window);
    return own == nullptr ? nullptr : own->Handle();
}

// ---- Text ---------------------------------------------------------------------------------

std::string Win32TextField::Text() const {
    return WindowText(handle_);
}

void Win32TextField::SetText(const std::string& bytes) {
    SetWindowBytes(handle_, bytes);
}

void Win32TextField::MoveCaretToEnd() {
    const int length = GetWindowTextLengthA(handle_);
    // Equal start and end select nothing and just place the caret.
    Send(handle_, EM_SETSEL, static_cast<WPARAM>(length), length);
}

Win32Label::Win32Label(HWND label, HFONT plain, HFONT link)
    : Win32Control(label), plain_(plain), link_(link) {
    // The label is entered under its handle for Of, and its address goes to the subclass procedure
    // as reference data. The object must therefore stay at this address while the control is
    // subclassed.
    Labels()[label] = this;
    SetWindowSubclass(label, Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
}

Win32Label::~Win32Label() {
    // Procedure and id 0 must match those given in the constructor. Once removed, no later message
    // can reach the procedure with a pointer to a destroyed label.
    RemoveWindowSubclass(handle_, Subclass, 0);
    Labels().erase(handle_);
}

Win32Label* Win32Label::Of(HWND label) {
    const auto found = Labels().find(label);
    return found == Labels().end() ? nullptr : found->second;
}

void Win32Label::SetText(const std::string& bytes) {
    SetWindowBytes(handle_, bytes);
    // A label was made as wide as its caption; a longer text set later (the About window's
    // version) widens it, so that it shows whole.
    const SIZE size =
        TextSize(handle_, reinterpret_cast<HFONT>(Send(handle_, WM_GETFONT, 0, 0)), bytes);
    RECT now{};
    GetClientRect(handle_, &now);
    // The client area starts at 0, so right is the width. The label only grows: 60 wide with a
    // text of 90 it becomes 90, and a shorter text later leaves it at 90.
    if (size.cx > now.right) {
        SetWindowPos(handle_, nullptr, 0, 0, size.cx, std::max<LONG>(size.cy, now.bottom),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Label::SetLook(forms::LabelLook look) {
    if (look == look_)
        return;
    look_ = look;
    Send(handle_, WM_SETFONT,
         reinterpret_cast<WPARAM>(look == forms::LabelLook::Link ? link_ : plain_), TRUE);
    // The text colour depends on the look as well as the font, so the whole label is erased and
    // drawn again.
    InvalidateRect(handle_, nullptr, TRUE);
}

// Nothing here deletes the fonts: whoever passes them must keep both alive while the label may use
// them.
void Win32Label::SetFonts(HFONT plain, HFONT link) {
    plain_ = plain;
    link_ = link;
    Send(handle_, WM_SETFONT,
         reinterpret_cast<WPARAM>(look_ == forms::LabelLook::Link ? link_ : plain_), TRUE);
}

LRESULT CALLBACK Win32Label::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
    auto* label = reinterpret_cast<Win32Label*>(data);
    switch (message) {
        case WM_MOUSEMOVE:
            if (label->onMouseMove)
                label->onMouseMove();
            break;
        case WM_SETCURSOR:
            if (label->look_ == forms::LabelLook::Link) {
                SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // the hand
                // The message stops here, because the default handling would replace the hand with
                // the usual pointer.
                return TRUE;
            }
            break;
        case WM_LBUTTONUP: {
            RECT area{};
            GetClientRect(window, &area);
            // The coordinates are signed words: a release one pixel left of the label arrives as
            // 0xFFFF, which the cast turns into -1 and PtInRect rejects. Without the cast it would
            // read as 65535.
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (label->onClick && PtInRect(&area, at))
                label->onClick();
            break;
        }
        default:
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// ---- Buttons ------------------------------------------------------------------------------

bool Win32CheckButton::Checked() const {
    // The third, indeterminate state counts as not checked.
    return Send(handle_, BM_GETCHECK) == BST_CHECKED;
}

void Win32CheckButton::SetChecked(bool checked) {
    FromCode scope;
    Send(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

// ---- Panels -------------------------------------------------------------------------------

void Win32Panel::Show() {
    // HWND_TOP lifts the panel above its sibling controls, while its place and size stay as they
    // are.
    SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // The panel covers the control that had the keyboard (the radio button that opened it): the
    // keyboard goes to the panel's first stop.
    HWND focus = GetFocus();
    // The keyboard moves only if it is in this top-level window but outside the panel; focus in
    // another window, or already inside the panel, is left alone.
    if (focus != nullptr && IsChild(GetAncestor(handle_, GA_ROOT), focus) &&
        !IsChild(handle_, focus)) {
        if (HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE))
            SetFocus(first);
    }
}

void Win32Panel::Hide() {
    // The keyboard leaves with the panel, to the window's first stop.
    HWND focus = GetFocus();
    // The focus was read before hiding, to tell whether the panel held it. The next stop is
    // searched afterwards, when the hidden panel is passed over.
    ShowWindow(handle_, SW_HIDE);
    if (focus != nullptr && IsChild(handle_, focus)) {
        HWND top = GetAncestor(handle_, GA_ROOT);
        if (HWND next = GetNextDlgTabItem(top, nullptr, FALSE))
            SetFocus(next);
    }
}

// ---- The list box -------------------------------------------------------------------------

int Win32ListBox::Count() const {
    return static_cast<int>(Send(handle_, LB_GETCOUNT));
}

std::string Win32ListBox::Item(int index) const {
    return ItemText(handle_, LB_GETTEXTLEN, LB_GETTEXT, index);
}

void Win32ListBox::Insert(int index, const std::string& bytes) {
    // LB_INSERTSTRING puts the item exactly at the index without sorting the list; an index of -1
    // appends it.
    Send(handle_, LB_INSERTSTRING, static_cast<WPARAM>(index),
         reinterpret_cast<LPARAM>(bytes.c_str()));
}

void Win32ListBox::Remove(int index) {
    Send(handle_, LB_DELETESTRING, static_cast<WPARAM>(index));
}

void Win32ListBox::Clear() {
    Send(handle_, LB_RESETCONTENT);
}

int Win32ListBox::SelectedIndex() const {
    const auto index = Send(handle_, LB_GETCURSEL);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void Win32ListBox::ClearSelection() {
    // An index of -1 removes the selection; the message then returns LB_ERR even though it worked.
    Send(handle_, LB_SETCURSEL, static_cast<WPARAM>(-1));
}

// ---- The combo box ------------------------------------------------------------------------

std::string Win32ComboBox::Text() const {
    return WindowText(handle_);
}

void Win32ComboBox::SetText(const std::string& bytes) {
    SetWindowBytes(handle_, bytes);
}

void Win32ComboBox::MoveCaretToEnd() {
    const int length = GetWindowTextLengthA(handle_);
    // Unlike EM_SETSEL, the combo box takes both ends packed into one LPARAM, start in the low
    // word and end in the high word.
    Send(handle_, CB_SETEDITSEL, 0, MAKELPARAM(length, length));
}

std::vector<std::string> Win32ComboBox::Items() const {
    std::vector<std::string> items;
    const auto count = static_cast<int>(Send(handle_, CB_GETCOUNT));
    for (int i = 0; i < count; ++i)
        items.push_back(ItemText(handle_, CB_GETLBTEXTLEN, CB_GETLBTEXT, i));
    return items;
}

void Win32ComboBox::SetItems(const std::vector<std::string>& items) {
    // Emptying the list empties the field too; the field keeps the file it shows.
    const std::string text = Text();
    FromCode scope;
    // One scope spans the emptying, the refilling and the writing back of the text, so the windows
    // can ignore whatever changes are reported in between.
    Send(handle_, CB_RESETCONTENT);
    for (const std::string& item : items)
        Send(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SetWindowTextA(handle_, text.c_str());
}

// ---- Date and spinner ---------------------------------------------------------------------

std::chrono::year_month_day Win32DatePicker::Date() const {
    // Zeroed first: if the control fills in no date, the result has month 0 and day 0, and its
    // ok() is false.
    SYSTEMTIME time{};
    Send(handle_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return std::chrono::year_month_day{std::chrono::year{time.wYear},
                                       std::chrono::month{time.wMonth},
                                       std::chrono::day{time.wDay}};
}

void Win32DatePicker::SetDate(std::chrono::year_month_day date) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    time.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    time.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    FromCode scope;
    // GDT_VALID says that the structure carries a date; its time of day stays at midnight.
    Send(handle_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

int Win32Spinner::Position() const {
    return static_cast<int>(Send(handle_, UDM_GETPOS32));
}

void Win32Spinner::SetPosition(int position) {
    // The control keeps a position outside its range within it.
    FromCode scope;
    // With a range of 1 to 10, a request for 15 sets 10. std::clamp needs Min() not to exceed
    // Max().
    Send(handle_, UDM_SETPOS32, 0, std::clamp(position, Min(), Max()));
}

HWND Win32NumberBox::Arrows() const {
    // The field is tied to its arrows by this window property alone; the result is null while the
    // property is not set.
    return static_cast<HWND>(GetPropA(handle_, kNumberArrows));
}

std::optional<int> Win32NumberBox::Number() const {
    // Read from the text, not from the arrows' position, so a typed number is passed on without
    // being clamped to the range.
    return forms::FieldNumber(WindowText(handle_));
}

void Win32NumberBox::SetNumber(int number) {
    FromCode scope;
    // The arrows write their position into the field; the caret stays after the number, where
    // the person was typing.
    Send(Arrows(), UDM_SETPOS32, 0, std::clamp(number, Min(), Max()));
    // Measured after the arrows have written, because the number of digits may have changed: going
    // from 9 to 10 moves the caret from 1 to 2.
    const int length = GetWindowTextLengthA(handle_);
    Send(handle_, EM_SETSEL, static_cast<WPARAM>(length), length);
}

void Win32NumberBox::SetEnabled(bool enabled) {
    EnableWindow(handle_, enabled ? TRUE : FALSE);
    // The arrows are a window of their own and would still take clicks if only the field were
    // disabled.
    EnableWindow(Arrows(), enabled ? TRUE : FALSE);
}

int Win32NumberBox::Min() const {
    int low = 0, high = 0;
    // The message fills both ends through the pointers, so the unused one is passed too. Without
    // arrows both keep their 0.
    SendMessageA(Arrows(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    return low;
}

int Win32NumberBox::Max() const {
    int low = 0, high = 0;
    SendMessageA(Arrows(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    return high;
}

int Win32Spinner::Min() const {
    int low = 0, high = 0;
    Send(handle_, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return low;
}

int Win32Spinner::Max() const {
    int low = 0, high = 0;
    Send(handle_, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return high;
}

// ---- Adapters -----------------------------------------------------------------------------

namespace {

std::unique_ptr<forms::Control> MakeAdapter(HWND handle, forms::ControlKind kind) {
    using K = forms::ControlKind;
    // Editable and read-only fields share one adapter, as do check boxes and radio buttons. A kind
    // not listed yields nullptr.
    switch (kind) {
        case K::Edit:
        case K::ReadOnlyEdit:
            return std::make_unique<Win32TextField>(handle);
        case K::CheckBox:
        case K::RadioButton:
            return std::make_unique<Win32CheckButton>(handle);
        case K::ListBox:
            return std::make_unique<Win32ListBox>(handle);
        case K::ComboBox:
            return std::make_unique<Win32ComboBox>(handle);
        case K::DatePicker:
            return std::make_unique<Win32DatePicker>(handle);
        case K::Spinner:
            return std::make_unique<Win32Spinner>(handle);
        case K::NumberBox:
            return std::make_unique<Win32NumberBox>(handle);
        case K::Panel:
            return std::make_unique<Win32Panel>(handle);
        default:
            return nullptr;
    }
}

}  // namespace

forms::Adapters MakeAdapters(const forms::WindowLayout& layout,
                             const std::function<HWND(std::string_view name)>& control) {
    return forms::AdaptTable(layout, [&control](const forms::ControlLayout& c) {
        // The handle is looked up before the kind is judged, so control is also asked for names
        // whose kind gets no adapter.
        return MakeAdapter(control(c.name), c.kind);
    });
}

// ---- The status bar -----------------------------------------------------------------------

std::string Win32StatusPanels::PanelText(int panel) const {
    // The low word is the text's length; the high word tells how the panel is drawn and must be
    // cut off.
    const auto length = LOWORD(Send(bar_, SB_GETTEXTLENGTHA, static_cast<WPARAM>(panel)));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    Send(bar_, SB_GETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
    // Drops the extra byte that was there for the terminating null.
    text.resize(length);
    return text;
}

void Win32StatusPanels::SetPanelText(int panel, const std::string& bytes) {
    // The panel's number sits in the low byte of wParam; the drawing style above it stays 0, the
    // standard border.
    Send(bar_, SB_SETTEXTA, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(bytes.c_str()));
}

}  // namespace vantrel::win32
