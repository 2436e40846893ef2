/*
 * Decides what a start of the program should do from its arguments, and holds the texts it answers
 * with. ParseCommandLine walks the arguments once: toolkit options are stepped over, the first
 * option of the program's own ends the walk with an action, and plain arguments only matter for
 * the hidden start. An option it does not know is kept in the result, from which
 * CommandLineErrorText builds its message. LogOnCommandNames stands apart and compares a log-on
 * command with a program path.
 */
#include "core/command_line.h"

#include "core/text.h"

namespace vantrel {

namespace {

// How many arguments a toolkit option takes up from here (itself and its value), or 0 when
// the argument is none of the toolkit's.
std::size_t ToolkitArguments(std::span<const std::string> arguments, std::size_t at,
                             std::span<const ToolkitOption> toolkit) {
    std::string_view argument = arguments[at];
    // One dash is taken off so that both spellings match a table name written with a single dash:
    // "--style" is compared as "-style".
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    for (const ToolkitOption& option : toolkit) {
        // A name ending in '=' carries its value in the same argument, so only the beginning has
        // to match; other names must match whole.
        if (option.name.ends_with('=') ? argument.starts_with(option.name)
                                       : argument == option.name)
            return option.takesValue && at + 1 < arguments.size() ? 2 : 1;
    }
    return 0;
}

bool IsOption(std::string_view argument, CommandLineSystem system) {
    // A lone "-" is no option and counts as a plain argument, as "/?" does outside Windows.
    return (argument.size() > 1 && argument.front() == '-') ||
           (system == CommandLineSystem::Windows && argument == "/?");
}

// Expects an argument that IsOption has accepted. The Windows-only options fall through to Error
// on other systems, so "--exit" is reported there as unknown.
CommandLine::Action OwnOption(std::string_view argument, CommandLineSystem system) {
    using Action = CommandLine::Action;
    if (argument == "--help" || argument == "-h")
        return Action::Help;
    if (argument == "--version")
        return Action::Version;
    if (system == CommandLineSystem::Windows) {
        if (argument == "/?")
            return Action::Help;
        if (argument == "--remove-logon")
            return Action::RemoveLogOn;
        if (argument == "--exit")
            return Action::EndRunningCopy;
    }
    return Action::Error;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments, CommandLineSystem system,
                             std::span<const ToolkitOption> toolkit) {
    CommandLine line;
    bool first = true;
    bool options = true;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (options) {
            // The toolkit removes its own options before the program looks at the rest, so they
            // never make the first argument.
            if (const std::size_t taken = ToolkitArguments(arguments, at, toolkit)) {
                // The loop adds one more itself. An option with its value at 3 and 4 moves the
                // index to 4 here, and the loop goes on at 5.
                at += taken - 1;
                continue;
            }
            // Everything after "--" is a plain argument, even with a leading dash. Clearing first
            // as well means that an "s" behind it does not ask for a hidden start.
            if (argument == "--") {
                options = false;
                first = false;
                continue;
            }
            if (IsOption(argument, system)) {
                // The first own option decides and the arguments after it are not looked at, so
                // "--help --version" shows the help. A hidden start already noted stays in the
                // result.
                line.action = OwnOption(argument, system);
                if (line.action == CommandLine::Action::Error)
                    line.unknownOption = argument;
                return line;
            }
        }
        // Only the very first plain argument is compared: "s x" starts hidden, "x s" does not.
        // Further plain arguments are accepted and ignored.
        if (first)
            line.hiddenStart = argument == "s";
        first = false;
    }
    return line;
}

std::string UsageText(CommandLineSystem system) {
    if (system == CommandLineSystem::Windows) {
        // A message box wraps its lines itself and has no columns to align to.
        return "Usage: vantrel.exe [s]\n"
               "\n"
               "Opens files at the times you choose, from the notification area. One copy runs "
               "per user: a second start shows the window of the copy that runs.\n"
               "\n"
               "s: starts hidden in the notification area, as the log-on entry does.\n"
               "/? or --help: shows this help.\n"
               "--version: shows the version.\n"
               "\n"
               "The alarms, recent files and default applications are kept in the registry key "
               "HKEY_CURRENT_USER\\Software\\Korvath\\Vantrel. The log-on entry (Tools, "
               "Options) is the value Vantrel of the key "
               "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run.\n";
    }
    // This text is for a terminal, so its lines are broken and its columns aligned by hand; new
    // entries need the same spacing.
    return "Usage: vantrel [s]\n"
           "Opens files at the times you choose, from the system tray. One copy runs per\n"
           "store: a second start shows the window of the copy that runs.\n"
           "\n"
           "  s            start hidden in the tray, as the log-on entry does\n"
           "  -h, --help   print this help and exit\n"
           "  --version    print the version and exit\n"
           "\n"
           "Files:\n"
           "  $XDG_CONFIG_HOME/Korvath/Vantrel/store.sqlite\n"
           "               the alarms, recent files and default applications\n"
           "  $XDG_CONFIG_HOME/autostart/vantrel.desktop\n"
           "               the log-on entry (Tools, Options)\n"
           "  ($XDG_CONFIG_HOME is ~/.config when it is not set)\n"
           "\n"
           "More in the manual: man vantrel\n";
}

std::string VersionText(std::string_view version) {
    return "Vantrel " + std::string(version) + "\n";
}

// Meant for a result whose action is Error, since that is the only case in which ParseCommandLine
// fills unknownOption.
std::string CommandLineErrorText(const CommandLine& line, CommandLineSystem system) {
    if (system == CommandLineSystem::Windows) {
        // A box of its own, so it shows what the program takes too.
        return "Unknown option '" + line.unknownOption + "'.\n\n" + UsageText(system);
    }
    return "vantrel: unknown option '" + line.unknownOption + "'\nTry 'vantrel --help'.\n";
}

// Cuts the program part out of the command, quoted or up to the first blank, and leaves the
// comparison to SameName. Arguments after the program play no part in the answer.
bool LogOnCommandNames(std::string_view command, std::string_view programPath) {
    std::string_view started;
    if (command.starts_with('"')) {
        const std::size_t close = command.find('"', 1);
        // Without its closing quote the command starts no program by that path.
        if (close == std::string_view::npos)
            return false;
        // The search began at 1, past the opening quote, so close - 1 is the length between the
        // quotes. With the closing quote at 9, the path is the 8 characters from 1 to 8.
        started = command.substr(1, close - 1);
    } else {
        started = command.substr(0, command.find(' '));
    }
    // An empty program path is refused first, so it cannot match a command whose program part is
    // empty too.
    return !programPath.empty() && SameName(started, programPath);
}

}  // namespace vantrel
