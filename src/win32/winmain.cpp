// The program: one copy per user, the four windows created hidden (the main window, Options,
// About, Open with defaults), the "s" switch for the hidden start, the lists loaded before the
// first tick, and the message loop.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/settings_store.h"
#include "forms/error_report.h"
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "platform/system_clock.h"
#include "platform/user_store.h"
#include "platform/win32_association_reader.h"
#include "win32/main_window.h"
#include "win32/one_copy.h"
#include "win32/services_win32.h"
#include "win32/small_windows.h"

namespace vantrel::win32 {

namespace {

// The switch is the whole first argument, exactly the lower-case "s".
bool HiddenStart() {
    return __argc >= 2 && std::strcmp(__argv[1], "s") == 0;
}

bool MinimisedShow(int show) {
    return show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE;
}

int Run(int show) {
    const bool hidden = HiddenStart();
    HANDLE oneCopy = CreateMutexW(nullptr, FALSE, OneCopyName().c_str());
    if (oneCopy != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        // The running copy shows its window, unless this start was the hidden one.
        AllowSetForegroundWindow(ASFW_ANY);
        PostMessageA(HWND_BROADCAST, MainWindow::ShowRequestMessage(), hidden ? 0 : 1, 0);
        CloseHandle(oneCopy);
        return 0;
    }

    RegisterClasses(GetModuleHandleA(nullptr));
    SystemClock clock;
    ProcessLauncher launcher;
    Win32AssociationReader associations;
    Win32FileDialog files;
    ShellAddressOpener opener;
    RunKeyEntry entry;
    SettingsSession settings(FindUserStore().open);
    Win32MessageBoxes systemBoxes;

    MainWindow main;
    // Every box of the windows goes through the general error report, so that reports wait
    // while one is open.
    forms::ErrorReport report(systemBoxes, [&main] { main.PostShowReports(); });
    files.SetBoxes(&report);
    main.Create();
    systemBoxes.SetMainWindow(main.Handle());
    // The main window's handlers hold the defaults table of the Open-with window, so that
    // window is made before them; it stays hidden until asked for.
    OpenWithWindow openWith(associations, report, files);
    openWith.Create(nullptr);
    AboutWindow about(opener, VANTREL_DEVELOPER_PAGE);
    std::unique_ptr<OptionsWindow> options;
    main.Bind(forms::MainServices{clock, launcher, associations, files, FileExists, &settings},
              report, openWith.Form(),
              {[&] { options->Form().ShowFromMenu(); }, [&] { openWith.Form().ShowFromMenu(); },
               [&] { about.Form().ShowFromMenu(); }});
    forms::TfrmMain& form = main.Form();
    form.FormCreate(hidden);
    options = std::make_unique<OptionsWindow>(entry, form, form);
    options->Create(nullptr);
    about.Create(nullptr);
    main.Shell().SetOtherWindows({options->Handle(), about.Handle(), openWith.Handle()});

    // The lists come before the first tick, whatever kind of start this is.
    form.LoadSettings();
    if (MinimisedShow(show)) {
        form.HideToTray();
    } else {
        ShowWindow(main.Handle(), SW_SHOW);
        SetForegroundWindow(main.Handle());
    }
    main.StartTimers();

    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && (PressFocusedButton(message) || IsDialogMessageA(root, &message)))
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
