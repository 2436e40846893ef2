// What a due alarm starts: the application with the file, or the file by itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

inline constexpr std::string_view kNoApplication = "?";
inline constexpr std::string_view kSelfApplication = "Self";

// "?" and "Self" (exactly, case counts) start the file by itself.
bool StartsFileItself(std::string_view openWith);

// The command line text of a launch: "OpenWith" "File", or "File" alone for the sentinels.
// The parts are used unchanged.
std::string LaunchCommandLine(std::string_view file, std::string_view openWith);

// The program and its arguments, for starters that take an argument vector; no shell ever
// sees them. searchPath tells whether a program name without '/' may be looked up on PATH
// (an application may; a file started by itself never is).
struct LaunchArgs {
    std::vector<std::string> argv;
    bool searchPath = false;
};
LaunchArgs LaunchArguments(std::string_view file, std::string_view openWith);

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts and forgets: never waits, never reports.
    virtual void LaunchFile(const std::string& file, const std::string& openWith) = 0;
};

}  // namespace vantrel
