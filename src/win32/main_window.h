// The main window: its controls built from the layout table with the menu bar, the tray icon
// with its menu, hiding instead of closing or minimising, the alarm timer aligned to the
// wall-clock second, the end of the session, and the request of a later start to show it.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win32/controls_win32.h"
#include "win32/form_builder.h"

namespace vantrel::win32 {

// The tray icon's callback message; its lParam carries the mouse message.
inline constexpr UINT kTrayCallback = WM_USER + 1;

// The menu items, by the names the windows know them by.
enum MenuItem : UINT {
    File1 = 1,
    Exit2,  // File, Exit
    Tools1,
    Options2,  // Tools, Options
    Openwithlist1,
    About1,
    HideShow1,  // the tray menu
    N1,
    Exit1,
};

// The taskbar's notification-area icon of a window.
class TrayIcon {
  public:
    explicit TrayIcon(HWND window);
    // Adds the icon with the tip "Vantrel"; false when there is no status area to take it.
    bool Add();
    void SetTip(const std::string& text);
    void Remove();
    bool Added() const { return added_; }

  private:
    NOTIFYICONDATAA data_{};
    bool added_ = false;
};

class MainWindow final : public FormWindow {
  public:
    // What the program does at the window's events; a hook left empty does nothing.
    struct Hooks {
        std::function<void()> tick;          // every second, at the start of the second
        std::function<bool()> exit;          // Exit: saves; false keeps the program running
        std::function<void()> endSession;    // the session ends: saves
        std::function<void()> options;       // Tools, Options
        std::function<void()> openWithList;  // Tools, Open with list
        std::function<void()> about;         // About
        // The general error report's turn: true when a box of another kind is open and the
        // reports must wait a little longer.
        std::function<bool()> showReports;
        std::function<void(int id, int code)> command;       // the controls' events
        std::function<bool(const NMHDR*, LRESULT&)> notify;  // the controls' notifications
    };

    MainWindow();
    ~MainWindow() override;

    // Creates the hidden window with its menu and adds the tray icon.
    void Create(Hooks hooks);
    // The other windows of the program, which hide and come back with this one.
    void SetCompanions(std::vector<HWND> companions) { companions_ = std::move(companions); }

    bool Shown() const;
    // The tray toggle: shows the window (and the companions that were open) or hides them all.
    void Toggle();
    void ShowFromTray();
    void HideToTray();
    // Exit: runs the exit hook, then removes the icon and ends the message loop.
    void Exit();
    void PostShowReports();
    TrayIcon& Tray() { return *tray_; }

    // The registered message by which a later start asks this copy to show its window.
    static UINT ShowRequestMessage();

    // Adapters of the controls, by their names in the layout table: the report list, fields,
    // buttons, spinners, the list box, the combo box and the date picker; the two panels as
    // windows that are shown and hidden.
    Win32Window& Window() { return *window_; }
    Win32StatusPanels& Stat() { return *stat_; }
    template <class T>
    T& Get(const std::string& name) {
        return dynamic_cast<T&>(*adapters_.at(name));
    }
    Win32ReportList& LstAlarm() { return Get<Win32ReportList>("LstAlarm"); }
    Win32ComboBox& CmbFile() { return Get<Win32ComboBox>("CmbFile"); }
    Win32Window& Panel(const std::string& name) { return *panels_.at(name); }

  protected:
    void Command(int id, int code, HWND control) override;
    bool Notify(const NMHDR* header, LRESULT& result) override;
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Close() override;

  private:
    void TrayMenu();
    void ScheduleTick();
    void TrayMessage(LPARAM event);
    void MakeAdapters();

    Hooks hooks_;
    HMENU trayMenu_ = nullptr;
    UINT taskbarCreated_ = 0;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<Win32Window> window_;
    std::unique_ptr<Win32StatusPanels> stat_;
    std::map<std::string, std::unique_ptr<forms::Control>> adapters_;
    std::map<std::string, std::unique_ptr<Win32Window>> panels_;
    std::vector<HWND> companions_;
    std::vector<HWND> hiddenCompanions_;
};

}  // namespace vantrel::win32
