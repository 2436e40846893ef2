// The desktop's start-at-log-on entry: an XDG autostart file, a desktop entry that the session
// runs when the user logs on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// A text as a desktop entry's string value that reads back as exactly these bytes: a backslash
// doubled, newline, tab and carriage return as \n, \t and \r, a blank at either end as \s.
std::string DesktopStringValue(std::string_view text);

// One argument of an Exec line, quoted so that the desktop gives back exactly these bytes as one
// argument: enclosed in double quotes, with '"', '`', '$' and '\' escaped by a backslash and '%'
// doubled (so that nothing is taken for a field code), then written with the escapes of a
// desktop entry's string values (a backslash doubled, newline, tab and carriage return as \n,
// \t and \r), since the file holds the line only after that second escaping.
std::string DesktopExecArgument(std::string_view argument);

// The whole entry for a program: it starts the program with "s" as its first argument, which
// starts it hidden in the tray, and names the program as the file that must exist (TryExec), so
// that the desktop skips the entry once the program is removed.
std::string AutostartEntryText(std::string_view programPath);

// Whether the desktop is told not to start the entry: in its [Desktop Entry] group, Hidden is
// true or X-GNOME-Autostart-enabled is false. The text is read the way the desktop reads a key
// file: exact key names, localised keys apart, the last of repeated keys wins, values trimmed,
// "true" or "1" and "false" or "0" as the booleans.
bool AutostartEntryDisabled(std::string_view text);

// The absolute path by which a program was started, from its argv[0]: a name holding '/' is made
// absolute against startFolder (with "." steps and repeated slashes left out); a bare name is
// looked up on searchPath like the shell does (a blank entry means the start folder), and gives
// the first executable file of that name. Empty when argv0 is empty or nothing is found.
std::string StartedProgramPath(std::string_view argv0, const std::filesystem::path& startFolder,
                               std::string_view searchPath);

// $XDG_CONFIG_HOME/autostart/vantrel.desktop, with ~/.config when XDG_CONFIG_HOME is unset, empty
// or relative; empty when neither it nor HOME is set.
std::filesystem::path UserAutostartEntry();

}  // namespace vantrel
