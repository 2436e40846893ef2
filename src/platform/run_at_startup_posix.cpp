#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "platform/autostart_entry.h"
#include "platform/run_at_startup.h"
#include "platform/user_folders_posix.h"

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

bool HoldsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// The file's text, or nothing when it cannot be read (a folder, no permission).
std::optional<std::string> ReadText(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// What the session would start: a file whose desktop entry says it is not to be started
// counts as no entry. Any other file in the entry's place, readable or not, is the entry.
bool EntryPresent(const std::string& location) {
    struct stat st {};
    if (::lstat(location.c_str(), &st) != 0)
        return false;
    if (::stat(location.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    const std::optional<std::string> text = ReadText(location);
    return !text || !AutostartEntryDisabled(*text);
}

bool SameFile(const std::string& a, const char* b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The path the system reports for the running file. When an upgrade has replaced the file, the
// system marks the path " (deleted)"; the path without the mark names the new program, and
// nothing is named once no program is there.
std::string SystemProgramPath() {
    std::vector<char> buffer(256);
    std::string path;
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            path.assign(buffer.data(), static_cast<std::size_t>(n));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    constexpr std::string_view kDeleted = " (deleted)";
    if (!path.ends_with(kDeleted) || SameFile(path, "/proc/self/exe"))
        return path;
    path.resize(path.size() - kDeleted.size());
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string();
}

// base / path without "." steps and repeated slashes (".." stays: a link may stand before it);
// empty when neither is absolute.
fs::path AbsoluteFrom(const fs::path& base, const fs::path& path) {
    const fs::path joined = path.is_absolute() ? path : base / path;
    if (!joined.is_absolute())
        return {};
    fs::path clean;
    for (const fs::path& part : joined) {
        if (!part.empty() && part != ".")
            clean /= part;
    }
    return clean;
}

bool IsExecutableFile(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(file.c_str(), X_OK) == 0;
}

std::string& RememberedProgramPath() {
    static std::string path;
    return path;
}

// The search path of a shell started without PATH.
std::string DefaultSearchPath() {
    const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0)
        return "/bin:/usr/bin";
    std::string path(size, '\0');
    ::confstr(_CS_PATH, path.data(), size);
    path.resize(size - 1);
    return path;
}

}  // namespace

bool AutostartEntryDisabled(std::string_view text) {
    bool inEntryGroup = false;
    std::string_view hidden, enabled;  // the last value of each key
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimView(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string_view::npos)
            continue;
        const std::string_view key = TrimView(line.substr(0, equals));
        const std::string_view value = TrimView(line.substr(equals + 1));
        if (key == "Hidden")
            hidden = value;
        else if (key == "X-GNOME-Autostart-enabled")
            enabled = value;
    }
    return hidden == "true" || hidden == "1" || enabled == "false" || enabled == "0";
}

std::string StartedProgramPath(std::string_view argv0, const fs::path& startFolder,
                               std::string_view searchPath) {
    if (argv0.empty() || HoldsNul(argv0))
        return {};
    if (argv0.find('/') != std::string_view::npos)
        return AbsoluteFrom(startFolder, fs::path(argv0)).string();
    // A bare name: the folders of the search path in order, a blank one meaning the start
    // folder, and the first executable file there of that name.
    for (;;) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        const fs::path candidate =
            AbsoluteFrom(startFolder, fs::path(folder.empty() ? "." : folder) / argv0);
        if (!candidate.empty() && IsExecutableFile(candidate))
            return candidate.string();
        if (colon == std::string_view::npos)
            return {};
        searchPath.remove_prefix(colon + 1);
    }
}

std::string DesktopStringValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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
            case ' ':
                // The key file drops blanks around a value; only the escaped form keeps them.
                value += i == 0 || i + 1 == text.size() ? "\\s" : " ";
                break;
            default:
                value += c;
        }
    }
    return value;
}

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
    return DesktopStringValue(quoted);
}

std::string AutostartEntryText(std::string_view programPath) {
    // TryExec: once the program is removed, the desktop skips the entry instead of failing to
    // start a program that is gone at every log-on.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vantrel\n"
           "TryExec=" +
           DesktopStringValue(programPath) +
           "\n"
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
        case 0:
            return EntryPresent(location);
        case 1:
            if (!programPath.empty() && !HoldsNul(programPath)) {
                WriteEntry(location, AutostartEntryText(programPath));
            }
            return false;
        case 2:
            // An entry that the desktop is told not to start counts as none, so there is
            // nothing to delete: it may be the user's way of turning off an entry of the system.
            if (EntryPresent(location))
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

void RememberProgramPath(const char* argv0) {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    const char* searchPath = std::getenv("PATH");
    std::string started = argv0 == nullptr
                              ? std::string()
                              : StartedProgramPath(argv0, error ? fs::path() : folder,
                                                   searchPath ? searchPath : DefaultSearchPath());
    // A name that does not lead to this program (a start under another name, a search path
    // changed since) gives way to the system's path, read while the file is still the one
    // that runs.
    if (started.empty() || !SameFile(started, "/proc/self/exe"))
        started = SystemProgramPath();
    RememberedProgramPath() = started;
}

std::string OwnProgramPath() {
    const std::string& remembered = RememberedProgramPath();
    return remembered.empty() ? SystemProgramPath() : remembered;
}

}  // namespace vantrel
