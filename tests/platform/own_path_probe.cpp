// Tells its own program path at a moment the test chooses: it makes the file READY when it runs,
// waits until the file GO exists (meanwhile the test may replace or remove this program's file),
// then prints OwnProgramPath() on one line.
// Usage: own_path_probe READY GO
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/run_at_startup.h"

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    std::ofstream(argv[1]).close();
    for (int i = 0; i < 2000 && !std::filesystem::exists(argv[2]); ++i)
        ::usleep(10000);
    std::cout << vantrel::OwnProgramPath() << std::endl;
    return 0;
}
