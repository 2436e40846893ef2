// The log-on entry in the current user's Run key, read back through the registry.
#include <gtest/gtest.h>

#include <string>

#include "platform/run_at_startup.h"
#include "win32_registry_support.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

const std::string kProgram = "C:\\Program Files\\Vantrel\\Vantrel.exe";

std::optional<RawValue> Entry(const std::string& key) {
    for (const RawValue& v : RawValues(HKEY_CURRENT_USER, key).value_or(std::vector<RawValue>{})) {
        if (v.name == "Vantrel") {
            return v;
        }
    }
    return std::nullopt;
}

class RunAtStartupTest : public ::testing::Test {
  protected:
    ScratchKey scratch{"Software\\Korvath\\Vantrel test suite"};
    const std::string run = scratch.path() + "\\Run";
};

}  // namespace

TEST_F(RunAtStartupTest, WritesQueriesAndDeletesTheEntry) {
    RegCloseKey(RawCreate(HKEY_CURRENT_USER, run));
    RawSeedText(HKEY_CURRENT_USER, run, "Other", "C:\\other.exe");
    EXPECT_FALSE(RunAtStartup(0, run, ""));

    EXPECT_FALSE(RunAtStartup(1, run, kProgram));
    const std::string command = "\"" + kProgram + "\" s";
    EXPECT_EQ(Entry(run), (RawValue{"Vantrel", REG_SZ, command + '\0'}));
    EXPECT_TRUE(RunAtStartup(0, run, ""));

    // Another path replaces the entry.
    EXPECT_FALSE(RunAtStartup(1, run, "D:\\Vantrel.exe"));
    EXPECT_EQ(Entry(run),
              (RawValue{"Vantrel", REG_SZ, std::string("\"D:\\Vantrel.exe\" s") + '\0'}));

    EXPECT_FALSE(RunAtStartup(2, run, ""));
    EXPECT_EQ(Entry(run), std::nullopt);
    EXPECT_FALSE(RunAtStartup(0, run, ""));
    EXPECT_FALSE(RunAtStartup(2, run, ""));  // nothing left to delete: no error
    EXPECT_EQ(RawValues(HKEY_CURRENT_USER, run),
              (std::vector<RawValue>{{"Other", REG_SZ, std::string("C:\\other.exe") + '\0'}}));
}

TEST_F(RunAtStartupTest, AnEntryOfAnyTypeCountsAsPresent) {
    RawSeedDword(HKEY_CURRENT_USER, run, "Vantrel", 1);
    EXPECT_TRUE(RunAtStartup(0, run, ""));
    RunAtStartup(1, run, kProgram);
    EXPECT_EQ(Entry(run)->type, static_cast<DWORD>(REG_SZ));

    RawSeed(HKEY_CURRENT_USER, run, "Vantrel", REG_BINARY, "");
    EXPECT_TRUE(RunAtStartup(0, run, ""));
}

TEST_F(RunAtStartupTest, OtherModesDoNothing) {
    RawSeedText(HKEY_CURRENT_USER, run, "Vantrel", "kept");
    for (int mode : {-1, 3, 100}) {
        EXPECT_FALSE(RunAtStartup(mode, run, kProgram)) << mode;
    }
    EXPECT_EQ(Entry(run), (RawValue{"Vantrel", REG_SZ, std::string("kept") + '\0'}));
}

TEST_F(RunAtStartupTest, AMissingRunKeyIsNeverMade) {
    for (int mode : {0, 1, 2}) {
        EXPECT_FALSE(RunAtStartup(mode, run, kProgram)) << mode;
        EXPECT_FALSE(RawKeyExists(HKEY_CURRENT_USER, run)) << mode;
    }
}

// The real Run key with this program's own path; whatever entry was there before comes back.
TEST_F(RunAtStartupTest, RegistersThisProgramInTheUsersRunKey) {
    const std::string runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    RegCloseKey(RawCreate(HKEY_CURRENT_USER, runKey));
    const std::optional<RawValue> before = Entry(runKey);

    const std::string own = OwnProgramPath();
    EXPECT_EQ(own.substr(own.find_last_of('\\') + 1), "platform_tests.exe");
    RunAtStartup(1);
    EXPECT_EQ(Entry(runKey), (RawValue{"Vantrel", REG_SZ, "\"" + own + "\" s" + '\0'}));
    EXPECT_TRUE(RunAtStartup(0));
    RunAtStartup(2);
    EXPECT_FALSE(RunAtStartup(0));

    if (before) {
        RawSeed(HKEY_CURRENT_USER, runKey, before->name, before->type, before->data);
    }
}
