#include "win32/form_builder.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>

#include "win32/controls_win32.h"

namespace vantrel::win32 {

namespace {

constexpr const char* kFormClass = "VantrelForm";
// Holds the controls of a group box or a panel and passes their notifications on.
constexpr const char* kPanelClass = "VantrelPanel";

// Pictures of the program file, by the kind of control that shows them.
constexpr const char* kFolderArrowIcon = "FOLDERARROW";
constexpr const char* kAboutPicture = "ABOUTPICTURE";
// A group box's frame, a child of the box.
constexpr const char* kGroupFrame = "Vantrel.GroupFrame";

HINSTANCE Instance() {
    return GetModuleHandleA(nullptr);
}

// The DPI functions of Windows 10 1607 and later, looked up so that the program still starts on
// a system without them.
template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 == nullptr
               ? nullptr
               : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using DpiForSystem = UINT(WINAPI*)();
using DpiForWindow = UINT(WINAPI*)(HWND);
using MetricsForDpi = int(WINAPI*)(int, UINT);

// A system metric at that DPI: the system's own figure, or its figure at the system's DPI
// scaled.
int MetricAt(int index, UINT dpi) {
    static const auto forDpi = User32Function<MetricsForDpi>("GetSystemMetricsForDpi");
    return forDpi != nullptr ? forDpi(index, dpi)
                             : MulDiv(GetSystemMetrics(index), static_cast<int>(dpi),
                                      static_cast<int>(SystemDpi()));
}

// The message-box font at that DPI. The system gives it at its own DPI; only its height
// depends on the DPI.
LOGFONTA MessageFont(UINT dpi) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTA font{};
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE)
        font = metrics.lfMessageFont;
    else
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return font;
}

forms::ControlLayout Scaled(const forms::ControlLayout& c, UINT dpi) {
    forms::ControlLayout scaled = c;
    scaled.left = Scale(c.left, dpi);
    scaled.top = Scale(c.top, dpi);
    scaled.width = Scale(c.width, dpi);
    scaled.height = Scale(c.height, dpi);
    return scaled;
}

LRESULT CALLBACK PanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return SendMessageA(GetParent(panel), message, wParam, lParam);
        default:
            return DefWindowProcA(panel, message, wParam, lParam);
    }
}

DWORD FrameStyle(forms::WindowFrame frame) {
    return frame == forms::WindowFrame::Single
               ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN
               : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

DWORD FrameExStyle(const forms::WindowLayout& layout) {
    DWORD style = WS_EX_CONTROLPARENT;
    if (layout.frame == forms::WindowFrame::Tool)
        style |= WS_EX_TOOLWINDOW;
    if (layout.stayOnTop)
        style |= WS_EX_TOPMOST;
    return style;
}

// A memo's lines as the edit control breaks them.
std::string MemoText(std::string_view caption) {
    std::string text;
    for (char c : caption) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

// The flat button's picture at that size, in place of the one it had.
void SetFlatButtonPicture(HWND bar, const forms::ControlLayout& scaled, UINT dpi) {
    const int side = Scale(16, dpi);
    HIMAGELIST images = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 1, 0);
    if (HICON icon = static_cast<HICON>(
            LoadImageA(Instance(), kFolderArrowIcon, IMAGE_ICON, side, side, LR_DEFAULTCOLOR))) {
        ImageList_AddIcon(images, icon);
        DestroyIcon(icon);
    }
    auto old = reinterpret_cast<HIMAGELIST>(
        SendMessageA(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)));
    if (old != nullptr)
        ImageList_Destroy(old);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(side, side));
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(scaled.width, scaled.height));
    InvalidateRect(bar, nullptr, TRUE);
}

HWND MakeFlatButton(HWND parent, const forms::ControlLayout& c, int id) {
    HWND bar =
        CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                        WS_CHILD | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT |
                            CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                        c.left, c.top, c.width, c.height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETPADDING, 0, MAKELPARAM(0, 0));
    TBBUTTON button{};
    button.iBitmap = 0;
    button.idCommand = id;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
    return bar;
}

