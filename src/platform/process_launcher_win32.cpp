#include <windows.h>

#include <string>

#include "platform/process_launcher.h"

namespace vantrel {

void ProcessLauncher::LaunchFile(const std::string& file, const std::string& openWith) try {
    // No application name: the program is the first quoted token of the command line, which
    // CreateProcessA may change while it works, so it gets a copy it can write to.
    std::string commandLine = LaunchCommandLine(file, openWith);
    // The record's size is that of this build: 104 bytes in a 64-bit program, 68 in a 32-bit one.
    STARTUPINFOA startup{};
    startup.cb = sizeof(STARTUPINFOA);
    PROCESS_INFORMATION started{};
    // No handle of this program is inherited; the new process gets this program's environment
    // and current folder and runs on by itself. A start that fails leaves no trace.
    CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                   &startup, &started);
    if (started.hProcess != nullptr) {
        CloseHandle(started.hProcess);
    }
    if (started.hThread != nullptr) {
        CloseHandle(started.hThread);
    }
} catch (...) {
    // A start that cannot even be tried (no memory for its command line) is as silent as one
    // that fails.
}

}  // namespace vantrel
