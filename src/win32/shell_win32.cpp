#include "win32/shell_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vantrel::win32 {

namespace {

constexpr const char* kTipHeading = "Vantrel";
// The class of the system's dialogs: message boxes and the open-file dialog.
constexpr const char* kDialogClass = "#32770";

bool IsDialog(HWND window) {
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    return std::strcmp(cls, kDialogClass) == 0;
}

std::vector<HWND> ProgramBoxes() {
    std::vector<HWND> boxes;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (IsDialog(window))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

// The bytes of the character that begins with that byte. A byte that begins none (a stray
// continuation byte, or a byte no UTF-8 text holds) counts as a character of its own.
std::size_t CharacterLength(unsigned char first, UINT codePage) {
    if (codePage != CP_UTF8)
        return IsDBCSLeadByteEx(codePage, first) != FALSE ? 2 : 1;
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 1;
}

}  // namespace

std::string TipText(std::string_view text, std::size_t room, UINT codePage) {
    const std::size_t limit = std::min(text.size(), room);
    std::size_t end = 0;
    while (end < limit) {
        const std::size_t next =
            end + CharacterLength(static_cast<unsigned char>(text[end]), codePage);
        if (next > limit)
            break;
        end = next;
    }
    return std::string(text.substr(0, end));
}

// ---- The tray icon ------------------------------------------------------------------------

TrayIcon::TrayIcon(HWND window) {
    // The record of this build's own size: the 64-bit record is longer than the 32-bit one.
    data_.cbSize = sizeof(NOTIFYICONDATAA);
    data_.hWnd = window;
    data_.uID = 0;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kTrayCallback;
    data_.hIcon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

bool TrayIcon::Add() {
    lstrcpynA(data_.szTip, kTipHeading, sizeof data_.szTip);
    added_ = Shell_NotifyIconA(NIM_ADD, &data_) != FALSE;
    return added_;
}

void TrayIcon::SetTip(const std::string& text) {
    // A longer tip is cut to the field, between two characters of the program's code page.
    const std::string tip = TipText(text, sizeof data_.szTip - 1, GetACP());
    lstrcpynA(data_.szTip, tip.c_str(), sizeof data_.szTip);
    Shell_NotifyIconA(NIM_MODIFY, &data_);
}

void TrayIcon::Remove() {
    Shell_NotifyIconA(NIM_DELETE, &data_);
    added_ = false;
}

bool ProgramBoxOpen() {
    return !ProgramBoxes().empty();
}

// ---- The shell ----------------------------------------------------------------------------

Win32Shell::Win32Shell(HWND main, UINT posted) : main_(main), posted_(posted), tray_(main) {}

bool Win32Shell::StatusAreaAvailable() const {
    // The notification area is part of the taskbar: without a taskbar there is nowhere to hide
    // to.
    return FindWindowA("Shell_TrayWnd", nullptr) != nullptr;
}

void Win32Shell::ShowTrayIcon() {
    tray_.Add();
}

void Win32Shell::RemoveTrayIcon() {
    tray_.Remove();
}

void Win32Shell::SetTrayTip(const std::string& tip) {
    tray_.SetTip(tip);
}

bool Win32Shell::MainVisible() const {
    return IsWindowVisible(main_) != FALSE;
}

bool Win32Shell::MainMinimised() const {
    return IsIconic(main_) != FALSE;
}

void Win32Shell::MinimiseMain() {
    ShowWindow(main_, SW_SHOWMINNOACTIVE);
}

void Win32Shell::HideProgram() {
    // The open boxes come back after the windows that own them; they keep waiting for their
    // answers while hidden.
    std::vector<HWND> along = others_;
    for (HWND box : ProgramBoxes())
        along.push_back(box);
    for (HWND window : along) {
        if (IsWindowVisible(window) &&
            std::find(hiddenWith_.begin(), hiddenWith_.end(), window) == hiddenWith_.end()) {
            hiddenWith_.push_back(window);
            ShowWindow(window, SW_HIDE);
        }
    }
    ShowWindow(main_, SW_HIDE);
}

void Win32Shell::ShowProgram() {
    ShowWindow(main_, IsIconic(main_) ? SW_RESTORE : SW_SHOW);
    BringBackHidden();
    SetForegroundWindow(main_);
}

void Win32Shell::BringBackHidden() {
    std::vector<HWND> hidden;
    hidden.swap(hiddenWith_);
    for (HWND window : hidden) {
        // A box answered meanwhile is gone.
        if (IsWindow(window))
            ShowWindow(window, SW_SHOWNA);
    }
}

void Win32Shell::Post(std::function<void()> action) {
    actions_.push_back(std::move(action));
    PostMessageA(main_, posted_, 0, 0);
}

void Win32Shell::RunPosted() {
    if (actions_.empty())
        return;
    std::function<void()> action = std::move(actions_.front());
    actions_.pop_front();
    action();
}

void Win32Shell::Quit(int code) {
    PostQuitMessage(code);
}

void Win32Shell::Log(const std::string& line) {
    const std::string text = "vantrel: " + line + "\n";
    OutputDebugStringA(text.c_str());
    std::fputs(text.c_str(), stderr);
}

}  // namespace vantrel::win32
