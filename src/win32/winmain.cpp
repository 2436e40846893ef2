// The program: one copy per user, the four windows created hidden (the main window, Options,
// About, Open with defaults), the "s" switch for the hidden start, and the message loop.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "forms/error_report.h"
#include "platform/win32_association_reader.h"
#include "win32/main_window.h"
#include "win32/services_win32.h"
#include "win32/small_windows.h"

namespace vantrel::win32 {

namespace {

// Every box of the windows goes through the general error report, so that reports wait while
// one is open.
class ReportedBoxes final : public forms::MessageBoxService {
  public:
    explicit ReportedBoxes(forms::ErrorReport& report) : report_(report) {}
    forms::BoxAnswer Show(forms::Window* owner, const std::string& text, const std::string& caption,
                          forms::BoxIcon icon, forms::BoxButtons buttons) override {
        return report_.Box(owner, text, caption, icon, buttons);
    }

  private:
    forms::ErrorReport& report_;
};

// The recent-files list: the items of the main window's file field.
class ComboRecentList final : public forms::RecentList {
  public:
    explicit ComboRecentList(MainWindow& main) : main_(main) {}
    std::vector<std::string> RecentFiles() const override { return main_.CmbFile().Items(); }
    void ClearRecentFiles() override { main_.CmbFile().SetItems({}); }

  private:
    MainWindow& main_;
};

// One copy per user: a named mutex of the user's, held for the program's life.
std::string OneCopyName() {
    char user[257] = {};
    DWORD size = sizeof user;
    if (GetUserNameA(user, &size) == FALSE)
        user[0] = '\0';
    return std::string("Global\\Korvath.Vantrel.") + user;
}

bool HiddenStart() {
    return __argc >= 2 && std::strcmp(__argv[1], "s") == 0;
}

bool MinimisedShow(int show) {
    return show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE;
}

int Run(int show) {
    const bool hidden = HiddenStart();
    HANDLE oneCopy = CreateMutexA(nullptr, FALSE, OneCopyName().c_str());
    if (oneCopy != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        // The running copy shows its window, unless this start was the hidden one.
        AllowSetForegroundWindow(ASFW_ANY);
        PostMessageA(HWND_BROADCAST, MainWindow::ShowRequestMessage(), hidden ? 0 : 1, 0);
        CloseHandle(oneCopy);
        return 0;
    }

    RegisterClasses(GetModuleHandleA(nullptr));
    Win32MessageBoxes systemBoxes;
    MainWindow main;
    forms::ErrorReport report(systemBoxes, [&main] { main.PostShowReports(); });
    ReportedBoxes boxes(report);
    Win32FileDialog files;
    ShellAddressOpener opener;
    Win32AssociationReader associations;
    RunKeyEntry entry;
    ComboRecentList recent(main);

    OptionsWindow options(entry, recent);
    AboutWindow about(opener, VANTREL_DEVELOPER_PAGE);
    OpenWithWindow openWith(associations, boxes, files);

    MainWindow::Hooks hooks;
    hooks.options = [&] { options.Form().ShowFromMenu(); };
    hooks.about = [&] { about.Form().ShowFromMenu(); };
    hooks.openWithList = [&] { openWith.Form().ShowFromMenu(); };
    hooks.showReports = [&] { return report.ShowReports(IsWindowEnabled(main.Handle()) == FALSE); };
    main.Create(std::move(hooks));
    systemBoxes.SetMainWindow(main.Handle());
    report.SetOwner(&main.Window());
    options.Create(nullptr);
    about.Create(nullptr);
    openWith.Create(nullptr);
    openWith.Form().SetErrorReport(
        [&report](const std::string& message) { report.ReportError(message); });
    main.SetCompanions({options.Handle(), about.Handle(), openWith.Handle()});

    if (hidden || MinimisedShow(show)) {
        if (!main.Tray().Added())
            ShowWindow(main.Handle(), SW_SHOWMINNOACTIVE);  // no status area: the taskbar
    } else {
        main.ShowFromTray();
    }

    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && IsDialogMessageA(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (oneCopy != nullptr)
        CloseHandle(oneCopy);
    return static_cast<int>(message.wParam);
}

}  // namespace

}  // namespace vantrel::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    return vantrel::win32::Run(show);
}
