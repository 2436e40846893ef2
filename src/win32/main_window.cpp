#include "win32/main_window.h"

#include <commctrl.h>

#include <chrono>
#include <string>
#include <utility>

#include "core/editor.h"
#include "forms/layout.h"
#include "forms/untOpenWith.h"
#include "platform/minute_wait.h"

namespace vantrel::win32 {

namespace {

constexpr UINT_PTR kAlarmTimer = 1;
constexpr UINT_PTR kReportTimer = 2;
constexpr UINT kReportRetryMs = 250;
constexpr UINT kShowReports = WM_APP + 1;
constexpr UINT kRunPosted = WM_APP + 2;
// The window that holds the keyboard for the tray menu.
constexpr const char* kMenuHolderClass = "VantrelMenuHolder";

// The controls whose window messages the window watches itself, by their part; a control with a
// mouse event of the table of events is watched by its line of the table, from EventLine on.
enum Role : UINT_PTR { DigitField = 1, ArrowSpinner, RadioKeys, EventLine = 100 };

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

// The time since the start of the current local minute, by the clock the alarm check reads.
std::chrono::milliseconds IntoMinute() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return std::chrono::seconds{now.wSecond} + std::chrono::milliseconds{now.wMilliseconds};
}

// A typed character reaches a digit field only when it is a digit; keys that type no
// character (Tab, the arrows, Backspace, the Ctrl keys) go on.
bool TakesCharacter(WPARAM character) {
    return character < 32 || character == 127 || (character >= '0' && character <= '9');
}

// A paste into a digit field puts in only the digits of the clipboard's text, whichever way it
// was asked for: Ctrl+V, the context menu and a program send WM_PASTE; Shift+Insert is the edit
// control's own key (Pasted).
void PasteDigits(HWND field) {
    if (OpenClipboard(field) == FALSE)
        return;
    std::string digits;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(data))) {
            for (const char* c = text; *c != '\0'; ++c) {
                if (*c >= '0' && *c <= '9')
                    digits += *c;
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(digits.c_str()));
}

