#include <sys/stat.h>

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

}  // namespace vantrel
