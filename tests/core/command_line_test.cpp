/*
 * Checks how the arguments become an action, a hidden-start flag and the name of an unknown
 * option, and which texts answer help and errors. The system is a parameter that selects the
 * accepted options and the wording, so both variants are tested in one build. Options of a toolkit
 * are handed in as a list, and the parser passes over them before it judges the rest. The last
 * test compares a log-on command with a program path.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/command_line.h"

using namespace vantrel;

namespace {

using Action = CommandLine::Action;
constexpr CommandLineSystem kDesktop = CommandLineSystem::Desktop;
constexpr CommandLineSystem kWindows = CommandLineSystem::Windows;

// A few options of the kinds a toolkit reads for itself.
constexpr ToolkitOption kToolkit[] = {
    {"-platform", true},
    {"-reverse"},
    {"-style=", false},
};

}  // namespace

// The arguments come without the program's own name. The flag and the action are found separately:
// "s" in first place counts even when an unknown option follows, as in {"s", "-s"}. The first
// option settles the action, and "--" ends the options, so a --help behind it is an ordinary
// argument.
TEST(CommandLine, ActionsAndTheHiddenStart) {
    struct Case {
        std::vector<std::string> arguments;
        CommandLineSystem system;
        Action action;
        bool hidden;
        std::string unknown;
    } cases[] = {
        {{}, kDesktop, Action::Run, false, ""},
        {{"s"}, kDesktop, Action::Run, true, ""},
        {{"s"}, kWindows, Action::Run, true, ""},
        // Exactly the first argument, exactly the lower-case letter.
        {{"S"}, kDesktop, Action::Run, false, ""},
        {{"s "}, kDesktop, Action::Run, false, ""},
        {{"file.txt", "s"}, kDesktop, Action::Run, false, ""},
        // Other arguments that are no options change nothing, as before.
        {{"s", "file.txt"}, kDesktop, Action::Run, true, ""},
        {{"-"}, kDesktop, Action::Run, false, ""},
        {{"--", "--help"}, kDesktop, Action::Run, false, ""},
        {{"--", "s"}, kDesktop, Action::Run, false, ""},
        {{"--help"}, kDesktop, Action::Help, false, ""},
        {{"-h"}, kDesktop, Action::Help, false, ""},
        {{"--version"}, kDesktop, Action::Version, false, ""},
        {{"s", "--help"}, kDesktop, Action::Help, true, ""},
        {{"s", "--version"}, kWindows, Action::Version, true, ""},
        // The first option decides.
        {{"--help", "--bogus"}, kDesktop, Action::Help, false, ""},
        {{"--version", "--help"}, kDesktop, Action::Version, false, ""},
        {{"--bogus", "--help"}, kDesktop, Action::Error, false, "--bogus"},
        {{"-x"}, kDesktop, Action::Error, false, "-x"},
        {{"--HELP"}, kDesktop, Action::Error, false, "--HELP"},
        {{"--help=yes"}, kDesktop, Action::Error, false, "--help=yes"},
        {{"s", "-s"}, kDesktop, Action::Error, true, "-s"},
        // Windows' own help switch; on the desktop it is a path.
        {{"/?"}, kWindows, Action::Help, false, ""},
        {{"/?"}, kDesktop, Action::Run, false, ""},
        {{"/help"}, kWindows, Action::Run, false, ""},
        // The installer's two steps are the Windows program's alone.
        {{"--remove-logon"}, kWindows, Action::RemoveLogOn, false, ""},
        {{"--exit"}, kWindows, Action::EndRunningCopy, false, ""},
        {{"--remove-logon"}, kDesktop, Action::Error, false, "--remove-logon"},
        {{"--exit"}, kDesktop, Action::Error, false, "--exit"},
        // Options of a toolkit that the program does not have are unknown.
        {{"-platform", "offscreen"}, kWindows, Action::Error, false, "-platform"},
    };
    for (const Case& c : cases) {
        // The brackets keep the argument boundaries visible, so that "s " and "s" can be told
        // apart in a failure.
        std::ostringstream name;
        for (const std::string& argument : c.arguments)
            name << '[' << argument << ']';
        // No toolkit list is passed here, which is why -platform counts as unknown.
        const CommandLine line = ParseCommandLine(c.arguments, c.system);
        EXPECT_EQ(line.action, c.action) << name.str();
        EXPECT_EQ(line.hiddenStart, c.hidden) << name.str();
        EXPECT_EQ(line.unknownOption, c.unknown) << name.str();
    }
}

// A true in the toolkit table means that the next argument is the option's value and goes with it:
// {"-platform", "s"} leaves no first argument, whereas {"-platform", "offscreen", "s"} leaves "s".
// One or two dashes are alike. A name ending in '=' matches with a value attached and the others
// do not, so -style and -reverse=1 are errors. A value missing at the end is not an error here.
TEST(CommandLine, TheToolkitsOptionsAreLeftToIt) {
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        bool hidden;
    } cases[] = {
        // The toolkit takes its options away before the program reads the first argument.
        {{"-platform", "offscreen", "s"}, Action::Run, true},
        {{"--platform", "offscreen", "s"}, Action::Run, true},
        {{"-reverse", "s"}, Action::Run, true},
        {{"-style=fusion", "s", "-reverse"}, Action::Run, true},
        {{"-platform", "offscreen", "--version"}, Action::Version, false},
        // A value is the value, whatever it looks like.
        {{"-platform", "--help"}, Action::Run, false},
        {{"-platform", "s"}, Action::Run, false},
        {{"-platform"}, Action::Run, false},
        // Only the names given, and a value after '=' only where the name says so.
        {{"-platformx"}, Action::Error, false},
        {{"-style", "s"}, Action::Error, false},
        {{"-reverse=1"}, Action::Error, false},
        {{"--", "-reverse"}, Action::Run, false},
    };
    for (const Case& c : cases) {
        std::ostringstream name;
        for (const std::string& argument : c.arguments)
            name << '[' << argument << ']';
        const CommandLine line = ParseCommandLine(c.arguments, kDesktop, kToolkit);
        EXPECT_EQ(line.action, c.action) << name.str();
        EXPECT_EQ(line.hiddenStart, c.hidden) << name.str();
    }
}

// The usage texts are searched for key parts, so their wording may change as long as the options
// and storage places stay named.
TEST(CommandLine, TextsNameWhatEachSystemUses) {
    const std::string desktop = UsageText(kDesktop);
    const std::string windows = UsageText(kWindows);
    for (const char* part :
         {"vantrel [s]", "--help", "-h,", "--version",
          "$XDG_CONFIG_HOME/Korvath/Vantrel/store.sqlite",
          "$XDG_CONFIG_HOME/autostart/vantrel.desktop", "~/.config", "man vantrel"})
        EXPECT_NE(desktop.find(part), std::string::npos) << part;
    for (const char* part :
         {"vantrel.exe [s]", "/?", "--help", "--version",
          "HKEY_CURRENT_USER\\Software\\Korvath\\Vantrel.",
          "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "value Vantrel"})
        EXPECT_NE(windows.find(part), std::string::npos) << part;
    // The Windows parser accepts --exit and --remove-logon, yet its usage text must not mention
    // them, nor the desktop's places.
    for (const char* part : {"XDG_CONFIG_HOME", "man vantrel", "--exit", "--remove-logon"})
        EXPECT_EQ(windows.find(part), std::string::npos) << part;
    // A terminal of 80 columns shows every line whole.
    std::istringstream lines(desktop);
    // size() counts bytes, which equals columns as long as the text is ASCII.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_TRUE(desktop.ends_with('\n'));
    EXPECT_TRUE(windows.ends_with('\n'));

    EXPECT_EQ(VersionText("1.2.3"), "Vantrel 1.2.3\n");

    const CommandLine bogus = ParseCommandLine(std::vector<std::string>{"--bogus"}, kDesktop);
    // The desktop error is two lines that point to --help, while the Windows one carries the whole
    // usage text behind its first line.
    EXPECT_EQ(CommandLineErrorText(bogus, kDesktop),
              "vantrel: unknown option '--bogus'\nTry 'vantrel --help'.\n");
    const std::string box = CommandLineErrorText(bogus, kWindows);
    EXPECT_TRUE(box.starts_with("Unknown option '--bogus'.\n\n")) << box;
    EXPECT_TRUE(box.ends_with(windows)) << box;
}

// A quoted command names what lies between its quotes, an unquoted one what precedes the first
// blank, and that has to equal the whole path apart from letter case. A longer name ending in
// .exe.old or a path without its .exe therefore does not match.
TEST(CommandLine, TheLogOnEntryNamesTheProgramByItsFirstArgument) {
    const std::string program = R"(C:\Users\Ann\AppData\Local\Programs\Vantrel\vantrel.exe)";
    struct Case {
        std::string command;
        bool names;
    } cases[] = {
        {'"' + program + "\" s", true},
        {'"' + program + '"', true},
        {program + " s", true},
        {program, true},
        // Windows paths, whose letters are compared without regard to case.
        {R"("C:\USERS\ANN\APPDATA\LOCAL\PROGRAMS\VANTREL\VANTREL.EXE" s)", true},
        {'"' + program + ".old\" s", false},
        {R"("C:\Program Files\Vantrel\vantrel.exe" s)", false},
        {R"("C:\Users\Ann\AppData\Local\Programs\Vantrel\vantrel" s)", false},
        // No closing quote: no program by that path is started.
        {'"' + program, false},
        {'"' + program + " s", false},
        {" \"" + program + "\" s", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogOnCommandNames(c.command, program), c.names) << c.command;

    // With a blank in a folder name the quotes are required: unquoted, the first argument ends
    // inside that name.
    const std::string spaced = R"(C:\Users\Ann Lee\Programs\Vantrel\vantrel.exe)";
    EXPECT_TRUE(LogOnCommandNames('"' + spaced + "\" s", spaced));
    EXPECT_FALSE(LogOnCommandNames(spaced + " s", spaced));
    // An empty program path is not matched even by an empty pair of quotes, which would equal it.
    EXPECT_FALSE(LogOnCommandNames("\"\" s", ""));
}
