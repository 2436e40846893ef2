// The program's shell on the Windows desktop: the notification-area icon, hiding and showing the
// program's windows with the main window, actions posted to the message loop, and its end.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/untMain.h"

namespace vantrel::win32 {

// The tray icon's callback message; its lParam carries the mouse message.
inline constexpr UINT kTrayCallback = WM_USER + 1;

// The longest beginning of the text that fits into room bytes and ends where a character of the
// code page ends: a character is never cut in two, also not one the text was cut within before.
std::string TipText(std::string_view text, std::size_t room, UINT codePage);

// The taskbar's notification-area icon of a window.
class TrayIcon {
  public:
    explicit TrayIcon(HWND window);
    // Adds the icon with the tip "Vantrel"; false when the shell did not take it.
    bool Add();
    void SetTip(const std::string& text);
    void Remove();
    bool Added() const { return added_; }

  private:
    NOTIFYICONDATAA data_{};
    bool added_ = false;
};

// Whether the one open box or dialog of this program (a message box or the open-file dialog)
// is there, shown or hidden with its owner.
bool ProgramBoxOpen();

class Win32Shell final : public forms::ProgramShell {
  public:
    // posted: the window message that runs the next posted action (RunPosted).
    Win32Shell(HWND main, UINT posted);

    // The windows that go to the tray with the main window and come back with it.
    void SetOtherWindows(std::vector<HWND> windows) { others_ = std::move(windows); }
    // Runs the oldest posted action; the main window calls it for each posted message.
    void RunPosted();

    bool StatusAreaAvailable() const override;
    void ShowTrayIcon() override;
    void RemoveTrayIcon() override;
    void SetTrayTip(const std::string& tip) override;
    bool MainVisible() const override;
    bool MainMinimised() const override;
    void MinimiseMain() override;
    void HideProgram() override;
    void ShowProgram() override;
    void BringBackHidden() override;
    void Post(std::function<void()> action) override;
    void Quit(int code) override;
    void Log(const std::string& line) override;

  private:
    HWND main_;
    UINT posted_;
    TrayIcon tray_;
    std::vector<HWND> others_;
    // The other windows and open boxes that went to the tray with the main window.
    std::vector<HWND> hiddenWith_;
    std::deque<std::function<void()>> actions_;
};

}  // namespace vantrel::win32
