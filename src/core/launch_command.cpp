/*
 * Builds a launch as one quoted text or as an argument list; both ask StartsFileItself, so they
 * agree on when the application is left out.
 */
#include "core/launch_command.h"

namespace vantrel {

bool StartsFileItself(std::string_view openWith) {
    return openWith == kNoApplication || openWith == kSelfApplication;
}

std::string LaunchCommandLine(std::string_view file, std::string_view openWith) {
    std::string line;
    if (!StartsFileItself(openWith)) {
        line += '"';
        line += openWith;
        line += "\" ";
    }
    line += '"';
    line += file;
    line += '"';
    return line;
}

LaunchArgs LaunchArguments(std::string_view file, std::string_view openWith) {
    if (StartsFileItself(openWith)) {
        return {{std::string(file)}, false};
    }
    // Each element is one argument, so blanks need no quotes here.
    return {{std::string(openWith), std::string(file)}, true};
}

}  // namespace vantrel
