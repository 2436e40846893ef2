// The program's command line, read before any toolkit or window exists: the hidden start, the
// help and version texts that need no display, and on Windows the two steps that the installer
// asks of the installed program. Both front ends read it here and only print or show.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vantrel {

// Whose command line it is: the texts name that system's files, and Windows has its own options.
enum class CommandLineSystem { Desktop, Windows };

// An option that the toolkit reads for itself, given with one leading dash ("-platform"); the
// toolkit takes it with two dashes as well. takesValue: the next argument is its value. A name
// that ends with '=' ("-style=") holds its value in the same argument.
struct ToolkitOption {
    std::string_view name;
    bool takesValue = false;
};

struct CommandLine {
    enum class Action {
        Run,      // the program starts, or hands over to the copy that runs
        Help,     // the usage text
        Version,  // the version text
        // Windows, for the installer: the log-on entry goes when it starts this program file.
        RemoveLogOn,
        // Windows, for the installer: the copy of this program file that runs is asked to save
        // and end, as at the end of the session, and is waited for.
        EndRunningCopy,
        Error,  // an option the program does not know
    };
    Action action = Action::Run;
    // The first argument, the toolkit's options aside, is exactly "s".
    bool hiddenStart = false;
    // For Error: the option as it was given.
    std::string unknownOption;
};

// The exit code of a command line that is an error.
inline constexpr int kCommandLineErrorExit = 2;

// arguments: those after the program's name. The first of the help, version and installer
// options or of the unknown options decides; arguments after "--", and every other argument
// that is no option (a lone "-" included), are no options and change nothing.
CommandLine ParseCommandLine(std::span<const std::string> arguments, CommandLineSystem system,
                             std::span<const ToolkitOption> toolkit = {});

// What --help prints (Windows: shows), ending with a line break.
std::string UsageText(CommandLineSystem system);
// What --version prints, ending with a line break.
std::string VersionText(std::string_view version);
// What an unknown option tells on standard error (Windows: in a box), ending with a line break.
std::string CommandLineErrorText(const CommandLine& line, CommandLineSystem system);

// Whether a log-on entry's command line starts programPath: its first argument, in double quotes
// or up to the first blank, is that path, letters compared without regard to case as Windows
// compares paths.
bool LogOnCommandNames(std::string_view command, std::string_view programPath);

}  // namespace vantrel
