#include "win32/form_window.h"

#include <cstdlib>
#include <string>

#include "win32/controls_win32.h"

namespace vantrel::win32 {

namespace {

constexpr const char* kFormClass = "VantrelForm";

HINSTANCE Instance() {
    return GetModuleHandleA(nullptr);
}

DWORD FrameStyle(forms::WindowFrame frame) {
    return frame == forms::WindowFrame::Single
               ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN
               : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

// The window that a closed box gave the keyboard back to, and when: the window manager's offers
// of the keyboard to other windows of the program are declined for a moment after (see
// ReturnKeyboardTo).
HWND keyboardOwner = nullptr;
DWORD keyboardReturned = 0;
// Long enough for a window manager to answer the box's going away on a busy machine; short
// enough that a person who goes to another window at once is refused at most once.
constexpr DWORD kBoxAftermathMs = 1000;

bool MouseButtonDown() {
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
        if ((GetAsyncKeyState(button) & 0x8000) != 0)
            return true;
    }
    return false;
}

// Whether a WM_MOUSEACTIVATE is the window manager's offer of the keyboard that Wine passes on
// as a click on the caption or the menu bar with no button down, in the moment after a box of
// another window closed.
bool OfferAfterBox(HWND window, LPARAM where) {
    const auto hit = static_cast<short>(LOWORD(where));
    return keyboardOwner != nullptr && keyboardOwner != window &&
           GetTickCount() - keyboardReturned < kBoxAftermathMs &&
           (hit == HTCAPTION || hit == HTMENU) && HIWORD(where) == WM_LBUTTONDOWN &&
           IsWindowVisible(keyboardOwner) && IsWindowEnabled(keyboardOwner) && !MouseButtonDown();
}

// A control's rectangle in the window, in the table's units: its place plus its holders'.
RECT PlaceInWindow(const forms::WindowLayout& layout, const forms::ControlLayout& c) {
    RECT place{c.left, c.top, c.left + c.width, c.top + c.height};
    for (const forms::ControlLayout* holder = forms::FindControl(layout, c.parent);
         holder != nullptr; holder = forms::FindControl(layout, holder->parent)) {
        OffsetRect(&place, holder->left, holder->top);
    }
    return place;
}

POINT CentreOf(const RECT& r) {
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

DWORD FrameExStyle(const forms::WindowLayout& layout) {
    DWORD style = WS_EX_CONTROLPARENT;
    if (layout.frame == forms::WindowFrame::Tool)
        style |= WS_EX_TOOLWINDOW;
    if (layout.stayOnTop)
        style |= WS_EX_TOPMOST;
    return style;
}

}  // namespace

int RadioNeighbour(const forms::WindowLayout& layout, std::size_t from, UINT key) {
    const bool vertical = key == VK_UP || key == VK_DOWN;
    const bool forward = key == VK_DOWN || key == VK_RIGHT;
    if ((!vertical && key != VK_LEFT && key != VK_RIGHT) || from >= layout.controls.size())
        return -1;
    const forms::ControlLayout& start = layout.controls[from];
    if (start.kind != forms::ControlKind::RadioButton)
        return -1;
    const RECT here = PlaceInWindow(layout, start);
    const POINT hereCentre = CentreOf(here);
    int best = -1;
    long long bestScore = 0;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const forms::ControlLayout& c = layout.controls[i];
        if (i == from || c.kind != forms::ControlKind::RadioButton || c.group != start.group)
            continue;
        const RECT there = PlaceInWindow(layout, c);
        const POINT centre = CentreOf(there);
        const long along = vertical ? centre.y - hereCentre.y : centre.x - hereCentre.x;
        const long across = vertical ? centre.x - hereCentre.x : centre.y - hereCentre.y;
        if (forward ? along <= 0 : along >= 0)
            continue;
        // A button on the same column (or row) is nearer than any on a slant; buttons that only
        // touch at an edge are on a slant.
        const bool inLine = vertical ? there.left < here.right - 1 && here.left < there.right - 1
                                     : there.top < here.bottom - 1 && here.top < there.bottom - 1;
        const long long score = inLine ? std::labs(along) * 65536LL + std::labs(across)
                                       : (1LL << 40) + static_cast<long long>(along) * along +
                                             static_cast<long long>(across) * across;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void ReturnKeyboardTo(HWND window) {
    if (window == nullptr || IsWindowVisible(window) == FALSE)
        return;
    keyboardOwner = window;
    keyboardReturned = GetTickCount();
    SetForegroundWindow(window);
}

void RegisterClasses(HINSTANCE instance) {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterPanelClass(instance);

    WNDCLASSEXA form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormWindow::Procedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.hIcon = LoadIconA(instance, "MAINICON");
    form.hIconSm = static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    form.lpszClassName = kFormClass;
    RegisterClassExA(&form);
}

FormWindow::~FormWindow() {
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    for (HICON icon : icons_) {
        if (icon != nullptr)
            DestroyIcon(icon);
    }
}

void FormWindow::Create(const forms::WindowLayout& layout, HWND owner, HMENU menu) {
    RegisterClasses(Instance());
    layout_ = &layout;
    const std::string caption(layout.caption);
    window_ =
        CreateWindowExA(FrameExStyle(layout), kFormClass, caption.c_str(), FrameStyle(layout.frame),
                        CW_USEDEFAULT, CW_USEDEFAULT, Scale(layout.clientWidth, SystemDpi()),
                        Scale(layout.clientHeight, SystemDpi()), owner, menu, Instance(), this);
    // The window's DPI is its monitor's, known once it is there.
    dpi_ = WindowDpi(window_);
    FitClientArea();
    SetIcons();
    controls_ = BuildControls(window_, layout, dpi_);
    Centre();
}

void FormWindow::FitControls(UINT before) {
    win32::FitControls(*layout_, controls_, dpi_, before);
}

void FormWindow::FitClientArea() {
    // The frame and the menu bar are what the window is larger than its client area; measured,
    // since a menu bar that wraps at one width does not at another.
    const int width = Scale(layout_->clientWidth, dpi_);
    const int height = Scale(layout_->clientHeight, dpi_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT outer{};
        RECT inner{};
        GetWindowRect(window_, &outer);
        GetClientRect(window_, &inner);
        if (inner.right == width && inner.bottom == height)
            return;
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left - inner.right + width,
                     outer.bottom - outer.top - inner.bottom + height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FormWindow::SetIcons() {
    const int sizes[2] = {MetricAt(SM_CXSMICON, dpi_), MetricAt(SM_CXICON, dpi_)};
    const WPARAM kinds[2] = {ICON_SMALL, ICON_BIG};
    for (int i = 0; i < 2; ++i) {
        auto icon = static_cast<HICON>(
            LoadImageA(Instance(), "MAINICON", IMAGE_ICON, sizes[i], sizes[i], LR_DEFAULTCOLOR));
        if (icon == nullptr)
            continue;
        SendMessageA(window_, WM_SETICON, kinds[i], reinterpret_cast<LPARAM>(icon));
        if (icons_[i] != nullptr)
            DestroyIcon(icons_[i]);
        icons_[i] = icon;
    }
}

forms::ControlKind FormWindow::KindOf(std::string_view name) const {
    return forms::FindControl(*layout_, name)->kind;
}

HWND FormWindow::Control(std::string_view name) const {
    for (std::size_t i = 0; i < layout_->controls.size() && i < controls_.size(); ++i) {
        if (layout_->controls[i].name == name)
            return controls_[i];
    }
    return nullptr;
}

int FormWindow::IdOf(const forms::WindowLayout& layout, std::string_view name) {
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].name == name)
            return kFirstControlId + static_cast<int>(i);
    }
    return 0;
}

void FormWindow::Centre() {
    CentreOnWorkArea(window_);
}

void FormWindow::ChooseRadio(int id) {
    const std::size_t index = static_cast<std::size_t>(id - kFirstControlId);
    if (index >= layout_->controls.size())
        return;
    const std::string_view group = layout_->controls[index].group;
    for (std::size_t i = 0; i < layout_->controls.size(); ++i) {
        const forms::ControlLayout& c = layout_->controls[i];
        if (c.kind == forms::ControlKind::RadioButton && c.group == group)
            SendMessageA(controls_[i], BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool FormWindow::Notify(const NMHDR*, LRESULT&) {
    return false;
}

bool FormWindow::Message(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

void FormWindow::Close() {
    ShowWindow(window_, SW_HIDE);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* self = static_cast<FormWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Message(message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == 0 && lParam == 0) {
                Escape();
                return 0;
            }
            // A change written from code is no change of the user's.
            if (WritingFromCode() && lParam != 0 &&
                (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == CBN_EDITCHANGE))
                return 0;
            Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_NOTIFY:
            if (Notify(reinterpret_cast<const NMHDR*>(lParam), result))
                return result;
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels, check boxes and radio buttons on the face colour of the window; a
            // read-only field keeps the field's own colours.
            HWND control = reinterpret_cast<HWND>(lParam);
            char cls[16] = {};
            GetClassNameA(control, cls, sizeof cls);
            if (lstrcmpiA(cls, WC_EDITA) == 0)
                break;
            HDC dc = reinterpret_cast<HDC>(wParam);
            const Win32Label* label = Win32Label::Of(control);
            SetTextColor(dc, label != nullptr && label->Look() == forms::LabelLook::Link
                                 ? RGB(0, 0, 255)
                                 : GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_MOUSEACTIVATE:
            // As a box goes away, a window manager under X may hand the keyboard to another
            // window of the program (openbox to the main window, since it passes over tool
            // windows); it stays with the window the box was asked from.
            if (OfferAfterBox(window_, lParam))
                return MA_NOACTIVATE;
            break;
        case WM_ACTIVATE:
            // The keyboard goes back where it was, or to the first stop of the tab order.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window_, focus))
                    lastFocus_ = focus;
            } else {
                HWND target = lastFocus_ != nullptr && IsWindowVisible(lastFocus_)
                                  ? lastFocus_
                                  : GetNextDlgTabItem(window_, nullptr, FALSE);
                if (target != nullptr) {
                    SetFocus(target);
                    return 0;
                }
            }
            break;
        case WM_DPICHANGED: {
            // Moved to a monitor of another DPI: the system suggests the window's new place and
            // size, the client area scaled.
            const UINT before = dpi_;
            dpi_ = HIWORD(wParam);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            FitClientArea();
            SetIcons();
            FitControls(before);
            DpiChanged();
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return 0;
        }
        case WM_CLOSE:
            Close();
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace vantrel::win32