HWND MakeReportList(HWND parent, const forms::ControlLayout& c, int id, UINT dpi) {
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_SINGLESEL |
                        LVS_SHOWSELALWAYS | LVS_OWNERDATA;
    HWND list = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, nullptr, style, c.left, c.top, c.width, c.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    int index = 0;
    for (const forms::ColumnLayout& column : c.columns) {
        std::string caption(column.caption);
        LVCOLUMNA entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.pszText = caption.data();
        entry.cx = Scale(column.width, dpi);
        entry.iSubItem = index;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&entry));
        ++index;
    }
    return list;
}

void SetStatusParts(HWND bar, const forms::ControlLayout& c, UINT dpi) {
    std::vector<int> edges;
    int right = 0;
    for (const forms::ColumnLayout& panel : c.columns) {
        right += panel.width;
        edges.push_back(Scale(right, dpi));
    }
    if (!edges.empty())
        edges.back() = -1;  // the last panel reaches the window's edge
    SendMessageA(bar, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

HWND MakeStatusBar(HWND parent, const forms::ControlLayout& c, int id) {
    HWND bar = CreateWindowExA(
        0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_CLIPSIBLINGS | CCS_NORESIZE | CCS_NOPARENTALIGN,
        c.left, c.top, c.width, c.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        Instance(), nullptr);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
        const std::string text(c.columns[i].caption);
        SendMessageA(bar, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(text.c_str()));
    }
    return bar;
}

// The control at the place and size of c, which is scaled to the window's DPI already; its font
// and pictures come after (FitControl).
HWND MakeControl(HWND parent, const forms::ControlLayout& c, int id, UINT dpi) {
    using K = forms::ControlKind;
    const std::string caption(c.caption);
    const DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
    const DWORD stop = c.tabOrder == forms::kNoTabStop ? 0 : WS_TABSTOP;
    auto make = [&](DWORD exStyle, const char* cls, DWORD style, const char* text = nullptr) {
        return CreateWindowExA(exStyle, cls, text, child | style, c.left, c.top, c.width, c.height,
                               parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               Instance(), nullptr);
    };
    switch (c.kind) {
        case K::Label: {
            // Labels take no focus, but keep the pointer: a move over one is no move over the
            // window's own surface.
            return make(0, WC_STATICA, SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX,
                        caption.c_str());
        }
        case K::Picture:
            return make(0, WC_STATICA, SS_BITMAP | SS_NOTIFY);
        case K::Edit:
            return make(WS_EX_CLIENTEDGE, WC_EDITA, stop | ES_AUTOHSCROLL);
        case K::ReadOnlyEdit:
            return make(WS_EX_CLIENTEDGE, WC_EDITA, stop | ES_AUTOHSCROLL | ES_READONLY);
        case K::Memo:
            // Its lines as they are, never broken again where a wider font does not fit them.
            return make(WS_EX_CLIENTEDGE, WC_EDITA,
                        stop | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL,
                        MemoText(c.caption).c_str());
        case K::Button:
            return make(0, WC_BUTTONA, stop | BS_PUSHBUTTON, caption.c_str());
        case K::FlatButton:
            return MakeFlatButton(parent, c, id);
        case K::CheckBox:
            return make(0, WC_BUTTONA, stop | BS_AUTOCHECKBOX, caption.c_str());
        case K::RadioButton:
            return make(0, WC_BUTTONA, stop | BS_RADIOBUTTON, caption.c_str());
        case K::GroupBox:
        case K::Panel:
        case K::BorderlessPanel:
            // A group box's frame is a control of its own below the others: the box paints
            // the background that the frame leaves bare.
            return CreateWindowExA(WS_EX_CONTROLPARENT, kPanelClass, nullptr,
                                   child | (c.kind == K::GroupBox ? 0 : WS_CLIPCHILDREN), c.left,
                                   c.top, c.width, c.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(),
                                   nullptr);
        case K::ReportList:
            return MakeReportList(parent, c, id, dpi);
        case K::ListBox:
            return make(WS_EX_CLIENTEDGE, WC_LISTBOXA,
                        stop | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
        case K::ComboBox:
            // The height is the field's; the drop-down list opens below it.
            return CreateWindowExA(0, WC_COMBOBOXA, nullptr,
                                   child | stop | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                   c.left, c.top, c.width, c.height + Scale(160, dpi), parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(),
                                   nullptr);
        case K::DatePicker:
            return make(0, DATETIMEPICK_CLASSA, stop | DTS_SHORTDATEFORMAT);
        case K::Spinner: {
            HWND spinner = make(0, UPDOWN_CLASSA, stop | UDS_ARROWKEYS);
            SendMessageA(spinner, UDM_SETRANGE32, static_cast<WPARAM>(c.min), c.max);
            SendMessageA(spinner, UDM_SETPOS32, 0, c.position);
            return spinner;
        }
        case K::NumberBox: {
            // A digits-only field with the system's arrows inside its right edge: the arrows
            // write the number into the field, which tells its change like a typed one.
            HWND field = make(WS_EX_CLIENTEDGE, WC_EDITA, stop | ES_NUMBER | ES_AUTOHSCROLL);
            HWND arrows = CreateWindowExA(0, UPDOWN_CLASSA, nullptr,
                                          child | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT |
                                              UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                          0, 0, 0, 0, parent, nullptr, Instance(), nullptr);
            SendMessageA(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
            SendMessageA(arrows, UDM_SETRANGE32, static_cast<WPARAM>(c.min), c.max);
            SendMessageA(arrows, UDM_SETPOS32, 0, c.position);
            SetPropA(field, kNumberArrows, arrows);
            return field;
        }
        case K::Separator:
            return make(0, WC_STATICA, SS_ETCHEDHORZ | SS_NOTIFY);
        case K::StatusBar:
            return MakeStatusBar(parent, c, id);
    }
    return nullptr;
}

// Tab order is the order of the siblings: the tab stops of each parent in the table's order of
// tabs, below the panels that cover others when shown, and above everything without a stop.
void ArrangeSiblings(const forms::WindowLayout& layout, const std::vector<HWND>& controls) {
    std::map<std::string_view, std::vector<std::size_t>> byParent;
    for (std::size_t i = 0; i < layout.controls.size(); ++i)
        byParent[layout.controls[i].parent].push_back(i);
    for (auto& [parent, members] : byParent) {
        auto rank = [&](std::size_t i) {
            const forms::ControlLayout& c = layout.controls[i];
            if (c.kind == forms::ControlKind::Panel)
                return 0;
            return c.tabOrder == forms::kNoTabStop ? 2 : 1;
        };
        std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            if (rank(a) != rank(b))
                return rank(a) < rank(b);
            return rank(a) == 1 && layout.controls[a].tabOrder < layout.controls[b].tabOrder;
        });
        HWND previous = HWND_TOP;
        for (std::size_t i : members) {
            SetWindowPos(controls[i], previous, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            previous = controls[i];
        }
    }
}

}  // namespace

namespace {

// The room a control leaves for its caption's width at that DPI, or -1 when nothing of it must
// fit: a label has the room up to the next control on its line.
int CaptionRoom(const forms::WindowLayout& layout, const forms::ControlLayout& c, UINT dpi) {
    using K = forms::ControlKind;
    // the check mark and its gap
    const int box = MetricAt(SM_CXMENUCHECK, dpi) + Scale(4, dpi);
    switch (c.kind) {
        case K::CheckBox:
        case K::RadioButton:
            return Scale(c.width, dpi) - box;
        case K::Button:
            return Scale(c.width - 6, dpi);
        case K::GroupBox:
            return Scale(c.width - 16, dpi);
        case K::Memo:
            return Scale(c.width - 8, dpi);
        case K::Label: {
            const int room = forms::LabelRoom(layout, c);
            return room < 0 ? -1 : Scale(room, dpi);
        }
        default:
            return -1;
    }
}

// Whether every caption of the four windows fits its room at that DPI in the font.
bool CaptionsFit(HDC dc, HFONT font, UINT dpi) {
    HGDIOBJ old = SelectObject(dc, font);
    bool fit = true;
    for (const forms::WindowLayout* layout : {&forms::MainLayout(), &forms::OpenWithLayout(),
                                              &forms::OptionsLayout(), &forms::AboutLayout()}) {
        for (const forms::ControlLayout& c : layout->controls) {
            const int room = CaptionRoom(*layout, c, dpi);
            if (room < 0)
                continue;
            // Each line of a memo, the caption of the rest.
            std::string_view text = c.caption;
            while (fit) {
                const std::size_t end = text.find('\n');
                const std::string_view line = text.substr(0, end);
                SIZE size{};
                GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &size);
                fit = size.cx <= room;
                if (end == std::string_view::npos)
                    break;
                text.remove_prefix(end + 1);
            }
        }
    }
    SelectObject(dc, old);
    return fit;
}

// The message-box font at that DPI, made smaller where a system's font is wider than the
// windows' captions leave room for (as Wine's substitute fonts are), so that no caption is cut.
LOGFONTA FittedFont(UINT dpi) {
    LOGFONTA face = MessageFont(dpi);
    HDC dc = GetDC(nullptr);
    const LONG sign = face.lfHeight < 0 ? -1 : 1;
    for (LONG height = face.lfHeight * sign; height > Scale(8, dpi); --height) {
        face.lfHeight = height * sign;
        HFONT trial = CreateFontIndirectA(&face);
        const bool fit = CaptionsFit(dc, trial, dpi);
        DeleteObject(trial);
        if (fit)
            break;
    }
    ReleaseDC(nullptr, dc);
    return face;
}

// The control's place, size, font and pictures at that DPI; before is the DPI it had (the same
// when it is new).
void FitControl(HWND control, const forms::ControlLayout& table, UINT dpi, UINT before) {
    using K = forms::ControlKind;
    const forms::ControlLayout c = Scaled(table, dpi);
    HFONT font = DialogFont(dpi);
    // The height is the field's; the drop-down list opens below it.
    const int height = c.kind == K::ComboBox ? c.height + Scale(160, dpi) : c.height;
    SetWindowPos(control, nullptr, c.left, c.top, c.width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    switch (c.kind) {
        case K::Label: {
            // A caption wider than the table's width in this font takes the room up to the next
            // control, which the fitted font leaves it.
            const SIZE size = TextSize(control, font, WindowText(control));
            SetWindowPos(control, nullptr, 0, 0, std::max(c.width, static_cast<int>(size.cx)),
                         c.height > 0 ? c.height : size.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case K::Picture:
            // Drawn anew at the size, not stretched by the control when painted. The control
            // takes the picture's size, which is the table's.
            if (HANDLE bitmap = LoadImageA(Instance(), kAboutPicture, IMAGE_BITMAP, c.width,
                                           c.height, LR_DEFAULTCOLOR)) {
                auto old = reinterpret_cast<HGDIOBJ>(SendMessageA(
                    control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
                if (old != nullptr && old != bitmap)
                    DeleteObject(old);
            }
            SetWindowPos(control, nullptr, c.left, c.top, c.width, c.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case K::FlatButton:
            SetFlatButtonPicture(control, c, dpi);
            break;
        case K::GroupBox:
            if (auto frame = static_cast<HWND>(GetPropA(control, kGroupFrame))) {
                SetWindowPos(frame, nullptr, 0, 0, c.width, c.height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                SendMessageA(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            }
            break;
        case K::ComboBox:
            // The field keeps the table's height whatever the font: its frame takes 3 pixels
            // above and below the text.
            SendMessageA(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), c.height - 6);
            break;
        case K::NumberBox:
            // The arrows place themselves inside the field's right edge when given it again.
            if (auto arrows = static_cast<HWND>(GetPropA(control, kNumberArrows)))
                SendMessageA(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control), 0);
            break;
        case K::ReportList:
            // A person may have widened a column: each keeps its share.
            if (before != dpi) {
                for (std::size_t i = 0; i < c.columns.size(); ++i) {
                    const auto width =
                        static_cast<int>(SendMessageA(control, LVM_GETCOLUMNWIDTH, i, 0));
                    SendMessageA(control, LVM_SETCOLUMNWIDTH, i,
                                 MulDiv(width, static_cast<int>(dpi), static_cast<int>(before)));
                }
            }
            break;
        case K::StatusBar:
            SetStatusParts(control, table, dpi);
            break;
        default:
            break;
    }
}

}  // namespace

UINT SystemDpi() {
    static const UINT dpi = [] {
        if (const auto forSystem = User32Function<DpiForSystem>("GetDpiForSystem"))
            return forSystem();
        HDC screen = GetDC(nullptr);
        const int pixels = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return pixels > 0 ? static_cast<UINT>(pixels) : 96U;
    }();
    return dpi;
}

UINT WindowDpi(HWND window) {
    static const auto forWindow = User32Function<DpiForWindow>("GetDpiForWindow");
    const UINT dpi = forWindow != nullptr && window != nullptr ? forWindow(window) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

int Scale(int length, UINT dpi) {
    return MulDiv(length, static_cast<int>(dpi), 96);
}

// The fonts live as long as the program: the windows at each DPI share them.
HFONT DialogFont(UINT dpi) {
    static std::map<UINT, HFONT> fonts;
    HFONT& font = fonts[dpi];
    if (font == nullptr) {
        const LOGFONTA face = FittedFont(dpi);
        font = CreateFontIndirectA(&face);
    }
    return font;
}

HFONT LinkFont(UINT dpi) {
    static std::map<UINT, HFONT> fonts;
    HFONT& font = fonts[dpi];
    if (font == nullptr) {
        LOGFONTA face{};
        GetObjectA(DialogFont(dpi), sizeof face, &face);
        face.lfUnderline = TRUE;
        font = CreateFontIndirectA(&face);
    }
    return font;
}

void RegisterClasses(HINSTANCE instance) {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    INITCOMMONCONTROLSEX common{};
    common.dwSize = sizeof common;
    common.dwICC = ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES |
                   ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&common);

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

    WNDCLASSEXA panel = form;
    panel.lpfnWndProc = PanelProcedure;
    panel.hIcon = nullptr;
    panel.hIconSm = nullptr;
    panel.lpszClassName = kPanelClass;
    RegisterClassExA(&panel);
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

    std::map<std::string_view, HWND> built;
    std::vector<HWND> frames;
    controls_.clear();
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const forms::ControlLayout& c = layout.controls[i];
        const auto parent = built.find(c.parent);
        HWND parentHandle = parent == built.end() ? window_ : parent->second;
        const int id = kFirstControlId + static_cast<int>(i);
        HWND control = MakeControl(parentHandle, Scaled(c, dpi_), id, dpi_);
        if (c.kind == forms::ControlKind::GroupBox) {
            // The frame and its caption, drawn behind the controls the box holds.
            std::string text(c.caption);
            HWND box = CreateWindowExA(0, WC_BUTTONA, text.c_str(),
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0,
                                       0, 0, control, nullptr, Instance(), nullptr);
            SetPropA(control, kGroupFrame, box);
            frames.push_back(box);
        }
        if (c.kind == forms::ControlKind::RadioButton && c.checked)
            SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
        if (c.kind == forms::ControlKind::CheckBox && c.checked)
            SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
        built[c.name] = control;
        controls_.push_back(control);
    }
    FitControls(dpi_);
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].visible)
            ShowWindow(controls_[i], SW_SHOWNA);
    }
    ArrangeSiblings(layout, controls_);
    // The group boxes' frames lie below the controls they hold.
    for (HWND frameBox : frames)
        SetWindowPos(frameBox, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Centre();
}

void FormWindow::FitControls(UINT before) {
    for (std::size_t i = 0; i < layout_->controls.size() && i < controls_.size(); ++i)
        FitControl(controls_[i], layout_->controls[i], dpi_, before);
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

bool PressFocusedButton(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN)
        return false;
    HWND focus = GetFocus();
    if (focus == nullptr || message.hwnd != focus ||
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ==
            0) {
        return false;
    }
    SendMessageA(focus, BM_CLICK, 0, 0);
    return true;
}

bool CommandIs(forms::ControlEvent event, forms::ControlKind kind, int code) {
    using E = forms::ControlEvent;
    switch (event) {
        case E::Click:
            return code == BN_CLICKED;
        case E::EditChange:
            return kind == forms::ControlKind::ComboBox ? code == CBN_EDITCHANGE
                                                        : code == EN_CHANGE;
        case E::Select:
            return code == CBN_SELCHANGE;
        case E::Change:
            return code == EN_CHANGE;
        default:
            return false;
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
