/*
 * Checks that a file and its open-with text give the same launch in two forms, a quoted command
 * line and an argument list with a path-search flag. Exactly Self or ? runs the file itself
 * without a search; other text, even empty, becomes the program and the file its argument.
 */
#include <gtest/gtest.h>

#include "core/launch_command.h"

using namespace vantrel;

TEST(LaunchCommand, CommandLineAndArguments) {
    struct Case {
        std::string file, openWith, line;
        std::vector<std::string> argv;
        bool searchPath;
    } cases[] = {
        {R"(C:\My Files\song.mp3)",
         R"(C:\Tools\viewer.exe)",
         R"("C:\Tools\viewer.exe" "C:\My Files\song.mp3")",
         {R"(C:\Tools\viewer.exe)", R"(C:\My Files\song.mp3)"},
         true},
        {R"(C:\Tools\backup.exe)",
         "Self",
         R"("C:\Tools\backup.exe")",
         {R"(C:\Tools\backup.exe)"},
         false},
        {"/home/u/doc.txt", "?", R"("/home/u/doc.txt")", {"/home/u/doc.txt"}, false},
        // The sentinels are exact: anything else names an application.
        {"f", "self", R"("self" "f")", {"self", "f"}, true},
        {"f", "SELF", R"("SELF" "f")", {"SELF", "f"}, true},
        {"f", " ?", R"(" ?" "f")", {" ?", "f"}, true},
        {"f", "", R"("" "f")", {"", "f"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchCommandLine(c.file, c.openWith), c.line);
        LaunchArgs args = LaunchArguments(c.file, c.openWith);
        EXPECT_EQ(args.argv, c.argv) << c.openWith;
        EXPECT_EQ(args.searchPath, c.searchPath) << c.openWith;
    }
    // 19 and 20 characters, four quotes and one space make 44, so no terminator is counted.
    EXPECT_EQ(LaunchCommandLine(R"(C:\My Files\song.mp3)", R"(C:\Tools\viewer.exe)").size(), 44u);
}
