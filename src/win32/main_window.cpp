#include "win32/main_window.h"

#include <algorithm>
#include <cstring>

#include "forms/layout.h"

namespace vantrel::win32 {

namespace {

constexpr UINT_PTR kAlarmTimer = 1;
constexpr UINT_PTR kReportTimer = 2;
constexpr UINT kShowReports = WM_APP + 1;
constexpr const char* kTipHeading = "Vantrel";

HMENU MainMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, Exit2, "Exit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    HMENU tools = CreatePopupMenu();
    AppendMenuA(tools, MF_STRING, Options2, "Options");
    AppendMenuA(tools, MF_STRING, Openwithlist1, "Open with list");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "Tools");
    // The top-level item is itself the command.
    AppendMenuA(bar, MF_STRING, About1, "About");
    return bar;
}

HMENU PopTray() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, HideShow1, "Hide\\Show");
    AppendMenuA(menu, MF_SEPARATOR, N1, nullptr);
    AppendMenuA(menu, MF_STRING, Exit1, "Exit");
    return menu;
}

// Milliseconds to the start of the next wall-clock second.
UINT ToNextSecond() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return 1000u - now.wMilliseconds;
}

}  // namespace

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
    // A longer tip is cut to the field.
    lstrcpynA(data_.szTip, text.c_str(), sizeof data_.szTip);
    Shell_NotifyIconA(NIM_MODIFY, &data_);
}

void TrayIcon::Remove() {
    Shell_NotifyIconA(NIM_DELETE, &data_);
    added_ = false;
}

// ---- The window ---------------------------------------------------------------------------

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
    if (trayMenu_ != nullptr)
        DestroyMenu(trayMenu_);
}

UINT MainWindow::ShowRequestMessage() {
    static const UINT message = RegisterWindowMessageA("Korvath.Vantrel.Show");
    return message;
}

void MainWindow::Create(Hooks hooks) {
    hooks_ = std::move(hooks);
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
    FormWindow::Create(forms::MainLayout(), nullptr, MainMenu());
    trayMenu_ = PopTray();
    window_ = std::make_unique<Win32Window>(Handle());
    stat_ = std::make_unique<Win32StatusPanels>(Control("Stat"));
    MakeAdapters();
    stat_->SetPanelText(0, "Alarms:");
    stat_->SetPanelText(1, "Alarms due today:");
    tray_ = std::make_unique<TrayIcon>(Handle());
    tray_->Add();
    ScheduleTick();
}

void MainWindow::MakeAdapters() {
    using K = forms::ControlKind;
    for (const forms::ControlLayout& c : Layout().controls) {
        HWND handle = Control(c.name);
        const std::string name(c.name);
        switch (c.kind) {
            case K::ReportList:
                adapters_[name] =
                    std::make_unique<Win32ReportList>(handle, static_cast<int>(c.columns.size()));
                break;
            case K::Edit:
            case K::ReadOnlyEdit:
                adapters_[name] = std::make_unique<Win32TextField>(handle);
                break;
            case K::CheckBox:
            case K::RadioButton:
                adapters_[name] = std::make_unique<Win32CheckButton>(handle);
                break;
            case K::ListBox:
                adapters_[name] = std::make_unique<Win32ListBox>(handle);
                break;
            case K::ComboBox:
                adapters_[name] = std::make_unique<Win32ComboBox>(handle);
                break;
            case K::DatePicker:
                adapters_[name] = std::make_unique<Win32DatePicker>(handle);
                break;
            case K::Spinner:
                adapters_[name] = std::make_unique<Win32Spinner>(handle);
                break;
            case K::Panel:
                panels_[name] = std::make_unique<Win32Window>(handle);
                break;
            default:
                break;
        }
    }
}

bool MainWindow::Shown() const {
    return IsWindowVisible(Handle()) != FALSE && IsIconic(Handle()) == FALSE;
}

void MainWindow::Toggle() {
    if (Shown())
        HideToTray();
    else
        ShowFromTray();
}

void MainWindow::ShowFromTray() {
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    for (HWND companion : hiddenCompanions_)
        ShowWindow(companion, SW_SHOWNA);
    hiddenCompanions_.clear();
    SetForegroundWindow(Handle());
}

