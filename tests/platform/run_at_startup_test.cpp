// The start-at-log-on entry over an autostart file in a folder of the test's own. The entries
// are read back the way the desktop reads them, with GLib's key-file and command-line parsers,
// and launched once through GLib's desktop-entry launcher.
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/autostart_entry.h"
#include "platform/run_at_startup.h"

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The Exec line by the letter of the Desktop Entry rules, after the key file's string
// unescaping: arguments apart by blanks; outside quotes no reserved character; inside double
// quotes a backslash only before '"', '`', '$' or '\', and '`' and '$' only so escaped; "%%" a
// literal percent sign and any other '%' a field code, which the path must never bring in.
std::optional<std::vector<std::string>> StrictArguments(const std::string& line) {
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> args;
    std::size_t i = 0;
    auto percent = [&](std::string& arg) {
        if (i + 1 >= line.size() || line[i + 1] != '%')
            return false;
        arg += '%';
        i += 2;
        return true;
    };
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (line[i] == '"') {
            for (++i;;) {
                if (i >= line.size())
                    return std::nullopt;
                const char c = line[i];
                if (c == '"') {
                    ++i;
                    break;
                }
                if (c == '\\') {
                    if (i + 1 >= line.size() ||
                        std::string("\"`$\\").find(line[i + 1]) == std::string::npos)
                        return std::nullopt;
                    arg += line[i + 1];
                    i += 2;
                } else if (c == '`' || c == '$') {
                    return std::nullopt;
                } else if (c == '%') {
                    if (!percent(arg))
                        return std::nullopt;
                } else {
                    arg += c;
                    ++i;
                }
            }
            if (i < line.size() && line[i] != ' ')
                return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ' ') {
                if (reserved.find(line[i]) != std::string::npos)
                    return std::nullopt;
                if (line[i] == '%') {
                    if (!percent(arg))
                        return std::nullopt;
                } else {
                    arg += line[i++];
                }
            }
        }
        args.push_back(arg);
    }
    return args;
}

// The arguments as GLib takes them when it launches an entry: "%%" becomes '%' (any other
// field code counts as injected), then its shell-like parser splits the line.
std::optional<std::vector<std::string>> GlibArguments(const std::string& line) {
    std::string expanded;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '%' && (i + 1 >= line.size() || line[++i] != '%'))
            return std::nullopt;
        expanded += line[i];
    }
    int argc = 0;
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(expanded.c_str(), &argc, &argv, nullptr))
        return std::nullopt;
    std::vector<std::string> args(argv, argv + argc);
    g_strfreev(argv);
    return args;
}

// The Exec line after the key file's string unescaping, or nothing when the file cannot be
// read as a desktop entry.
std::optional<std::string> ExecLine(const fs::path& entry) {
    GKeyFile* file = g_key_file_new();
    std::optional<std::string> line;
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        if (gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr)) {
            line = exec;
            g_free(exec);
        }
    }
    g_key_file_free(file);
    return line;
}

// The arguments of the entry's Exec line; both readings must agree, else nothing.
std::optional<std::vector<std::string>> ExecArguments(const fs::path& entry) {
    const std::optional<std::string> line = ExecLine(entry);
    if (!line)
        return std::nullopt;
    const auto strict = StrictArguments(*line);
    if (strict != GlibArguments(*line))
        return std::nullopt;
    return strict;
}

std::string KeyOf(const fs::path& entry, const char* key) {
    GKeyFile* file = g_key_file_new();
    std::string value = "(unreadable)";
    if (g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* text = g_key_file_get_string(file, "Desktop Entry", key, nullptr);
        value = text != nullptr ? text : "(missing)";
        g_free(text);
    }
    g_key_file_free(file);
    return value;
}

class AutostartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vantrel-autostart-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "autostart");
        entry = dir / "autostart" / "vantrel.desktop";
    }
    void TearDown() override { fs::remove_all(dir); }

    bool Run(int mode, const std::string& program = "/opt/vantrel/bin/vantrel") {
        return RunAtStartup(mode, entry.string(), program);
    }
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(entry.parent_path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir, entry;
};

