// The windows' services on the Win32 dialogs and the shell: message boxes through MessageBoxA,
// the open-file dialog through GetOpenFileNameW, web addresses through ShellExecuteA.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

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

// The open-file dialog. A file is chosen by its name in wide characters and handed on in the
// program's code page (UTF-8 where the system honours the manifest's request); a name that the
// code page cannot hold is refused with a box, as if the dialog had been cancelled.
class Win32FileDialog final : public forms::FileDialogService {
  public:
    // The boxes the refusal is shown through; without them, a system message box.
    void SetBoxes(forms::MessageBoxService* boxes) { boxes_ = boxes; }
    std::string BrowseForFile(forms::Window* owner, const std::string& title,
                              const std::string& initialFolder,
                              const std::vector<FileFilter>& filter) override;

  private:
    forms::MessageBoxService* boxes_ = nullptr;
};

// The text in the code page, or none when converting it back would not give the same text: a
// character the code page lacks, or one it would only stand in for with a look-alike.
std::optional<std::string> InCodePage(std::wstring_view text, UINT codePage);

class ShellAddressOpener final : public forms::AddressOpener {
  public:
    void OpenAddress(const std::string& address) override;
};

}  // namespace vantrel::win32
