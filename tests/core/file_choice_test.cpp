/*
 * Checks helpers for choosing files with tables of an input and its exact result. One test puts a
 * file into a recent list and compares the whole list, so a wrong place shows as well as a missing
 * item. Another cuts paths into folder and extension, and the last compares the dialog filters and
 * their text form byte for byte. The tests share no state.
 */
#include <gtest/gtest.h>

#include "core/file_choice.h"
#include "core/file_path.h"

using namespace vantrel;

namespace {
// Files(3) gives /f0, /f1 and /f2, so the number in a name tells where the item stood before the
// call.
std::vector<std::string> Files(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
        files.push_back("/f" + std::to_string(i));
    }
    return files;
}

std::vector<std::string> Then(std::vector<std::string> list,
                              std::initializer_list<std::string> more) {
    list.insert(list.end(), more);
    return list;
}
}  // namespace

// Only a list of exactly ten drops an item: /new goes in front and /f9 falls off. With 11 or 12
// items the new file is appended instead, and a file already listed changes nothing.
TEST(RememberRecentFile, AppendsUntilFullThenTakesTheTop) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string file;
        std::vector<std::string> after;
    } cases[] = {
        {"an empty list", {}, "/a", {"/a"}},
        {"nine items take a tenth at the bottom", Files(9), "/new", Then(Files(9), {"/new"})},
        {"ten items take the new file at the top and drop the bottom", Files(10), "/new",
         Then({"/new"}, {"/f0", "/f1", "/f2", "/f3", "/f4", "/f5", "/f6", "/f7", "/f8"})},
        {"a longer loaded list grows at the end", Files(12), "/new", Then(Files(12), {"/new"})},
        {"eleven items grow too", Files(11), "/new", Then(Files(11), {"/new"})},
        {"a file already there does not move", Files(10), "/f9", Files(10)},
        {"not at the top either", Files(3), "/f2", Files(3)},
        {"letter case counts", {R"(C:\A.txt)"}, R"(c:\a.txt)", {R"(C:\A.txt)", R"(c:\a.txt)"}},
        {"the empty text is a file like any other", {"/a"}, "", {"/a", ""}},
        {"a duplicate in a loaded list stays", {"/a", "/a"}, "/a", {"/a", "/a"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> recent = c.before;
        RememberRecentFile(recent, c.file);
        EXPECT_EQ(recent, c.after) << c.name;
    }
}

TEST(FilePath, ExtensionAndFolder) {
    struct Case {
        std::string path, ext, folder;
    } cases[] = {
        {R"(C:\A\NOTE.TXT)", ".TXT", R"(C:\A\)"},
        {R"(C:\A\b.tar.gz)", ".gz", R"(C:\A\)"},
        {R"(C:\a.b\README)", "", R"(C:\a.b\)"},
        {R"(C:\A\name.)", ".", R"(C:\A\)"},
        {R"(C:\A\.hidden)", ".hidden", R"(C:\A\)"},
        {"C:a.txt", ".txt", "C:"},
        {"C:.d", ".d", "C:"},
        {"x.y:z", "", "x.y:"},
        {"/home/u.v/notes", "", "/home/u.v/"},
        {"/home/u/notes.md", ".md", "/home/u/"},
        {"/home/u/dir/", "", "/home/u/dir/"},
        {"/opt/a.b\\c", "", "/opt/a.b\\"},
        {"notes.txt", ".txt", ""},
        {"README", "", ""},
        {"", "", ""},
        {".", ".", ""},
        {"?", "", ""},
        {"Self", "", ""},
        {R"(C:\Apps\Player\play.exe)", ".exe", R"(C:\Apps\Player\)"},
        {"/usr/bin/x\xE9.\xFF", ".\xFF", "/usr/bin/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    }
}

TEST(FileFilters, PairsAndTheirWindowsText) {
    EXPECT_EQ(kAllFilesFilter, (std::vector<FileFilter>{{"All Files(*.*)", "*.*"}}));
    EXPECT_EQ(kProgramsFilter, (std::vector<FileFilter>{{"Exe Files(*.exe)", "*.exe"}}));
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs, where a plain literal would end at the first. One NUL
    // closes each part and one more closes the list.
    EXPECT_EQ(FilterText(kAllFilesFilter), "All Files(*.*)\0*.*\0\0"s);
    EXPECT_EQ(FilterText({{"A", "*.a"}, {"B", "*.b;*.c"}}), "A\0*.a\0B\0*.b;*.c\0\0"s);
}
