#include "win32/form_builder.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>

#include "win32/controls_win32.h"
#include "win32/fit_font.h"

namespace vantrel::win32 {

namespace {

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

void RegisterPanelClass(HINSTANCE instance) {
    INITCOMMONCONTROLSEX common{};
    common.dwSize = sizeof common;
    common.dwICC = ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES |
                   ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&common);

    WNDCLASSEXA panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = PanelProcedure;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = kPanelClass;
    RegisterClassExA(&panel);
}

std::vector<HWND> BuildControls(HWND window, const forms::WindowLayout& layout, UINT dpi) {
    std::map<std::string_view, HWND> built;
    std::vector<HWND> frames;
    std::vector<HWND> controls;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const forms::ControlLayout& c = layout.controls[i];
        const auto parent = built.find(c.parent);
        HWND parentHandle = parent == built.end() ? window : parent->second;
        const int id = kFirstControlId + static_cast<int>(i);
        HWND control = MakeControl(parentHandle, Scaled(c, dpi), id, dpi);
        if (c.kind == forms::ControlKind::GroupBox) {
            // The frame and its caption, drawn behind the controls the box holds.
            std::string text(c.caption);
            HWND box = CreateWindowExA(0, WC_BUTTONA, text.c_str(),
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0,
                                       0, 0, control, nullptr, Instance(), nullptr);
            SetPropA(control, kGroupFrame, box);
            frames.push_back(box);
        }
        // Set either way: a radio button is a stop of Tab while it is the chosen one of its
        // group, and the arrows move within the group.
        if (c.kind == forms::ControlKind::RadioButton)
            SendMessageA(control, BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (c.kind == forms::ControlKind::CheckBox && c.checked)
            SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
        built[c.name] = control;
        controls.push_back(control);
    }
    FitControls(layout, controls, dpi, dpi);
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].visible)
            ShowWindow(controls[i], SW_SHOWNA);
    }
    ArrangeSiblings(layout, controls);
    // The group boxes' frames lie below the controls they hold.
    for (HWND frameBox : frames)
        SetWindowPos(frameBox, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return controls;
}

void FitControls(const forms::WindowLayout& layout, const std::vector<HWND>& controls, UINT dpi,
                 UINT before) {
    for (std::size_t i = 0; i < layout.controls.size() && i < controls.size(); ++i)
        FitControl(controls[i], layout.controls[i], dpi, before);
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
        case E::Exit:
            return code == EN_KILLFOCUS;
        default:
            return false;
    }
}

}  // namespace vantrel::win32
