// The user's own folders on a POSIX desktop: where the configuration goes, and how every
// folder the program makes is made.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config when the variable is unset,
// empty or relative. Empty when neither it nor HOME gives one.
std::filesystem::path UserConfigHome();

// Creates the folder and every missing folder above it, each for its owner alone (0700);
// folders that exist keep their modes. On failure gives the message naming the folder that
// could not be made and why; empty on success.
std::string MakeUserFolders(const std::filesystem::path& folder);

}  // namespace vantrel
