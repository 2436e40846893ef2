#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"
#include "platform/user_folders_posix.h"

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

std::string MakeUserFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            continue;
        }
        const int error = errno;
        // mkdir may refuse an existing folder for another reason than EEXIST (a read-only
        // file system, a parent that cannot be written); a folder that is there will do.
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            continue;
        }
        return "Cannot create the folder '" + partial.string() +
               "': " + std::strerror(error == EEXIST ? ENOTDIR : error);
    }
    return {};
}

}  // namespace vantrel
