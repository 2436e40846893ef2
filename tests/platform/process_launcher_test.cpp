#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/process_launcher.h"

namespace fs = std::filesystem;
using namespace vantrel;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for the probe's whole record, which ends with its "env=" line; a start that never
// happens gives the empty text.
std::string WaitForRecord(const fs::path& out, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::string record = ReadAll(out);
        std::size_t env = record.rfind("\nenv=");
        if (env != std::string::npos && record.back() == '\n')
            return record;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

// Children of this process; with zombiesOnly, those that have ended and not been collected.
// With kill, each is also sent SIGKILL.
int Children(bool zombiesOnly, bool kill = false) {
    int zombies = 0;
    DIR* d = opendir("/proc");
    while (dirent* e = readdir(d)) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid() && (!zombiesOnly || state == 'Z')) {
            ++zombies;
            if (kill)
                ::kill(std::atoi(e->d_name), SIGKILL);
        }
    }
    closedir(d);
    return zombies;
}

// Waits, with a deadline far beyond any busy machine's delay, until every child has ended and
// been collected; tells whether that happened.
bool AllChildrenCollected() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (Children(false) > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Children(false) == 0;
}

int ThreadsOfThisProcess() {
    int threads = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task"))
        ++threads;
    return threads;
}

class ProcessLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder for each test: a probe of the test before that is still ending writes into
        // its own.
        static int tests = 0;
        dir = fs::temp_directory_path() /
              ("vantrel-launch-" + std::to_string(getpid()) + "-" + std::to_string(++tests));
        fs::remove_all(dir);
        fs::create_directories(dir);
        out = dir / "record";
        setenv("VANTREL_PROBE_OUT", out.c_str(), 1);
        setenv("VANTREL_PROBE_ENV", "inherited", 1);
    }
    void TearDown() override {
        // The next test counts this process's children: those of this one must be gone.
        EXPECT_TRUE(AllChildrenCollected()) << "a program this test started is still running";
        fs::remove_all(dir);
    }

    fs::path Probe(const std::string& name) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        fs::copy_file(LAUNCH_PROBE_PATH, p);
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }

    fs::path dir, out;
    ProcessLauncher launcher;
};

}  // namespace

TEST_F(ProcessLauncherTest, ApplicationGetsTheFileAsItsOneArgumentUnchanged) {
    const std::string odd = "My Files/a \"quoted\" $HOME `x` 'q' \xC3\xA9\xFF; rm -rf x|y.txt";
    fs::path app = Probe("Program Files/the app");
    // Descriptors this program holds without close-on-exec must not reach the child.
    int leak = open("/dev/null", O_RDONLY);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);

    launcher.LaunchFile(odd, app.string());
    std::string rec = WaitForRecord(out, std::chrono::seconds(20));
    close(leak);
    close(pipefd[0]);
    close(pipefd[1]);

    EXPECT_NE(rec.find("argc=2\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("arg0=" + app.string() + "\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("arg1=" + odd + "\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("fds=0 1 2 \n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("env=inherited\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("cwd=" + fs::current_path().string() + "\n"), std::string::npos) << rec;
}

TEST_F(ProcessLauncherTest, SentinelsStartTheFileByItselfWithNoArgument) {
    for (const char* sentinel : {"Self", "?"}) {
        fs::remove(out);
        fs::path program =
            Probe(std::string("dir $x/") + (sentinel[0] == '?' ? "q" : "self") + " prog");
        launcher.LaunchFile(program.string(), sentinel);
        std::string rec = WaitForRecord(out, std::chrono::seconds(20));
        EXPECT_NE(rec.find("argc=1\narg0=" + program.string() + "\n"), std::string::npos)
            << sentinel << ": " << rec;
    }
}

TEST_F(ProcessLauncherTest, OnlyAnApplicationIsLookedUpOnThePath) {
    Probe("bin/vantrel-probe");
    const std::string oldPath = getenv("PATH");
    setenv("PATH", (dir / "bin").c_str(), 1);

    launcher.LaunchFile("doc.txt", "vantrel-probe");
    std::string rec = WaitForRecord(out, std::chrono::seconds(20));
    EXPECT_NE(rec.find("arg0=vantrel-probe\narg1=doc.txt\n"), std::string::npos) << rec;

    // A file started by itself is never searched for: here it does not exist in the folder.
    // Whatever the launcher started has ended once every child is collected, and a probe writes
    // its record before it ends, so no record then means no start.
    EXPECT_TRUE(AllChildrenCollected());
    fs::remove(out);
    launcher.LaunchFile("vantrel-probe", "Self");
    EXPECT_TRUE(AllChildrenCollected());
    EXPECT_FALSE(fs::exists(out)) << ReadAll(out);
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(ProcessLauncherTest, FailedStartsAreSilentAndNoZombieRemains) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    launcher.LaunchFile("/no/such/file", "/no/such/app");
    launcher.LaunchFile("/no/such/file", "Self");
    launcher.LaunchFile((dir / "record-missing").string(), "");
    launcher.LaunchFile("/etc/hostname", "?");  // a document that cannot run by itself
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    fs::path app = Probe("quick");
    for (int i = 0; i < 5; ++i)
        launcher.LaunchFile("f", app.string());
    ASSERT_NE(WaitForRecord(out, std::chrono::seconds(20)), "");
    // Every child ends by itself; once all have ended, none may be left uncollected.
    EXPECT_TRUE(AllChildrenCollected());
    EXPECT_EQ(Children(true), 0);
}

TEST_F(ProcessLauncherTest, ManyRunningProgramsNeedNoThreadEach) {
    const int before = ThreadsOfThisProcess();
    for (int i = 0; i < 40; ++i)
        launcher.LaunchFile("60", "/bin/sleep");
    EXPECT_EQ(Children(false), 40);
    EXPECT_LE(ThreadsOfThisProcess(), before + 1);
    // Programs ended from outside are collected as well.
    Children(false, true);
    EXPECT_TRUE(AllChildrenCollected());
    EXPECT_EQ(Children(true), 0);
}

// Many alarms of one minute under a small process limit: the starts the limit refuses fail
// silently, and the program neither ends nor leaves a zombie. The limit is tried in a child
// process under a user of its own, where this test's processes are the only ones it counts.
[[noreturn]] void LaunchManyUnderAProcessLimit() {
    // This process counts as one, so the limit is reached by a start, never by a thread or a
    // child made between two starts.
    const rlimit limit{12, 12};
    const uid_t user = 2000000000u + static_cast<uid_t>(getpid());
    if (setrlimit(RLIMIT_NPROC, &limit) != 0 || setresuid(user, user, user) != 0) {
        std::fprintf(stderr, "cannot set the limit or the user\n");
        std::_Exit(3);
    }
    {
        ProcessLauncher limited;
        for (int i = 0; i < 400; ++i)
            limited.LaunchFile("1", "/bin/sleep");
    }
    if (!AllChildrenCollected() || Children(true) != 0) {
        std::fprintf(stderr, "children left uncollected\n");
        std::_Exit(2);
    }
    std::_Exit(0);
}

// Without the fixture: the child that runs the case makes no folder it could not remove.
TEST(ProcessLauncherLimitTest, AProcessLimitNeverEndsTheProgram) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to switch to a user of its own";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LaunchManyUnderAProcessLimit(), ::testing::ExitedWithCode(0), "");
}
