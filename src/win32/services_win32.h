// The windows' services on the Win32 dialogs and the shell: message boxes through MessageBoxA,
// the open-file dialog through GetOpenFileNameA, web addresses through ShellExecuteA.
#pragma once

#include <windows.h>

#include "forms/services.h"

namespace vantrel::win32 {

// Modal boxes owned by the given window, or by the application's main window when none is
// given. While a box is open its message loop keeps dispatching the timer's ticks.
class Win32MessageBoxes final : public forms::MessageBoxService {
  public:
    void SetMainWindow(HWND main) { main_ = main; }
    forms::BoxAnswer Show(forms::Window* owner, const std::string& text, const std::string& caption,
                          forms::BoxIcon icon, forms::BoxButtons buttons) override;

  private:
    HWND main_ = nullptr;
};

class Win32FileDialog final : public forms::FileDialogService {
  public:
    std::string BrowseForFile(forms::Window* owner, const std::string& title,
                              const std::string& initialFolder,
                              const std::vector<FileFilter>& filter) override;
};

class ShellAddressOpener final : public forms::AddressOpener {
  public:
    void OpenAddress(const std::string& address) override;
};

}  // namespace vantrel::win32
