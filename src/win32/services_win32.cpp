#include "win32/services_win32.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "win32/controls_win32.h"
#include "win32/form_window.h"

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
    ReturnKeyboardTo(window);
    if (buttons == forms::BoxButtons::Ok)
        return forms::BoxAnswer::Ok;
    return answer == IDYES ? forms::BoxAnswer::Yes : forms::BoxAnswer::No;
}

namespace {

// A text of the program, in the code page, as wide characters for the wide functions.
std::wstring Widen(std::string_view text, UINT codePage = CP_ACP) {
    if (text.empty())
        return {};
    const int size =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

constexpr const char* kNameOutsideCodePage =
    "The name of the chosen file holds characters that this system's code page cannot hold, so "
    "Vantrel could not start it. Rename the file, or choose another";

}  // namespace

std::optional<std::string> InCodePage(std::wstring_view text, UINT codePage) {
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    if (Widen(bytes, codePage) != text)
        return std::nullopt;
    return bytes;
}

std::string Win32FileDialog::BrowseForFile(forms::Window* owner, const std::string& title,
                                           const std::string& initialFolder,
                                           const std::vector<FileFilter>& filter) {
    // The pairs keep their NULs through the conversion.
    const std::wstring filterText = Widen(FilterText(filter));
    const std::wstring titleText = Widen(title);
    const std::wstring folder = Widen(initialFolder);
    // Room for a long path; the dialog says so when a choice does not fit.
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = HandleOf(owner);
    dialog.lpstrFilter = filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = titleText.c_str();
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const BOOL chosenFile = GetOpenFileNameW(&dialog);
    ReturnKeyboardTo(dialog.hwndOwner);
    if (chosenFile == FALSE)
        return {};
    // Where the code page is not UTF-8, a name it cannot hold would reach the field as question
    // marks, which name no file.
    std::optional<std::string> chosen = InCodePage(file.data(), CP_ACP);
    if (!chosen) {
        if (boxes_ != nullptr) {
            boxes_->Show(owner, kNameOutsideCodePage, "Error", forms::BoxIcon::Error,
                         forms::BoxButtons::Ok);
        } else {
            MessageBoxA(HandleOf(owner), kNameOutsideCodePage, "Error", MB_ICONERROR | MB_OK);
            ReturnKeyboardTo(HandleOf(owner));
        }
        return {};
    }
    return *chosen;
}

void ShellAddressOpener::OpenAddress(const std::string& address) {
    // No owner, the verb "OPEN", no parameters, no working folder, shown; the result is not
    // looked at.
    ShellExecuteA(nullptr, "OPEN", address.c_str(), "", "", SW_SHOW);
}

}  // namespace vantrel::win32