void MainWindow::HideToTray() {
    // Whether a status area exists is asked at each hide: without one the program stays on the
    // taskbar, minimised, so that it can still be reached.
    if (!tray_->Added() && !tray_->Add()) {
        ShowWindow(Handle(), SW_MINIMIZE);
        return;
    }
    for (HWND companion : companions_) {
        if (IsWindowVisible(companion)) {
            hiddenCompanions_.push_back(companion);
            ShowWindow(companion, SW_HIDE);
        }
    }
    ShowWindow(Handle(), SW_HIDE);
}

void MainWindow::Exit() {
    if (hooks_.exit && !hooks_.exit())
        return;  // the save failed: the program runs on, icon and all
    tray_->Remove();
    PostQuitMessage(0);
}

void MainWindow::PostShowReports() {
    PostMessageA(Handle(), kShowReports, 0, 0);
}

void MainWindow::ScheduleTick() {
    SetTimer(Handle(), kAlarmTimer, ToNextSecond(), nullptr);
}

void MainWindow::TrayMenu() {
    SetForegroundWindow(Handle());
    POINT at{};
    GetCursorPos(&at);
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(trayMenu_, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                         at.x, at.y, 0, Handle(), nullptr));
    // The menu closes properly only when the window gets a message after it.
    PostMessageA(Handle(), WM_NULL, 0, 0);
    if (chosen == HideShow1)
        SendMessageA(Handle(), kTrayCallback, 0, WM_LBUTTONDBLCLK);
    else if (chosen == Exit1)
        Exit();
}

void MainWindow::TrayMessage(LPARAM event) {
    switch (event) {
        case WM_LBUTTONDBLCLK:
            Toggle();
            break;
        case WM_RBUTTONUP:
            TrayMenu();
            break;
        case WM_MOUSEMOVE:
            tray_->SetTip(std::string(kTipHeading) + "\n\r" + stat_->PanelText(0) + "\n\r" +
                          stat_->PanelText(1));
            break;
        case NIN_BALLOONUSERCLICK:
            SendMessageA(Handle(), kTrayCallback, 0, WM_LBUTTONDBLCLK);
            break;
        default:
            break;
    }
}

void MainWindow::Command(int id, int code, HWND control) {
    if (control == nullptr && code == 0) {  // a menu item
        switch (id) {
            case Exit2:
                Exit();
                return;
            case Options2:
                if (hooks_.options)
                    hooks_.options();
                return;
            case Openwithlist1:
                if (hooks_.openWithList)
                    hooks_.openWithList();
                return;
            case About1:
                if (hooks_.about)
                    hooks_.about();
                return;
            default:
                break;
        }
    }
    if (control != nullptr && code == BN_CLICKED &&
        SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
        ChooseRadio(id);
    }
    if (hooks_.command)
        hooks_.command(id, code);
}

bool MainWindow::Notify(const NMHDR* header, LRESULT& result) {
    if (const auto list = adapters_.find("LstAlarm");
        list != adapters_.end() &&
        dynamic_cast<Win32ReportList&>(*list->second).Notify(header, result))
        return true;
    return hooks_.notify && hooks_.notify(header, result);
}

bool MainWindow::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        tray_->Add();
        return false;
    }
    if (message == ShowRequestMessage() && ShowRequestMessage() != 0) {
        if (wParam != 0)
            ShowFromTray();
        result = 0;
        return true;
    }
    switch (message) {
        case kTrayCallback:
            TrayMessage(lParam);
            result = 0;
            return true;
        case WM_TIMER:
            if (wParam == kAlarmTimer) {
                // One tick each second, at its start: the delay is measured again every time.
                ScheduleTick();
                if (hooks_.tick)
                    hooks_.tick();
            } else if (wParam == kReportTimer) {
                KillTimer(Handle(), kReportTimer);
                PostShowReports();
            }
            result = 0;
            return true;
        case kShowReports:
            if (hooks_.showReports && hooks_.showReports())
                SetTimer(Handle(), kReportTimer, 100, nullptr);
            result = 0;
            return true;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                HideToTray();
                result = 0;
                return true;
            }
            return false;
        case WM_QUERYENDSESSION:
            result = TRUE;
            return true;
        case WM_ENDSESSION:
            // Saved whatever the session's end says; the program ends only when it does end.
            if (hooks_.endSession)
                hooks_.endSession();
            tray_->Remove();
            if (wParam != 0)
                PostQuitMessage(0);
            result = 0;
            return true;
        default:
            return false;
    }
}

void MainWindow::Close() {
    HideToTray();
}

}  // namespace vantrel::win32
