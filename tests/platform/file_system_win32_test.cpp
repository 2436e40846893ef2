// The file-existence test and the clock on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "platform/system_clock.h"

using namespace vantrel;

TEST(FileExistsWin32, FilesOnlyNotFolders) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string d =
        std::string(temp) + "vantrel exists " + std::to_string(GetCurrentProcessId());
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d + "\\folder.txt");
    std::ofstream(d + "\\a file.txt") << "x";
    std::ofstream(d + "\\README");

    struct Case {
        std::string path;
        bool want;
    } cases[] = {
        {d + "\\a file.txt", true},
        {d + "\\A FILE.TXT", true},
        {d + "/a file.txt", true},
        {d + "\\README", true},
        {d + "\\folder.txt", false},
        {d + "\\folder.txt\\", false},
        {d + "\\gone.txt", false},
        {d, false},
        {"", false},
        // A NUL would otherwise cut the path down to an existing one.
        {d + "\\a file.txt" + std::string(1, '\0') + "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.want) << c.path;
    }
    std::filesystem::remove_all(d);
}

// The local date and time, field by field as the time-zone conversion of the system's UTC time
// gives them.
TEST(SystemClockWin32, GivesTheLocalDateAndTimeOfDay) {
    for (;;) {
        SYSTEMTIME before{}, after{};
        GetSystemTime(&before);
        LocalDateTime now = SystemClock().Now();
        GetSystemTime(&after);
        if (before.wSecond != after.wSecond) {
            continue;  // a second went by in between: take it again
        }
        SYSTEMTIME local{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &before, &local));
        EXPECT_EQ(static_cast<int>(now.date.year()), local.wYear);
        EXPECT_EQ(static_cast<unsigned>(now.date.month()), local.wMonth);
        EXPECT_EQ(static_cast<unsigned>(now.date.day()), local.wDay);
        EXPECT_EQ(now.hour, local.wHour);
        EXPECT_EQ(now.minute, local.wMinute);
        EXPECT_EQ(now.second, local.wSecond);
        break;
    }
}