TEST_F(AutostartTest, QueryRegisterRemoveAndOtherModes) {
    EXPECT_FALSE(Run(0));
    EXPECT_FALSE(Run(1));  // a registration answers false
    EXPECT_TRUE(Run(0));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"vantrel.desktop"});  // no temporary left
    EXPECT_EQ(KeyOf(entry, "Type"), "Application");
    EXPECT_EQ(KeyOf(entry, "Name"), "Vantrel");
    EXPECT_EQ(ExecArguments(entry), (std::vector<std::string>{"/opt/vantrel/bin/vantrel", "s"}));

    // Other modes do nothing, with the entry there and without it.
    const std::string before = ReadAll(entry);
    for (int mode : {3, -1, 1000}) {
        EXPECT_FALSE(Run(mode, "/elsewhere/vantrel")) << mode;
        EXPECT_EQ(ReadAll(entry), before) << mode;
    }

    EXPECT_FALSE(Run(2));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(Run(0));
    EXPECT_FALSE(Run(2));  // nothing to delete: still silent
    for (int mode : {3, -1}) {
        EXPECT_FALSE(Run(mode));
        EXPECT_FALSE(fs::exists(entry));
    }
}

TEST_F(AutostartTest, AnyFileCountsAsTheEntryAndRegisteringReplacesItWhole) {
    const std::vector<std::string> contents = {"", "not a desktop entry\n\xFF\xFE",
                                               "[Desktop Entry]\nExec=/moved/away/vantrel s\n"};
    for (const std::string& text : contents) {
        WriteAll(entry, text);
        EXPECT_TRUE(Run(0)) << text;
        Run(1, "/new/place/vantrel");
        EXPECT_EQ(ReadAll(entry), AutostartEntryText("/new/place/vantrel")) << text;
    }
    // A link counts too, even one that leads nowhere: something holds the entry's name.
    fs::remove(entry);
    fs::create_symlink(dir / "nowhere", entry);
    EXPECT_TRUE(Run(0));
}

TEST_F(AutostartTest, MissingFoldersAreCreatedForTheOwnerAlone) {
    const mode_t oldMask = ::umask(0);  // so that only the code's own mode counts
    entry = dir / "config" / "autostart" / "vantrel.desktop";
    Run(1);
    ::umask(oldMask);
    ASSERT_TRUE(Run(0));
    for (const fs::path& folder : {dir / "config", dir / "config" / "autostart"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
    // A folder that exists keeps its mode.
    struct stat st {};
    ::stat(dir.c_str(), &st);
    const mode_t dirMode = st.st_mode;
    entry = dir / "vantrel.desktop";
    Run(1);
    ::stat(dir.c_str(), &st);
    EXPECT_EQ(st.st_mode, dirMode);
}

TEST_F(AutostartTest, FailuresAreSilent) {
    // The folder's place is taken by a file: nothing can be written there.
    WriteAll(dir / "blocked", "x");
    entry = dir / "blocked" / "autostart" / "vantrel.desktop";
    EXPECT_FALSE(Run(1));
    EXPECT_FALSE(Run(0));
    EXPECT_FALSE(Run(2));
    // A folder in the entry's place cannot be replaced or deleted; the query still sees it.
    entry = dir / "autostart" / "vantrel.desktop";
    fs::create_directory(entry);
    EXPECT_FALSE(Run(1));
    EXPECT_FALSE(Run(2));
    EXPECT_TRUE(Run(0));
    EXPECT_TRUE(fs::is_directory(entry));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"vantrel.desktop"});
    // No place at all.
    EXPECT_FALSE(RunAtStartup(0, "", "/opt/vantrel"));
    EXPECT_FALSE(RunAtStartup(1, "", "/opt/vantrel"));
}

