#include "platform/gio_association_reader.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/text.h"
#include "platform/desktop_associations.h"

namespace vantrel {

namespace {

template <auto Free>
struct GDeleter {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};
using GText = std::unique_ptr<char, GDeleter<g_free>>;
using GTextList = std::unique_ptr<char*, GDeleter<g_strfreev>>;
using GApp = std::unique_ptr<GAppInfo, GDeleter<g_object_unref>>;

// The names of a key path from the root, as written; one leading '\' is dropped and the empty
// path is the root, with no names.
std::vector<std::string> KeyNames(std::string_view path) {
    if (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    std::vector<std::string> names;
    if (path.empty()) {
        return names;
    }
    for (std::size_t start = 0;;) {
        std::size_t end = path.find('\\', start);
        names.push_back(std::string(path.substr(start, end - start)));
        if (end == std::string_view::npos) {
            return names;
        }
        start = end + 1;
    }
}

// The MIME type of an extension by name alone; a type GIO does not know is no type. GIO also
// calls a guess unsure whenever two globs match a name, whatever their weights: that would
// take the type away from everyday documents (.html, .py, .json), so the best-weighted match
// stands.
std::string TypeOfExtension(const std::string& ext) {
    if (ext.find('\0') != std::string::npos) {
        return {};
    }
    const std::string name = "x" + ext;
    GText type(g_content_type_guess(name.c_str(), nullptr, 0, nullptr));
    if (!type || g_content_type_is_unknown(type.get())) {
        return {};
    }
    return type.get();
}

// A type key names its type in any letter case, but GIO knows a type only by its own spelling
// (audio/AMR, application/vnd.ms-word.document.macroEnabled.12): the spelling the MIME
// databases' type lists give, or the name as given when no list holds it. GIO itself offers
// no such lookup (its list of registered types is in lower case).
std::string TypeSpelling(const std::string& name) {
    std::vector<std::string> dirs = {g_get_user_data_dir()};
    for (const char* const* dir = g_get_system_data_dirs(); *dir != nullptr; ++dir) {
        dirs.emplace_back(*dir);
    }
    std::optional<std::string> match;
    for (const std::string& dir : dirs) {
        GText file(g_build_filename(dir.c_str(), "mime", "types", nullptr));
        char* contents = nullptr;
        gsize length = 0;
        if (!g_file_get_contents(file.get(), &contents, &length, nullptr)) {
            continue;
        }
        GText owner(contents);
        for (std::string_view rest(contents, length); !rest.empty();) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view type = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            if (type == name) {
                return name;
            }
            if (!match && SameName(type, name)) {
                match = std::string(type);
            }
        }
    }
    return match.value_or(name);
}

// Files that are themselves programs: shell scripts, AppImages and executables.
bool RunsByItself(const std::string& type) {
    static constexpr std::array kProgramTypes = {
        "application/x-executable",
        "application/x-pie-executable",
        "application/vnd.appimage",
        "application/x-iso9660-appimage",
    };
    if (g_content_type_is_a(type.c_str(), "application/x-shellscript")) {
        return true;
    }
    for (const char* t : kProgramTypes) {
        if (g_content_type_equals(type.c_str(), t)) {
            return true;
        }
    }
    return false;
}

bool IsFieldCode(const char* arg) {
    // The current field codes and the deprecated ones, which launchers drop.
    return arg[0] == '%' && arg[1] != '\0' && arg[2] == '\0' &&
           std::strchr("fFuUickdDnNvm", arg[1]) != nullptr;
}

// "program %1", or empty when the resolution could not read the program back from it whole.
std::string CommandOfProgram(const std::string& program) {
    if (program.empty()) {
        return {};
    }
    std::string command = program.find(' ') == std::string::npos ? program : '"' + program + '"';
    command += " %1";
    if (ProgramPathOfCommand(command) != program) {
        return {};
    }
    return command;
}

}  // namespace

std::string OpenCommandOfExec(std::string_view exec) {
    const std::string line(exec);
    if (line.find('\0') != std::string::npos) {
        return {};
    }
    int argc = 0;
    char** argv = nullptr;
    if (!g_shell_parse_argv(line.c_str(), &argc, &argv, nullptr)) {
        return {};
    }
    GTextList args(argv);
    for (int i = 1; i < argc; ++i) {
        if (!IsFieldCode(argv[i])) {
            return {};
        }
    }
    return CommandOfProgram(argv[0]);
}

namespace {

// The open command of a type, or nothing when the type has no open verb.
std::optional<std::string> OpenCommand(const std::string& type, const std::string& opener) {
    if (RunsByItself(type)) {
        return std::string(kRunsByItselfCommand);
    }
    // The desktop's default for the type, or for a type it derives from.
    GApp app(g_app_info_get_default_for_type(type.c_str(), FALSE));
    if (!app) {
        return std::nullopt;
    }
    std::string command;
    if (G_IS_DESKTOP_APP_INFO(app.get()) &&
        !g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(app.get()), "Terminal")) {
        if (const char* exec = g_app_info_get_commandline(app.get())) {
            command = OpenCommandOfExec(exec);
        }
    }
    if (!command.empty()) {
        return command;
    }
    // The entry cannot be run directly with the file: the desktop's opener runs it as the
    // desktop would, or there is no default at all.
    GText found(g_find_program_in_path(opener.c_str()));
    command = found ? CommandOfProgram(opener) : std::string();
    if (command.empty()) {
        return std::nullopt;
    }
    return command;
}

struct Key {
    bool exists = false;
    std::string text;
};

Key Look(std::string_view keyPath, const std::string& opener) {
    const std::vector<std::string> names = KeyNames(keyPath);
    if (names.empty()) {
        return {true, {}};
    }
    const std::string& first = names.front();
    if (first.find('/') == std::string::npos) {
        if (names.size() > 1) {
            return {};
        }
        // Extensions that differ only in case are one key, with one type (.C is .c).
        std::string type = TypeOfExtension(FoldCase(first));
        return {!type.empty(), type};
    }
    // A type key: <type>, <type>\shell, <type>\shell\open and <type>\shell\open\command all
    // stand or fall with the open command.
    static constexpr std::array<std::string_view, 3> kOpenPath = {"shell", "open", "command"};
    if (names.size() - 1 > kOpenPath.size()) {
        return {};
    }
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (!SameName(names[i], kOpenPath[i - 1])) {
            return {};
        }
    }
    std::optional<std::string> command = OpenCommand(TypeSpelling(first), opener);
    if (!command) {
        return {};
    }
    const bool isCommandKey = names.size() - 1 == kOpenPath.size();
    return {true, isCommandKey ? *command : std::string()};
}

}  // namespace

GioAssociationReader::GioAssociationReader(std::string opener) : opener_(std::move(opener)) {}

std::string GioAssociationReader::ReadDefaultText(std::string_view keyPath) const {
    return Look(keyPath, opener_).text;
}

bool GioAssociationReader::KeyExists(std::string_view keyPath) const {
    return Look(keyPath, opener_).exists;
}

std::unique_ptr<AssociationReader> DesktopAssociations() {
    return std::make_unique<GioAssociationReader>();
}

}  // namespace vantrel
