#pragma once

#include "core/launch_command.h"

namespace vantrel {

// Starts the application with the file, or the file by itself, and forgets it. No shell sees
// the paths, no descriptor beyond standard input, output and error reaches the new process,
// and the process gets this program's environment and working folder. A start that fails
// leaves no trace, and nothing a start meets (no process or thread to spare, no memory) ends
// this program.
class ProcessLauncher final : public Launcher {
  public:
    void LaunchFile(const std::string& file, const std::string& openWith) override;
};

}  // namespace vantrel
