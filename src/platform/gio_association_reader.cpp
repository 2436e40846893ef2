#include "platform/gio_association_reader.h"

#include <dlfcn.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/text.h"
#include "platform/desktop_associations.h"

namespace vantrel {

namespace {

// GIO is loaded at the first resolution, not at the program's start: a program that waits in
// the tray for its alarms never needs it, and it brings a megabyte of libraries with it. GLib
// itself is linked as usual.
struct Gio {
    decltype(&g_content_type_guess) content_type_guess = nullptr;
    decltype(&g_content_type_is_unknown) content_type_is_unknown = nullptr;
    decltype(&g_content_type_is_a) content_type_is_a = nullptr;
    decltype(&g_content_type_equals) content_type_equals = nullptr;
    decltype(&g_app_info_get_default_for_type) app_info_get_default_for_type = nullptr;
    decltype(&g_app_info_get_commandline) app_info_get_commandline = nullptr;
    decltype(&g_desktop_app_info_get_type) desktop_app_info_get_type = nullptr;
    decltype(&g_desktop_app_info_get_boolean) desktop_app_info_get_boolean = nullptr;
    decltype(&g_type_check_instance_is_a) type_check_instance_is_a = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
};

template <class Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

Gio LoadGio() {
    // Never unloaded: GIO keeps threads and types of its own once it has run.
    void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    Gio gio;
    if (library == nullptr) {
        std::fprintf(stderr, "vantrel: GIO cannot be loaded, so no file has an application: %s\n",
                     dlerror());
        return {};
    }
    if (!(Find(library, "g_content_type_guess", gio.content_type_guess) &&
          Find(library, "g_content_type_is_unknown", gio.content_type_is_unknown) &&
          Find(library, "g_content_type_is_a", gio.content_type_is_a) &&
          Find(library, "g_content_type_equals", gio.content_type_equals) &&
          Find(library, "g_app_info_get_default_for_type", gio.app_info_get_default_for_type) &&
          Find(library, "g_app_info_get_commandline", gio.app_info_get_commandline) &&
          Find(library, "g_desktop_app_info_get_type", gio.desktop_app_info_get_type) &&
          Find(library, "g_desktop_app_info_get_boolean", gio.desktop_app_info_get_boolean) &&
          Find(library, "g_type_check_instance_is_a", gio.type_check_instance_is_a) &&
          Find(library, "g_object_unref", gio.object_unref))) {
        std::fprintf(stderr, "vantrel: GIO lacks a function, so no file has an application: %s\n",
                     dlerror());
        return {};
    }
    return gio;
}

// GIO's functions, or none when it cannot be loaded: then no type is known and no extension
// has an association.
const Gio* GioFunctions() {
    static const Gio gio = LoadGio();
    return gio.content_type_guess != nullptr ? &gio : nullptr;
}

template <auto Free>
struct GDeleter {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};
using GText = std::unique_ptr<char, GDeleter<g_free>>;
using GTextList = std::unique_ptr<char*, GDeleter<g_strfreev>>;
struct GAppDeleter {
    void operator()(GAppInfo* app) const { GioFunctions()->object_unref(app); }
};
using GApp = std::unique_ptr<GAppInfo, GAppDeleter>;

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
std::string TypeOfExtension(const Gio& gio, const std::string& ext) {
    if (ext.find('\0') != std::string::npos) {
        return {};
    }
    const std::string name = "x" + ext;
    GText type(gio.content_type_guess(name.c_str(), nullptr, 0, nullptr));
    if (!type || gio.content_type_is_unknown(type.get())) {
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
bool RunsByItself(const Gio& gio, const std::string& type) {
    static constexpr std::array kProgramTypes = {
        "application/x-executable",
        "application/x-pie-executable",
        "application/vnd.appimage",
        "application/x-iso9660-appimage",
    };
    if (gio.content_type_is_a(type.c_str(), "application/x-shellscript")) {
        return true;
    }
    for (const char* t : kProgramTypes) {
        if (gio.content_type_equals(type.c_str(), t)) {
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
std::optional<std::string> OpenCommand(const Gio& gio, const std::string& type,
                                       const std::string& opener) {
    if (RunsByItself(gio, type)) {
        return std::string(kRunsByItselfCommand);
    }
    // The desktop's default for the type, or for a type it derives from.
    GApp app(gio.app_info_get_default_for_type(type.c_str(), FALSE));
    if (!app) {
        return std::nullopt;
    }
    std::string command;
    auto* instance = reinterpret_cast<GTypeInstance*>(app.get());
    if (gio.type_check_instance_is_a(instance, gio.desktop_app_info_get_type()) &&
        !gio.desktop_app_info_get_boolean(reinterpret_cast<GDesktopAppInfo*>(instance),
                                          "Terminal")) {
        if (const char* exec = gio.app_info_get_commandline(app.get())) {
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
    const Gio* gio = GioFunctions();
    if (gio == nullptr) {
        return {};
    }
    const std::string& first = names.front();
    if (first.find('/') == std::string::npos) {
        if (names.size() > 1) {
            return {};
        }
        // Extensions that differ only in case are one key, with one type (.C is .c).
        std::string type = TypeOfExtension(*gio, FoldCase(first));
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
    std::optional<std::string> command = OpenCommand(*gio, TypeSpelling(first), opener);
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
