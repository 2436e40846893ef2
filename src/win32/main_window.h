// The main window: its controls built from the layout table with the menu bar, adapted to the
// forms' control interfaces, and every event carried to the window's handlers in
// forms::TfrmMain: the buttons, the spinners' steps, the digit fields, the file field, the menus,
// the tray icon and its menu, the alarm timer aligned to the wall-clock second, closing and
// minimising, the end of the session, and the request of a later start to show the window.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/untMain.h"
#include "win32/controls_win32.h"
#include "win32/form_window.h"
#include "win32/shell_win32.h"

namespace vantrel::win32 {

// The menu items, by the names the windows know them by. Their numbers keep clear of IDOK and
// IDCANCEL, which the dialog keys Return and Escape send.
enum MenuItem : UINT {
    File1 = 100,
    Exit2,  // File, Exit
    Tools1,
    Options2,  // Tools, Options
    Openwithlist1,
    About1,
    HideShow1,  // the tray menu
    N1,
    Exit1,
};

class MainWindow final : public FormWindow {
  public:
    // The other windows that the menus open.
    struct Menus {
        std::function<void()> options;       // Tools, Options
        std::function<void()> openWithList;  // Tools, Open with list
        std::function<void()> about;         // About
    };

    MainWindow();
    ~MainWindow() override;

    // Creates the hidden window with its menu and its controls.
    void Create();
    // Makes the window's handlers over its controls, once the Open-with window, which holds the
    // defaults table, exists.
    void Bind(forms::MainServices services, forms::ErrorReport& report,
              forms::TfrmOpenWith& openWith, Menus menus);
    // The alarm timer, from the first second on, and the watch of the status area.
    void StartTimers();
    // Asks the message loop to show the general error report's waiting boxes.
    void PostShowReports();

    forms::TfrmMain& Form() { return *form_; }
    Win32Shell& Shell() { return *shell_; }
    Win32Window& Window() { return *window_; }

    // The registered message by which a later start asks this copy to show its window.
    static UINT ShowRequestMessage();

  protected:
    void Command(int id, int code, HWND control) override;
    bool Notify(const NMHDR* header, LRESULT& result) override;
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Close() override;
    // Escape keeps the main window as it is.
    void Escape() override {}

  private:
    void Subclass(std::string_view name, UINT_PTR role);
    static LRESULT CALLBACK Events(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    // The radio button's neighbour in the arrow's direction is chosen, as a click chooses it.
    void ChooseByArrow(HWND button, UINT key);
    // What the release of a mouse button over that control runs, if anything.
    void RunRelease(int id);
    void TrayMenu();
    void TrayMessage(LPARAM event);
    void ScheduleTick();
    void TickNow();
    void ShowReports();

    Menus menus_;
    forms::ErrorReport* report_ = nullptr;
    HMENU trayMenu_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool iconic_ = false;
    std::unique_ptr<Win32Window> window_;
    std::unique_ptr<Win32StatusPanels> stat_;
    std::unique_ptr<Win32AlarmList> lstAlarm_;
    forms::Adapters adapters_;
    std::vector<std::pair<HWND, UINT_PTR>> subclassed_;
    // The control whose mouse-button release is being handled, and the radio button that is
    // being given the keyboard.
    HWND releasing_ = nullptr;
    HWND focusing_ = nullptr;
    std::unique_ptr<Win32Shell> shell_;
    std::unique_ptr<forms::TfrmMain> form_;
};

}  // namespace vantrel::win32