// How desktops turn an autostart entry off. Each text is also read with GLib's key-file parser,
// as the session reads it, and both readings must agree.
TEST(AutostartDisabled, ReadLikeTheDesktopReadsIt) {
    const std::string head = "[Desktop Entry]\nType=Application\nName=Vantrel\nExec=vantrel s\n";
    struct Case {
        std::string text;
        bool disabled;
    } const cases[] = {
        {head, false},
        {head + "Hidden=true\n", true},
        {head + "Hidden=false\n", false},
        {head + "Hidden = true \n", true},
        {head + "Hidden=1\n", true},
        {head + "Hidden=True\n", false},  // not a boolean: not hidden
        {head + "Hidden=trueish\n", false},
        {head + "hidden=true\n", false},  // key names are exact
        {head + "Hidden[de]=true\n", false},
        {head + "#Hidden=true\n", false},
        {head + "Hidden=true\nHidden=false\n", false},  // the last one counts
        {head + "Hidden=false\nHidden=true\n", true},
        {head + "X-GNOME-Autostart-enabled=false\n", true},
        {head + "X-GNOME-Autostart-enabled=0\n", true},
        {head + "X-GNOME-Autostart-enabled=true\n", false},
        {head + "X-GNOME-Autostart-enabled=\n", false},
        {head + "X-GNOME-Autostart-enabled=false\r\n", true},
        {head + "X-GNOME-Autostart-enabled=true\nHidden=true\n", true},
        {head + "[Other Group]\nHidden=true\nX-GNOME-Autostart-enabled=false\n", false},
        {head + "[Other Group]\nX=1\n[Desktop Entry]\nHidden=true\n", true},
        {"Hidden=true\n" + head, false},  // before any group: no key file at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutostartEntryDisabled(c.text), c.disabled) << c.text;
        GKeyFile* file = g_key_file_new();
        if (g_key_file_load_from_data(file, c.text.data(), c.text.size(), G_KEY_FILE_NONE,
                                      nullptr)) {
            GError* error = nullptr;
            const bool hidden = g_key_file_get_boolean(file, "Desktop Entry", "Hidden", &error);
            g_clear_error(&error);
            const bool enabled =
                g_key_file_get_boolean(file, "Desktop Entry", "X-GNOME-Autostart-enabled", &error);
            const bool off = error == nullptr && !enabled;
            g_clear_error(&error);
            EXPECT_EQ(hidden || off, c.disabled) << "GLib reads otherwise: " << c.text;
        }
        g_key_file_free(file);
    }
}

// An entry turned off counts as none: asked, it is absent; the remove leaves it (it may turn
// off an entry of the system's); a registration writes a fresh entry that is on.
TEST_F(AutostartTest, EntryTurnedOffCountsAsAbsent) {
    for (const std::string off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        const std::string text = AutostartEntryText("/opt/vantrel/bin/vantrel") + off + "\n";
        WriteAll(entry, text);
        EXPECT_FALSE(Run(0)) << off;
        EXPECT_FALSE(Run(2)) << off;
        EXPECT_EQ(ReadAll(entry), text) << off;
        Run(1, "/new/place/vantrel");
        EXPECT_EQ(ReadAll(entry), AutostartEntryText("/new/place/vantrel")) << off;
        EXPECT_TRUE(Run(0)) << off;
        EXPECT_FALSE(AutostartEntryDisabled(ReadAll(entry)));
    }
    // Unreadable, the entry cannot be told to be off: it is there.
    WriteAll(entry, AutostartEntryText("/opt/vantrel") + "Hidden=true\n");
    fs::permissions(entry, fs::perms::none);
    if (::access(entry.c_str(), R_OK) != 0) {  // not when the tests run as root
        EXPECT_TRUE(Run(0));
    }
}

// Paths hold anything but NUL on this system; each must come back as exactly one argument,
// followed by "s", and inject no argument and no field code.
TEST_F(AutostartTest, EveryProgramPathComesBackExactly) {
    const std::vector<std::string> paths = {
        "/usr/bin/vantrel",
        "/home/me/My Programs/vantrel",
        "/home/me/\"quoted\" name/vantrel",
        "/home/me/it's/vantrel",
        "/home/me/$HOME/${PATH}/vantrel",
        "/home/me/100%/vantrel %f %u %%",
        "/home/me/back\\slash\\\\/vantrel\\",
        "/home/me/`id`/vantrel",
        "/home/me/new\nline/vantrel",
        "/home/me/tab\tand\rreturn/vantrel",
        "/home/me/a;b&c|d>e<f*g?h#i(j)k~l/vantrel",
        "/home/me/\" s --evil \"/vantrel",
        "/home/me/caf\xC3\xA9/vantrel",
        "/home/me/\\n\\s\\t/vantrel",
        " /leading blank/vantrel ",
    };
    for (const std::string& path : paths) {
        fs::remove(entry);
        Run(1, path);
        EXPECT_EQ(ExecArguments(entry), (std::vector<std::string>{path, "s"})) << path;
        EXPECT_EQ(KeyOf(entry, "TryExec"), path);
    }
}

