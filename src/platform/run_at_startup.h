// The entry that starts this program at log-on, hidden in the tray (its command line carries
// the "s" switch). Whether the program starts at log-on is nothing but whether the entry
// exists; the program keeps no copy of the setting.
#pragma once

#include <string>

namespace vantrel {

// mode 0: tell whether the entry exists (whatever it holds);
// mode 1: write it for programPath, replacing what was there;
// mode 2: delete it;
// any other mode: nothing.
// The result is true only for a query that finds the entry; failures are silent.
// location: where the entry lives (on Linux the autostart file, on Windows the Run key's path
// under the current user's root).
bool RunAtStartup(int mode, const std::string& location, const std::string& programPath);

// The same for this user's log-on and this running program.
bool RunAtStartup(int mode);

// Takes note, at start-up, of the path this program was started by (its argv[0]), while the
// working folder and the file are still those of the start. An upgrade may later replace the
// file; the path it was started by still names the program then.
void RememberProgramPath(const char* argv0);

// The full path of the running program: the one noted at start-up when there is one, else the
// path the system reports for the running file.
std::string OwnProgramPath();

}  // namespace vantrel
