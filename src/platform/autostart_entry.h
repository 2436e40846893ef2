// The desktop's start-at-log-on entry: an XDG autostart file, a desktop entry that the session
// runs when the user logs on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// One argument of an Exec line, quoted so that the desktop gives back exactly these bytes as one
// argument: enclosed in double quotes, with '"', '`', '$' and '\' escaped by a backslash and '%'
// doubled (so that nothing is taken for a field code), then written with the escapes of a
// desktop entry's string values (a backslash doubled, newline, tab and carriage return as \n,
// \t and \r), since the file holds the line only after that second escaping.
std::string DesktopExecArgument(std::string_view argument);

// The whole entry for a program: it starts the program with "s" as its first argument, which
// starts it hidden in the tray.
std::string AutostartEntryText(std::string_view programPath);

// $XDG_CONFIG_HOME/autostart/vantrel.desktop, with ~/.config when XDG_CONFIG_HOME is unset, empty
// or relative; empty when neither it nor HOME is set.
std::filesystem::path UserAutostartEntry();

}  // namespace vantrel
