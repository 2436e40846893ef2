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
#include <windows.h>

#include <commctrl.h>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "windows") == 0) {
        EnumWindows(ListWindow, 0);
        return 0;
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
    if (std::strcmp(argv[1], "checked") == 0) {
        std::printf("%d\n", SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return 0;
    }
    if (std::strcmp(argv[1], "rows") == 0) {
        std::printf("%ld\n", static_cast<long>(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0)));
        return 0;
    }
    return 2;
}
