#include "win32/services_win32.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "win32/controls_win32.h"

namespace vantrel::win32 {

forms::BoxAnswer Win32MessageBoxes::Show(forms::Window* owner, const std::string& text,
                                         const std::string& caption, forms::BoxIcon icon,
                                         forms::BoxButtons buttons) {
    HWND window = HandleOf(owner);
    if (window == nullptr)
        window = main_;
    UINT style = icon == forms::BoxIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION;
    if (buttons == forms::BoxButtons::YesNo)
        style |= MB_YESNO;
    else if (buttons == forms::BoxButtons::YesNoDefaultNo)
        style |= MB_YESNO | MB_DEFBUTTON2;
    else
        style |= MB_OK;
    const int answer = MessageBoxA(window, text.c_str(), caption.c_str(), style);
    if (buttons == forms::BoxButtons::Ok)
        return forms::BoxAnswer::Ok;
    return answer == IDYES ? forms::BoxAnswer::Yes : forms::BoxAnswer::No;
}

std::string Win32FileDialog::BrowseForFile(forms::Window* owner, const std::string& title,
                                           const std::string& initialFolder,
                                           const std::vector<FileFilter>& filter) {
    const std::string filterText = FilterText(filter);
    // Room for a long path; the dialog says so when a choice does not fit.
    std::vector<char> file(32768, '\0');
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = HandleOf(owner);
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameA(&dialog) == FALSE)
        return {};
    return std::string(file.data());
}

void ShellAddressOpener::OpenAddress(const std::string& address) {
    // No owner, the verb "OPEN", no parameters, no working folder, shown; the result is not
    // looked at.
    ShellExecuteA(nullptr, "OPEN", address.c_str(), "", "", SW_SHOW);
}

}  // namespace vantrel::win32
