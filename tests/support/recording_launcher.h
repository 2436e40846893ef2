// A launcher that starts nothing and records what it was asked to start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/launch_command.h"

namespace vantrel::testing {

struct RecordingLauncher : Launcher {
    std::vector<std::string> started;   // the files, in launch order
    std::vector<std::string> openWith;  // what each of them was to be opened with
    std::function<void()> atLaunch;     // runs at each launch, before it is recorded
    void LaunchFile(const std::string& file, const std::string& app) override {
        if (atLaunch)
            atLaunch();
        started.push_back(file);
        openWith.push_back(app);
    }
};

}  // namespace vantrel::testing
