/*
 * Builds files, folders and symbolic links in a temporary folder and checks the answer of
 * FileExists for each kind of path. A link counts as what it leads to, and a slash at the end
 * refuses even a regular file. The process id in the folder's name keeps simultaneous runs apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"

namespace fs = std::filesystem;
using namespace vantrel;

TEST(FileExists, FilesOnlyNotFolders) {
    const fs::path dir = fs::temp_directory_path() / ("vantrel-exists-" + std::to_string(getpid()));
    // An interrupted run may have left a folder under the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.txt");
    std::ofstream(dir / "a file.txt") << "x";
    // Opening the stream is enough to create the file, so this one is empty.
    std::ofstream(dir / "README");
    fs::create_symlink(dir / "a file.txt", dir / "link.txt");
    fs::create_symlink(dir / "gone.txt", dir / "dangling.txt");
    fs::create_symlink(dir / "folder.txt", dir / "folder link");

    const std::string d = dir.string();
    struct Case {
        std::string path;
        bool want;
    } cases[] = {
        {d + "/a file.txt", true},
        {d + "/README", true},
        {d + "/link.txt", true},
        {d + "/folder.txt", false},
        {d + "/folder.txt/", false},
        {d + "/folder link", false},
        {d + "/dangling.txt", false},
        {d + "/gone.txt", false},
        {d + "/a file.txt/", false},
        {d, false},
        {"", false},
        {"/dev/null", true},
        // A NUL would otherwise cut the path down to an existing one.
        {d + "/a file.txt" + std::string(1, '\0') + "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.want) << c.path;
    }
    fs::remove_all(dir);
}