// After the program is removed (a package taken off), the desktop skips the entry instead of
// failing to start a program that is gone at every log-on. GLib's reader looks at the Exec
// program as well; session starters that go by the standard's TryExec alone need the key that
// the test above reads back.
TEST_F(AutostartTest, EntryOfARemovedProgramIsSkipped) {
    const fs::path program = dir / "bin dir" / "vantrel";
    fs::create_directories(program.parent_path());
    WriteAll(program, "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    Run(1, program.string());

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    EXPECT_NE(info, nullptr);
    if (info != nullptr)
        g_object_unref(info);

    fs::remove(program);
    info = g_desktop_app_info_new_from_filename(entry.c_str());
    EXPECT_EQ(info, nullptr);
    if (info != nullptr)
        g_object_unref(info);
}

// The session starts the entry through GLib's launcher: the program, wherever it lives, gets
// exactly "s". (GLib looks for the program before it turns "%%" into "%", so it ignores an entry
// whose program path holds '%'; the parse above covers that character.)
TEST_F(AutostartTest, LaunchedEntryStartsTheProgramWithS) {
    const fs::path folder = dir / "odd \"place\" $HOME `x` back\\slash\nline 'q' ;&|";
    fs::create_directories(folder);
    const fs::path program = folder / "vantrel";
    const fs::path record = dir / "record";
    WriteAll(program, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"$VANTREL_RECORD\"\n");
    fs::permissions(program, fs::perms::owner_all);
    Run(1, program.string());

    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
    ASSERT_NE(info, nullptr);
    GAppLaunchContext* context = g_app_launch_context_new();
    g_app_launch_context_setenv(context, "VANTREL_RECORD", record.c_str());
    GPid pid = 0;
    GError* error = nullptr;
    const gboolean launched = g_desktop_app_info_launch_uris_as_manager(
        info, nullptr, context, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
        [](GDesktopAppInfo*, GPid child, gpointer data) { *static_cast<GPid*>(data) = child; },
        &pid, &error);
    ASSERT_TRUE(launched) << (error != nullptr ? error->message : "");
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    g_object_unref(context);
    g_object_unref(info);

    EXPECT_EQ(ReadAll(record), program.string() + '\0' + "s" + '\0');
}

TEST(AutostartPlace, FollowsTheConfigFolderOfTheSession) {
    struct Case {
        const char* config;  // nullptr: unset
        const char* home;
        std::string expected;
    } const cases[] = {
        {"/x/conf", "/home/me", "/x/conf/autostart/vantrel.desktop"},
        {nullptr, "/home/me", "/home/me/.config/autostart/vantrel.desktop"},
        {"", "/home/me", "/home/me/.config/autostart/vantrel.desktop"},
        {"relative/conf", "/home/me", "/home/me/.config/autostart/vantrel.desktop"},
        {nullptr, nullptr, ""},
    };
    const std::string oldConfig =
        std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        c.config ? ::setenv("XDG_CONFIG_HOME", c.config, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(UserAutostartEntry().string(), c.expected) << (c.config ? c.config : "(unset)");
    }
    ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

// The path a program was started by, as the shell found it: never the file a link leads to,
// so that the entry still names the program after an upgrade puts a new file in its place.
TEST(StartedProgram, PathAsTheShellFoundIt) {
    const fs::path dir =
        fs::temp_directory_path() / ("vantrel-started-" + std::to_string(getpid()));
    fs::remove_all(dir);
    auto program = [&](const fs::path& p, fs::perms perms = fs::perms::owner_all) {
        fs::create_directories(p.parent_path());
        WriteAll(p, "#!/bin/sh\n");
        fs::permissions(p, perms);
    };
    program(dir / "a" / "vantrel", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(dir / "b" / "vantrel");  // a folder of that name
    program(dir / "c" / "vantrel");
    program(dir / "start" / "vantrel");
    program(dir / "start" / "rel" / "vantrel");
    fs::create_directory_symlink(dir / "c", dir / "link");
    const std::string d = dir.string();
    const fs::path start = dir / "start";
    struct Case {
        std::string argv0, searchPath;
        fs::path folder;
        std::string expected;
    } const cases[] = {
        {"/opt/vantrel/bin/vantrel", "", start, "/opt/vantrel/bin/vantrel"},
        {"./vantrel", "", start, d + "/start/vantrel"},
        {"sub/./x//vantrel", "", start, d + "/start/sub/x/vantrel"},
        {"../start/vantrel", "", start, d + "/start/../start/vantrel"},
        {"rel/vantrel", "", fs::path("relative"), ""},  // no absolute start folder
        {"vantrel", d + "/a:" + d + "/b:" + d + "/link:" + d + "/c", start, d + "/link/vantrel"},
        {"vantrel", d + "/nowhere:" + d + "/c", start, d + "/c/vantrel"},
        {"vantrel", d + "/a::" + d + "/c", start, d + "/start/vantrel"},  // blank: start folder
        {"vantrel", d + "/a:", start, d + "/start/vantrel"},
        {"vantrel", "rel", start, d + "/start/rel/vantrel"},
        {"vantrel", d + "/a:" + d + "/b", start, ""},
        {"vantrel", "", fs::path("relative"), ""},
        {"", d + "/c", start, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartedProgramPath(c.argv0, c.folder, c.searchPath), c.expected)
            << c.argv0 << " on " << c.searchPath;
    fs::remove_all(dir);
}

TEST(StartedProgram, RememberedPathWinsWhenItLeadsToThisProgram) {
    const fs::path dir = fs::temp_directory_path() / ("vantrel-own-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path link = dir / "vantrel";
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), link);
    RememberProgramPath(link.c_str());
    EXPECT_EQ(OwnProgramPath(), link.string());
    // A name that leads to another program, or none, gives the path the system reports.
    for (const char* other :
         std::initializer_list<const char*>{"/bin/sh", "no-such-program", "", nullptr}) {
        RememberProgramPath(other);
        EXPECT_EQ(OwnProgramPath(), fs::read_symlink("/proc/self/exe").string())
            << (other ? other : "(null)");
    }
    fs::remove_all(dir);
}

TEST(AutostartPlace, OwnProgramPathNamesThisProgram) {
    const std::string path = OwnProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

// An upgrade replaces the program file while the program runs, and the kernel then names the
// running file "<path> (deleted)": the log-on entry must name the program now at the path, and
// no program at all once the file is gone for good.
TEST(AutostartPlace, OwnProgramPathAfterTheProgramFileIsReplacedOrRemoved) {
    enum class Meanwhile { Nothing, Replace, Remove };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        bool named;
    };
    const Case cases[] = {
        {"as installed", Meanwhile::Nothing, true},
        {"upgraded", Meanwhile::Replace, true},
        {"upgraded, with a blank", Meanwhile::Replace, true},
        {"removed", Meanwhile::Remove, false},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("vantrel-own-path-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path program = dir / c.name / "vantrel";
        fs::create_directories(program.parent_path());
        fs::copy_file(OWN_PATH_PROBE, program);
        const fs::path ready = dir / "ready", go = dir / "go";
        const std::string command =
            "'" + program.string() + "' '" + ready.string() + "' '" + go.string() + "'";
        FILE* out = ::popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        for (int i = 0; i < 2000 && !fs::exists(ready); ++i)
            ::usleep(10000);
        ASSERT_TRUE(fs::exists(ready)) << c.name;
        if (c.meanwhile != Meanwhile::Nothing)
            fs::remove(program);
        if (c.meanwhile == Meanwhile::Replace)
            fs::copy_file(OWN_PATH_PROBE, program);
        WriteAll(go, "");
        char line[4096] = {};
        const bool read = std::fgets(line, sizeof line, out) != nullptr;
        ::pclose(out);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(std::string(line), (c.named ? program.string() : std::string()) + "\n") << c.name;
    }
    fs::remove_all(dir);
}

}  // namespace
