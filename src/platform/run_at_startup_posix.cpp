#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/autostart_entry.h"
#include "platform/file_system.h"
#include "platform/run_at_startup.h"

namespace fs = std::filesystem;

namespace vantrel {

namespace {

// Creates the folder and any missing folder above it, each readable by its owner alone; folders
// that exist keep their modes.
bool MakeFolders(const fs::path& folder) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The entry is written beside its final name and renamed over it, so that the session never
// reads half an entry and a failed write leaves the previous one whole.
void WriteEntry(const fs::path& entry, const std::string& text) {
    if (!MakeFolders(entry.parent_path())) {
        return;
    }
    std::string temp = entry.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), entry.c_str()) != 0) {
        ::unlink(temp.c_str());
    }
}

bool HoldsNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

}  // namespace

std::string DesktopExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';

    std::string value;
    for (const char c : quoted) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            default:
                value += c;
        }
    }
    return value;
}

std::string AutostartEntryText(std::string_view programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vantrel\n"
           "Exec=" +
           DesktopExecArgument(programPath) + " s\n";
}

fs::path UserAutostartEntry() {
    const fs::path base = UserConfigHome();
    return base.empty() ? fs::path() : base / "autostart" / "vantrel.desktop";
}

bool RunAtStartup(int mode, const std::string& location, const std::string& programPath) {
    if (location.empty() || HoldsNul(location)) {
        return false;
    }
    switch (mode) {
        case 0: {
            // Whatever the file holds, even nothing, the entry is there.
            struct stat st {};
            return ::lstat(location.c_str(), &st) == 0;
        }
        case 1:
            if (!programPath.empty() && !HoldsNul(programPath)) {
                WriteEntry(location, AutostartEntryText(programPath));
            }
            return false;
        case 2:
            ::unlink(location.c_str());
            return false;
        default:
            return false;
    }
}

bool RunAtStartup(int mode) {
    // Only a registration needs the program's path.
    return RunAtStartup(mode, UserAutostartEntry().string(), mode == 1 ? OwnProgramPath() : "");
}

std::string OwnProgramPath() {
    std::vector<char> buffer(256);
    std::string path;
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            path.assign(buffer.data(), static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    // When an upgrade has replaced the program file while it runs, the kernel names the old
    // file "<path> (deleted)", which no log-on could start: the entry names the program that
    // is at the path now, and nothing once no program is there.
    constexpr std::string_view deleted = " (deleted)";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 || !path.ends_with(deleted)) {
        return path;
    }
    path.resize(path.size() - deleted.size());
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string();
}

}  // namespace vantrel
