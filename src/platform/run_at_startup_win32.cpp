#include <windows.h>

#include <string>
#include <vector>

#include "platform/run_at_startup.h"

namespace vantrel {

namespace {

// Written so; the registry matches key names without regard to case.
constexpr const char* kRunKey = "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\run";
constexpr const char* kEntryName = "Vantrel";

}  // namespace

bool RunAtStartup(int mode, const std::string& location, const std::string& programPath) {
    if (mode < 0 || mode > 2 || location.empty()) {
        return false;
    }
    HKEY key = nullptr;
    // Opened, never created: without a Run key there is nothing that starts programs at log-on.
    if (RegOpenKeyA(HKEY_CURRENT_USER, location.c_str(), &key) != ERROR_SUCCESS) {
        return false;
    }
    bool found = false;
    if (mode == 0) {
        // A value of any type and any content counts: only its size is asked for.
        DWORD size = 0;
        found =
            RegQueryValueExA(key, kEntryName, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    } else if (mode == 1) {
        std::string command = '"' + programPath + "\" s";
        RegSetValueExA(key, kEntryName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1));
    } else {
        RegDeleteValueA(key, kEntryName);
    }
    RegCloseKey(key);
    return found;
}

bool RunAtStartup(int mode) {
    return RunAtStartup(mode, kRunKey, mode == 1 ? OwnProgramPath() : std::string());
}

// Windows reports the module's path as it was loaded; a running program file cannot be
// replaced there.
void RememberProgramPath(const char*) {}

std::string OwnProgramPath() {
    // MAX_PATH is enough unless the program lies on a long path; a cut path would start nothing.
    std::vector<char> path(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            return std::string(path.data(), length);
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace vantrel