// Shift+Insert, which the edit control answers with a paste of its own, not through WM_PASTE.
bool Pasted(UINT message, WPARAM key) {
    return message == WM_KEYDOWN && key == VK_INSERT && (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool Arrow(WPARAM key) {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

bool ButtonUp(UINT message) {
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
    for (const auto& [control, role] : subclassed_)
        RemoveWindowSubclass(control, Events, role);
    if (trayMenu_ != nullptr)
        DestroyMenu(trayMenu_);
}

UINT MainWindow::ShowRequestMessage() {
    static const UINT message = RegisterWindowMessageA("Korvath.Vantrel.Show");
    return message;
}

void MainWindow::Create() {
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
    FormWindow::Create(forms::MainLayout(), nullptr, MainMenu());
    trayMenu_ = PopTray();
    WNDCLASSEXA holder{};
    holder.cbSize = sizeof holder;
    holder.lpfnWndProc = DefWindowProcA;
    holder.hInstance = GetModuleHandleA(nullptr);
    holder.lpszClassName = kMenuHolderClass;
    RegisterClassExA(&holder);
    window_ = std::make_unique<Win32Window>(Handle());
    stat_ = std::make_unique<Win32StatusPanels>(Control("Stat"));
    shell_ = std::make_unique<Win32Shell>(Handle(), kRunPosted);
    adapters_ = MakeAdapters(Layout(), [this](std::string_view name) { return Control(name); });
    Subclass("EdtHour", DigitField);
    Subclass("EdtMin", DigitField);
    Subclass("UpHour", ArrowSpinner);
    Subclass("UpMin", ArrowSpinner);
    for (const forms::ControlLayout& c : Layout().controls) {
        if (c.kind == forms::ControlKind::RadioButton)
            Subclass(c.name, RadioKeys);
    }
    const std::span<const forms::EventHandler<forms::TfrmMain>> events = forms::MainEvents();
    for (std::size_t line = 0; line < events.size(); ++line) {
        if (events[line].event == forms::ControlEvent::MouseUp ||
            events[line].event == forms::ControlEvent::DoubleClick)
            Subclass(events[line].control, EventLine + line);
    }
}

void MainWindow::Subclass(std::string_view name, UINT_PTR role) {
    HWND control = Control(name);
    SetWindowSubclass(control, Events, role, reinterpret_cast<DWORD_PTR>(this));
    subclassed_.emplace_back(control, role);
}

void MainWindow::Bind(forms::MainServices services, forms::ErrorReport& report,
                      forms::TfrmOpenWith& openWith, Menus menus) {
    menus_ = std::move(menus);
    report_ = &report;
    lstAlarm_ = std::make_unique<Win32AlarmList>(Control("LstAlarm"));
    const forms::MainControls controls =
        forms::MainControlsOf(*window_, *lstAlarm_, *stat_, adapters_.Lookup());
    form_ =
        std::make_unique<forms::TfrmMain>(controls, std::move(services), report, openWith, *shell_);
    // The list shows the handlers' rows, which exist only now.
    lstAlarm_->SetRows(&form_->Rows());
}

void MainWindow::StartTimers() {
    // The first check at once: the status panels count the rows and a row due in this minute
    // starts now, not a minute late.
    TickNow();
}

void MainWindow::ScheduleTick() {
    // One wake just past the next minute's start, measured again at every wake, so the timer's
    // drift never adds up.
    SetTimer(Handle(), kAlarmTimer, static_cast<UINT>(ToNextMinute(IntoMinute()).count()), nullptr);
}

void MainWindow::TickNow() {
    ScheduleTick();
    form_->TmrAlarmTimer();
    // The taskbar tells when it comes (TaskbarCreated) but not when it goes: the minute's wake
    // looks.
    form_->WatchStatusArea();
}

void MainWindow::PostShowReports() {
    PostMessageA(Handle(), kShowReports, 0, 0);
}

void MainWindow::ShowReports() {
    // A box or dialog that did not go through the report (another window's open-file dialog)
    // makes the reports wait until it has closed: a box opened now would run inside its loop.
    if (report_ != nullptr && report_->ShowReports(ProgramBoxOpen()))
        SetTimer(Handle(), kReportTimer, kReportRetryMs, nullptr);
}

// ---- Events -------------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::Events(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR role, DWORD_PTR data) {
    auto* self = reinterpret_cast<MainWindow*>(data);
    forms::TfrmMain* form = self->form_.get();
    if (form == nullptr)
        return DefSubclassProc(control, message, wParam, lParam);
    switch (role) {
        case DigitField:
            if (message == WM_CHAR && !TakesCharacter(wParam))
                return 0;
            if (message == WM_PASTE || Pasted(message, wParam)) {
                PasteDigits(control);
                return 0;
            }
            break;
        case RadioKeys:
            // The arrows choose within the button's group, as a click does; the dialog keys
            // would only move the keyboard, to any control of the group box.
            if (message == WM_GETDLGCODE)
                return DefSubclassProc(control, message, wParam, lParam) | DLGC_WANTARROWS;
            if (message == WM_KEYDOWN && Arrow(wParam)) {
                self->ChooseByArrow(control, static_cast<UINT>(wParam));
                return 0;
            }
            if (message == WM_SETFOCUS) {
                // Windows' radio button tells of a click as it gets the keyboard; Tab only
                // moves the keyboard, and the arrows choose by themselves.
                self->focusing_ = control;
                const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
                self->focusing_ = nullptr;
                return result;
            }
            break;
        case ArrowSpinner:
            // A spinner with the keyboard steps on Up and Down (its own arrow-key handling),
            // where the dialog keys would move the keyboard to the next control.
            if (message == WM_GETDLGCODE)
                return DefSubclassProc(control, message, wParam, lParam) | DLGC_WANTARROWS;
            break;
        default: {
            // The control takes its click first: a radio button's release chooses it.
            const forms::EventHandler<forms::TfrmMain>& line =
                forms::MainEvents()[role - EventLine];
            const bool raised = line.event == forms::ControlEvent::MouseUp
                                    ? ButtonUp(message)
                                    : message == WM_LBUTTONDBLCLK;
            if (raised) {
                self->releasing_ = control;
                const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
                self->releasing_ = nullptr;
                line.Run(*form);
                return result;
            }
            break;
        }
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

void MainWindow::Command(int id, int code, HWND control) {
    if (form_ == nullptr)
        return;
    forms::TfrmMain& form = *form_;
    if (control == nullptr && code == 0) {  // a menu item
        switch (id) {
            case Exit2:
                form.Exit1Click();
                return;
            case Options2:
                if (menus_.options)
                    menus_.options();
                return;
            case Openwithlist1:
                if (menus_.openWithList)
                    menus_.openWithList();
                return;
            case About1:
                if (menus_.about)
                    menus_.about();
                return;
            default:
                return;
        }
    }
    if (code == BN_CLICKED && (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
        if (control == focusing_)
            return;
        ChooseRadio(id);
        // Chosen by Space or by an accessibility action: what the mouse's release would run
        // runs now. A click's own release runs it after the click (Events).
        if (control != releasing_)
            RunRelease(id);
        return;
    }
    RunCommand(form, forms::MainEvents(), id, code, control);
}

void MainWindow::ChooseByArrow(HWND button, UINT key) {
    const int next = RadioNeighbour(
        Layout(), static_cast<std::size_t>(GetDlgCtrlID(button) - kFirstControlId), key);
    if (next < 0)
        return;
    HWND chosen = Control(Layout().controls[static_cast<std::size_t>(next)].name);
    SetFocus(chosen);
    ChooseRadio(kFirstControlId + next);
    RunRelease(kFirstControlId + next);
}

void MainWindow::RunRelease(int id) {
    for (const forms::EventHandler<forms::TfrmMain>& e : forms::MainEvents()) {
        if (e.event == forms::ControlEvent::MouseUp && IdOf(e.control) == id)
            e.Run(*form_);
    }
}

bool MainWindow::Notify(const NMHDR* header, LRESULT& result) {
    if (form_ == nullptr)
        return false;
    if (lstAlarm_->Notify(header, result))
        return true;
    return RunStep(*form_, forms::MainEvents(), adapters_, header, result);
}

void MainWindow::TrayMenu() {
    POINT at{};
    GetCursorPos(&at);
    // The menu takes the keys of the window that is the foreground's as it opens. The main
    // window may be hidden, and under X a hidden window cannot take the keyboard: a window of
    // one pixel under the menu's corner holds it while the menu is open. It is new each time and
    // shown without being activated, so that no window manager takes it over (Wine leaves such a
    // window to the program).
    HWND holder =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuHolderClass, "", WS_POPUP, at.x,
                        at.y, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowPos(holder, HWND_TOPMOST, at.x, at.y, 1, 1, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Wine gives the keyboard with the time of the last message taken from the queue, and the X
    // server ignores a request older than its last change of the keyboard: a message taken now
    // makes the request current.
    PostMessageA(holder, WM_NULL, 0, 0);
    MSG now{};
    PeekMessageA(&now, holder, WM_NULL, WM_NULL, PM_REMOVE);
    SetForegroundWindow(holder);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        trayMenu_, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, holder, nullptr));
    DestroyWindow(holder);
    // The menu closes properly only when the program gets a message after it.
    PostMessageA(Handle(), WM_NULL, 0, 0);
    if (chosen == HideShow1)
        form_->HideShow1Click();
    else if (chosen == Exit1)
        form_->Exit1Click();
}

void MainWindow::TrayMessage(LPARAM event) {
    switch (event) {
        case WM_LBUTTONDBLCLK:
        case NIN_BALLOONUSERCLICK:
            form_->Toggle();
            break;
        case WM_RBUTTONUP:
            TrayMenu();
            break;
        case WM_MOUSEMOVE:
            shell_->SetTrayTip(form_->TrayTipText());
            break;
        default:
            break;
    }
}

bool MainWindow::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (form_ == nullptr)
        return false;
    forms::TfrmMain& form = *form_;
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        // The taskbar came (back): the icon is added to it.
        form.WatchStatusArea();
        shell_->ShowTrayIcon();
        shell_->SetTrayTip(form.TrayTipText());
        return false;
    }
    if (message == ShowRequestMessage() && ShowRequestMessage() != 0) {
        if (wParam != 0)
            form.ShowFromTray();
        result = 0;
        return true;
    }
    switch (message) {
        case kTrayCallback:
            TrayMessage(lParam);
            result = 0;
            return true;
        case kRunPosted:
            shell_->RunPosted();
            result = 0;
            return true;
        case kShowReports:
            ShowReports();
            result = 0;
            return true;
        case WM_TIMER:
            if (wParam == kAlarmTimer) {
                // A wake before the minute it was meant for only waits for the rest.
                if (WokeEarly(IntoMinute())) {
                    ScheduleTick();
                } else {
                    TickNow();
                }
            } else if (wParam == kReportTimer) {
                KillTimer(Handle(), kReportTimer);
                ShowReports();
            }
            result = 0;
            return true;
        case WM_TIMECHANGE:
            // The clock was set: the minute may be another, and the wait to the next is wrong.
            TickNow();
            result = 0;
            return true;
        case WM_POWERBROADCAST:
            // Back from sleep: the minutes passed meanwhile are checked now, not at the next
            // minute's start.
            if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
                TickNow();
            return false;
        case WM_SHOWWINDOW:
            // The first show fills the editor's time and date from the clock.
            if (wParam != FALSE)
                form.FormShow();
            return false;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                iconic_ = true;
                form.WindowMinimised();
            } else if (iconic_ && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)) {
                iconic_ = false;
                form.WindowRestored();
            }
            return false;
        case WM_QUERYENDSESSION:
            result = TRUE;
            return true;
        case WM_ENDSESSION:
            if (wParam != FALSE) {
                form.EndSession("at the end of the session");
            } else {
                // The session goes on after all: saved, and the program runs on with its icon
                // (no taskbar is made again that would bring a removed one back).
                form.CommitData();
            }
            result = 0;
            return true;
        default:
            return false;
    }
}

void MainWindow::Close() {
    // Closing only hides the program; nothing is saved.
    if (form_ != nullptr)
        form_->HideToTray();
}

}  // namespace vantrel::win32
