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
    if (!MakeUserFolders(entry.parent_path()).empty()) {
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
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace vantrel
