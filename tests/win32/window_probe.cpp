// Reads the running program's windows back under the same Wine server, for the end-to-end
// scripts: which of its windows are visible, the main window's client size and every control's
// place in its client area, a control's text, and a status panel's text.
//
//   window_probe windows              one line per window: caption, visible, client width, height
//   window_probe controls CAPTION     one line per control: class, ID, left, top, width, height
//   window_probe text CAPTION ID      the text of that control
//   window_probe rows CAPTION ID      the row count of that list view
//   window_probe origin CAPTION       the screen point of the window's client area's corner
//   window_probe checked CAPTION ID   1 when that button is checked, else 0
//   window_probe enabled CAPTION ID   1 when that control takes input, else 0
//   window_probe wtext CAPTION ID     the whole text of that control, read in wide characters,
//                                     in UTF-8
//   window_probe selected CAPTION ID  the selected row of that list view, or -1
//   window_probe cell CAPTION ID ROW COLUMN   a cell's text of that list view
//   window_probe edit-cell CAPTION ID ROW     starts the edit of that row's first cell in place
//   window_probe focus CAPTION        the ID of the control with the keyboard, or 0
//   window_probe session-goes-on CAPTION   WM_QUERYENDSESSION, then WM_ENDSESSION with FALSE
//   window_probe captions CAPTION     one line per label, radio button and check box: ID, whole
//                                     or cut (its text drawn past its edge given room), caption
//   window_probe holders CAPTION      one line per visible control: class, ID, left, top, right,
//                                     bottom, then its holder's ID (0: the window) and client
//                                     area as left, top, right, bottom; all in the window's
//                                     client area
//   window_probe dpi-changed CAPTION FROM TO   WM_DPICHANGED as the system sends it when the
//                                     window goes from a monitor of DPI FROM to one of TO (the
//                                     window rectangle scaled)
//   window_probe clipboard TEXT       puts the text on the clipboard, as a copy in another
//                                     program does
//   window_probe paste CAPTION ID     WM_PASTE to that control, as a program or a tool sends it
//   window_probe foreground           the class and caption of the foreground window: CLASS|CAPTION
//   window_probe menu                 1 while a popup menu is open, else 0
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kFormClass = "VantrelForm";

HWND Form(const char* caption) {
    return FindWindowA(kFormClass, caption);
}

BOOL CALLBACK ListWindow(HWND window, LPARAM) {
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (std::strcmp(cls, kFormClass) != 0)
        return TRUE;
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    RECT client{};
    GetClientRect(window, &client);
    std::printf("%s|%d|%ld|%ld\n", caption, IsWindowVisible(window) ? 1 : 0, client.right,
                client.bottom);
    return TRUE;
}

BOOL CALLBACK ListControl(HWND control, LPARAM form) {
    char cls[64] = {};
    GetClassNameA(control, cls, sizeof cls);
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(form), reinterpret_cast<POINT*>(&box), 2);
    std::printf("%s|%d|%ld|%ld|%ld|%ld|%d\n", cls, GetDlgCtrlID(control), box.left, box.top,
                box.right - box.left, box.bottom - box.top, IsWindowVisible(control) ? 1 : 0);
    return TRUE;
}

BOOL CALLBACK ListHolder(HWND control, LPARAM form) {
    if (!IsWindowVisible(control))
        return TRUE;
    auto* window = reinterpret_cast<HWND>(form);
    char cls[64] = {};
    GetClassNameA(control, cls, sizeof cls);
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
    HWND holder = GetParent(control);
    RECT area{};
    GetClientRect(holder, &area);
    MapWindowPoints(holder, window, reinterpret_cast<POINT*>(&area), 2);
    std::printf("%s|%d|%ld|%ld|%ld|%ld|%d|%ld|%ld|%ld|%ld\n", cls, GetDlgCtrlID(control), box.left,
                box.top, box.right, box.bottom, holder == window ? 0 : GetDlgCtrlID(holder),
                area.left, area.top, area.right, area.bottom);
    return TRUE;
}

HWND Descendant(HWND form, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        form,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) == s->id) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The screen's rightmost column in box that holds dark pixels (text), or box.left - 1.
long RightmostInk(const RECT& box) {
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    long right = box.left - 1;
    const auto* pixels = static_cast<const unsigned char*>(bits);
    for (int x = width - 1; x >= 0 && right < box.left; --x) {
        for (int y = 0; y < height; ++y) {
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            if (p[0] + p[1] + p[2] < 3 * 100) {
                right = box.left + x;
                break;
            }
        }
    }
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return right;
}

