// The program: its command line read first, one copy per user, the four windows created hidden
// (the main window, Options, About, Open with defaults), the "s" switch for the hidden start, the
// lists loaded before the first tick, and the message loop.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/settings_store.h"
#include "core/text.h"
#include "forms/error_report.h"
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "platform/run_at_startup.h"
#include "platform/system_clock.h"
#include "platform/user_store.h"
#include "platform/win32_association_reader.h"
#include "win32/main_window.h"
#include "win32/one_copy.h"
#include "win32/services_win32.h"
#include "win32/small_windows.h"

namespace vantrel::win32 {

namespace {

bool MinimisedShow(int show) {
    return show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE;
}

// The program has no console: what the command line asks to be told comes in a box. Where its
// output is led to a file or a pipe ("vantrel.exe --version > version.txt", a script), the text
// goes there as well, with Windows' line ends.
int Tell(const std::string& text, UINT icon, int code) {
    HANDLE out = GetStdHandle(code == 0 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE &&
        (GetFileType(out) == FILE_TYPE_DISK || GetFileType(out) == FILE_TYPE_PIPE)) {
        std::string lines;
        for (char c : text)
            lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
        DWORD written = 0;
        WriteFile(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    }
    MessageBoxA(nullptr, text.c_str(), "Vantrel", MB_OK | icon);
    return code;
}

// For the installer's removal, which runs the installed program so that no console window
// shows: the log-on entry goes when it starts this program file. An entry that starts another
// program file (another installed copy, or a copy kept elsewhere) stays, and so does a value
// that is no text.
int RemoveLogOnEntry() {
    constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    constexpr const char* kEntry = "Vantrel";
    constexpr DWORD kText = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD size = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, kRunKey, kEntry, kText, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return 0;
    std::string command(size, '\0');
    if (RegGetValueA(HKEY_CURRENT_USER, kRunKey, kEntry, kText, nullptr, command.data(), &size) !=
        ERROR_SUCCESS)
        return 0;
    command.erase(std::find(command.begin(), command.end(), '\0'), command.end());
    if (!LogOnCommandNames(command, OwnProgramPath()))
        return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return 1;
    const LSTATUS deleted = RegDeleteValueA(key, kEntry);
    RegCloseKey(key);
    return deleted == ERROR_SUCCESS ? 0 : 1;
}

// The copies of this program file that run on this desktop, by their top-level windows.
struct RunningCopies {
    std::string program;
    std::vector<HWND> windows;
    std::vector<HANDLE> processes;
    std::vector<DWORD> ids;
};

BOOL CALLBACK FindCopyWindow(HWND window, LPARAM data) {
    auto& copies = *reinterpret_cast<RunningCopies*>(data);
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    if (id == GetCurrentProcessId())
        return TRUE;
    if (std::find(copies.ids.begin(), copies.ids.end(), id) != copies.ids.end()) {
        copies.windows.push_back(window);
        return TRUE;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
    if (process == nullptr)
        return TRUE;
    std::vector<char> image(32768);
    auto size = static_cast<DWORD>(image.size());
    if (QueryFullProcessImageNameA(process, 0, image.data(), &size) == FALSE ||
        !SameName(std::string_view(image.data(), size), copies.program)) {
        CloseHandle(process);
        return TRUE;
    }
    copies.ids.push_back(id);
    copies.processes.push_back(process);
    copies.windows.push_back(window);
    return TRUE;
}

// For the installer's removal and upgrade, which must not leave a running program's file
// behind: each copy of this program file is asked to end as at the end of the session (it
// saves, as it does then), and is waited for. Code 0 when none runs any more.
int EndRunningCopies() {
    RunningCopies copies{OwnProgramPath(), {}, {}, {}};
    if (copies.program.empty())
        return 1;
    EnumWindows(FindCopyWindow, reinterpret_cast<LPARAM>(&copies));
    // A copy that hangs does not hold the installer for long.
    constexpr UINT kAnswerWithinMs = 10000;
    constexpr DWORD kEndWithinMs = 30000;
    bool agreed = true;
    for (HWND window : copies.windows) {
        DWORD_PTR answer = TRUE;
        if (SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP,
                                SMTO_ABORTIFHUNG, kAnswerWithinMs, &answer) != 0 &&
            answer == FALSE)
            agreed = false;
    }
    for (HWND window : copies.windows) {
        SendMessageTimeoutA(window, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_CLOSEAPP,
                            SMTO_ABORTIFHUNG, kAnswerWithinMs, nullptr);
    }
    bool ended = agreed;
    for (HANDLE process : copies.processes) {
        if (agreed && WaitForSingleObject(process, kEndWithinMs) != WAIT_OBJECT_0)
            ended = false;
        CloseHandle(process);
    }
    return ended ? 0 : 1;
}

int Run(int show, bool hidden) {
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
    using vantrel::CommandLine;
    constexpr vantrel::CommandLineSystem kWindows = vantrel::CommandLineSystem::Windows;
    // Read before the one-copy check: none of these options reaches or starts a copy.
    const std::vector<std::string> arguments(__argv + (__argc > 0 ? 1 : 0), __argv + __argc);
    const CommandLine line = vantrel::ParseCommandLine(arguments, kWindows);
    switch (line.action) {
        case CommandLine::Action::Run:
            return vantrel::win32::Run(show, line.hiddenStart);
        case CommandLine::Action::Help:
            return vantrel::win32::Tell(vantrel::UsageText(kWindows), MB_ICONINFORMATION, 0);
        case CommandLine::Action::Version:
            return vantrel::win32::Tell(vantrel::VersionText(VANTREL_VERSION), MB_ICONINFORMATION,
                                        0);
        case CommandLine::Action::RemoveLogOn:
            return vantrel::win32::RemoveLogOnEntry();
        case CommandLine::Action::EndRunningCopy:
            return vantrel::win32::EndRunningCopies();
        case CommandLine::Action::Error:
            return vantrel::win32::Tell(vantrel::CommandLineErrorText(line, kWindows), MB_ICONERROR,
                                        vantrel::kCommandLineErrorExit);
    }
    return vantrel::kCommandLineErrorExit;
}
