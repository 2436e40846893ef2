#include <sys/stat.h>

#include <cstdlib>

#include "platform/file_system.h"

namespace vantrel {

bool FileExists(const std::string& path) {
    // A NUL would cut the path short and test another one.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::filesystem::path UserConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        return {};
    }
    return std::filesystem::path(home) / ".config";
}

}  // namespace vantrel