// Gives the control that size. Wine maps a size set from another process by the DPI it takes
// the window to have, which is not always the DPI the window is drawn at: the size is set,
// read back and set again in proportion until it is the one asked for.
void SizeTo(HWND control, HWND after, int width, int height) {
    int askWidth = width;
    int askHeight = height;
    for (int attempt = 0; attempt < 4; ++attempt) {
        SetWindowPos(control, after, 0, 0, askWidth, askHeight, SWP_NOMOVE | SWP_NOACTIVATE);
        RECT box{};
        GetWindowRect(control, &box);
        const int gotWidth = box.right - box.left;
        const int gotHeight = box.bottom - box.top;
        if (gotWidth == width && gotHeight == height)
            return;
        askWidth = gotWidth > 0 ? MulDiv(askWidth, width, gotWidth) : askWidth;
        askHeight = gotHeight > 0 ? MulDiv(askHeight, height, gotHeight) : askHeight;
        if (attempt == 2) {
            askWidth += width - gotWidth;
            askHeight += height - gotHeight;
        }
    }
}

// Whether a left-aligned caption shows whole: given room to its right, the control draws no text
// beyond its own edge. The control is widened on top of its neighbours for the look, then put
// back as it was.
BOOL CALLBACK CheckCaption(HWND control, LPARAM) {
    char cls[64] = {};
    GetClassNameA(control, cls, sizeof cls);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    const LONG kind = style & SS_TYPEMASK;
    const bool label = lstrcmpiA(cls, "Static") == 0 &&
                       (kind == SS_LEFT || kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE);
    const bool choice =
        lstrcmpiA(cls, "Button") == 0 && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
                                          type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
    if ((!label && !choice) || !IsWindowVisible(control) || GetWindowTextLengthA(control) == 0)
        return TRUE;
    RECT box{};
    GetWindowRect(control, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    constexpr int kRoom = 60;
    HWND above = GetWindow(control, GW_HWNDPREV);
    SizeTo(control, HWND_TOP, width + kRoom, height);
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Sleep(150);
    // Only what the control can show: its holders' client areas clip it.
    RECT wide = box;
    wide.right += kRoom;
    for (HWND holder = GetParent(control); holder != nullptr; holder = GetParent(holder)) {
        RECT area{};
        GetClientRect(holder, &area);
        MapWindowPoints(holder, nullptr, reinterpret_cast<POINT*>(&area), 2);
        IntersectRect(&wide, &wide, &area);
        if ((GetWindowLongA(holder, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    const long ink = RightmostInk(wide);
    SizeTo(control, above != nullptr ? above : HWND_TOP, width, height);
    HWND parent = GetParent(control);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wide), 2);
    RedrawWindow(parent, &wide, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    char text[256] = {};
    GetWindowTextA(control, text, sizeof text);
    std::printf("%d|%s|%s\n", GetDlgCtrlID(control), ink < box.right ? "whole" : "cut", text);
    return TRUE;
}

}  // namespace

// The probe reads and moves the program's windows in the pixels the program sees: unaware of
// DPI, it would be given and would give every place scaled to 96 dpi and rounded.
void AwareOfDpi() {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    // Per monitor, version 2; the thread's own setting, which Wine honours where a console
    // program's process setting is not.
    const auto perMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    using ProcessContext = BOOL(WINAPI*)(HANDLE);
    using ThreadContext = HANDLE(WINAPI*)(HANDLE);
    if (const auto process = reinterpret_cast<ProcessContext>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext"))))
        process(perMonitor);
    else
        SetProcessDPIAware();
    if (const auto thread = reinterpret_cast<ThreadContext>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext"))))
        thread(perMonitor);
}

int main(int argc, char** argv) {
    AwareOfDpi();
    if (argc >= 2 && std::strcmp(argv[1], "windows") == 0) {
        EnumWindows(ListWindow, 0);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "foreground") == 0) {
        HWND window = GetForegroundWindow();
        char cls[64] = {};
        char caption[256] = {};
        if (window != nullptr) {
            GetClassNameA(window, cls, sizeof cls);
            GetWindowTextA(window, caption, sizeof caption);
        }
        std::printf("%s|%s\n", cls, caption);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "menu") == 0) {
        bool open = false;
        EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
                // The class of the system's popup menus; a menu that closed may stay, hidden.
                char cls[16] = {};
                GetClassNameA(window, cls, sizeof cls);
                if (std::strcmp(cls, "#32768") == 0 && IsWindowVisible(window))
                    *reinterpret_cast<bool*>(found) = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&open));
        std::printf("%d\n", open ? 1 : 0);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "clipboard") == 0) {
        const std::size_t size = std::strlen(argv[2]) + 1;
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(data), argv[2], size);
        GlobalUnlock(data);
        if (OpenClipboard(nullptr) == FALSE)
            return 1;
        EmptyClipboard();
        const bool set = SetClipboardData(CF_TEXT, data) != nullptr;
        CloseClipboard();
        return set ? 0 : 1;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_probe windows | controls CAPTION | text CAPTION ID\n");
        return 2;
    }
    HWND form = Form(argv[2]);
    if (form == nullptr) {
        std::fprintf(stderr, "no window '%s'\n", argv[2]);
        return 1;
    }
    if (std::strcmp(argv[1], "origin") == 0) {
        POINT corner{0, 0};
        ClientToScreen(form, &corner);
        std::printf("%ld %ld\n", corner.x, corner.y);
        return 0;
    }
    if (std::strcmp(argv[1], "controls") == 0) {
        EnumChildWindows(form, ListControl, reinterpret_cast<LPARAM>(form));
        return 0;
    }
    if (std::strcmp(argv[1], "focus") == 0) {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
        std::printf("%d\n", thread.hwndFocus != nullptr && IsChild(form, thread.hwndFocus)
                                ? GetDlgCtrlID(thread.hwndFocus)
                                : 0);
        return 0;
    }
    if (std::strcmp(argv[1], "session-goes-on") == 0) {
        // The end of the session asked for and then called off.
        SendMessageA(form, WM_QUERYENDSESSION, 0, 0);
        SendMessageA(form, WM_ENDSESSION, FALSE, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "captions") == 0) {
        EnumChildWindows(form, CheckCaption, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "holders") == 0) {
        EnumChildWindows(form, ListHolder, reinterpret_cast<LPARAM>(form));
        return 0;
    }
    if (std::strcmp(argv[1], "dpi-changed") == 0 && argc >= 5) {
        // The DPI it was at is given: Wine tells another process no window's DPI but 96.
        const auto before = static_cast<UINT>(std::atoi(argv[3]));
        const auto dpi = static_cast<UINT>(std::atoi(argv[4]));
        RECT suggested{};
        GetWindowRect(form, &suggested);
        suggested.right = suggested.left + MulDiv(suggested.right - suggested.left,
                                                  static_cast<int>(dpi), static_cast<int>(before));
        suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top,
                                                  static_cast<int>(dpi), static_cast<int>(before));
        // The rectangle is read in the window's process.
        DWORD pid = 0;
        GetWindowThreadProcessId(form, &pid);
        HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
        void* remote =
            VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
        WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
        SendMessageA(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        CloseHandle(process);
        return 0;
    }
    if (argc < 4)
        return 2;
    HWND control = Descendant(form, std::atoi(argv[3]));
    if (control == nullptr) {
        std::fprintf(stderr, "no control %s\n", argv[3]);
        return 1;
    }
    if (std::strcmp(argv[1], "text") == 0) {
        char text[4096] = {};
        SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        std::printf("%s\n", text);
        return 0;
    }
    if (std::strcmp(argv[1], "wtext") == 0) {
        const auto length = static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.find(L'\0'));
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                            size, nullptr, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::printf("\n");
        return 0;
    }
    if (std::strcmp(argv[1], "paste") == 0) {
        SendMessageA(control, WM_PASTE, 0, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "enabled") == 0) {
        std::printf("%d\n", IsWindowEnabled(control) ? 1 : 0);
        return 0;
    }
    if (std::strcmp(argv[1], "checked") == 0) {
        std::printf("%d\n", SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    if (std::strcmp(argv[1], "selected") == 0) {
        std::printf("%ld\n",
                    static_cast<long>(SendMessageA(control, LVM_GETNEXTITEM,
                                                   static_cast<WPARAM>(-1), LVNI_SELECTED)));
        return 0;
    }
    if (std::strcmp(argv[1], "cell") == 0 && argc >= 6) {
        // The list view writes the text into memory of its own process.
        DWORD pid = 0;
        GetWindowThreadProcessId(control, &pid);
        HANDLE process =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        constexpr SIZE_T kText = 4096;
        auto* remote = static_cast<char*>(
            VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kText, MEM_COMMIT, PAGE_READWRITE));
        LVITEMA item{};
        item.iSubItem = std::atoi(argv[5]);
        item.pszText = remote + sizeof(LVITEMA);
        item.cchTextMax = kText;
        WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
        SendMessageA(control, LVM_GETITEMTEXTA, static_cast<WPARAM>(std::atoi(argv[4])),
                     reinterpret_cast<LPARAM>(remote));
        char text[kText] = {};
        ReadProcessMemory(process, item.pszText, text, kText - 1, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        CloseHandle(process);
        std::printf("%s\n", text);
        return 0;
    }
    if (std::strcmp(argv[1], "edit-cell") == 0 && argc >= 5) {
        // As a person's second click on a selected row does: its first cell becomes a field.
        SetForegroundWindow(form);
        std::printf("%d\n", SendMessageA(control, LVM_EDITLABELA,
                                         static_cast<WPARAM>(std::atoi(argv[4])), 0) != 0
                                ? 1
                                : 0);
        return 0;
    }
    if (std::strcmp(argv[1], "rows") == 0) {
        std::printf("%ld\n", static_cast<long>(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0)));
        return 0;
    }
    return 2;
}
