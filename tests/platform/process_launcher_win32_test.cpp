// The launcher starting real processes: a small probe program records how it was started.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/process_launcher.h"

using namespace vantrel;

namespace {

std::string Folder(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

std::string OwnPath() {
    char path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The processes this one has started that are still there, by their ids.
std::set<DWORD> Children() {
    std::set<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return children;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == GetCurrentProcessId()) {
            children.insert(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return children;
}

class ProcessLauncherWin32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own for each test: a probe of the test before may still be ending
        // and hold its folder open.
        static int tests = 0;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "vantrel launch " + std::to_string(GetCurrentProcessId()) + " " +
              std::to_string(++tests);
        before = Children();
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr)) << dir << ": " << GetLastError();
        out = Record("record.txt");
        SetEnvironmentVariableA("VANTREL_PROBE_ENV", "inherited");

        // A handle that a child would inherit if handles were passed on.
        const std::string marked = dir + "\\marked.txt";
        std::ofstream(marked, std::ios::binary) << kMark;
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        handle = CreateFileA(marked.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        SetEnvironmentVariableA("VANTREL_PROBE_HANDLE",
                                std::to_string(reinterpret_cast<std::uintptr_t>(handle)).c_str());
        SetEnvironmentVariableA("VANTREL_PROBE_HANDLE_TEXT", kMark);
    }
    void TearDown() override {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
        // A probe still running keeps its program file, and the one that inherited the handle
        // the marked file, in the folder.
        EXPECT_TRUE(ProbesEnded()) << "a probe of this test is still running";
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        EXPECT_FALSE(error) << dir << ": " << error.message();
    }

    // The file the next probe writes its record to.
    std::string Record(const std::string& name) {
        std::string path = dir + "\\" + name;
        SetEnvironmentVariableA("VANTREL_PROBE_OUT", path.c_str());
        return path;
    }

    // The probe copied into the test's folder under the given name.
    std::string Probe(const std::string& name) {
        std::string path = dir + "\\" + name;
        std::filesystem::create_directories(Folder(path));
        EXPECT_TRUE(
            CopyFileA((Folder(OwnPath()) + "\\launch_probe.exe").c_str(), path.c_str(), FALSE));
        return path;
    }

    // The probe's whole record, its last line read; the empty text when no probe has written
    // one within the limit.
    static std::string WaitForRecord(const std::string& path,
                                     std::chrono::seconds limit = std::chrono::seconds(60)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            std::string record = ReadAll(path);
            if (record.ends_with("\nend\n")) {
                return record;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    // Waits, far beyond any busy machine's delay, until every process this test started has
    // ended; tells whether they all have.
    bool ProbesEnded() const {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::set<DWORD> ended = before;
        for (;;) {
            bool waited = false;
            for (DWORD id : Children()) {
                if (ended.contains(id)) {
                    continue;
                }
                if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id)) {
                    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        until - std::chrono::steady_clock::now());
                    DWORD result = WaitForSingleObject(
                        process, static_cast<DWORD>(std::max<long long>(left.count(), 0)));
                    CloseHandle(process);
                    if (result != WAIT_OBJECT_0) {
                        return false;
                    }
                }
                ended.insert(id);
                waited = true;
            }
            if (!waited) {
                return true;
            }
        }
    }

    static constexpr const char* kMark = "vantrel inheritance probe";
    std::string dir, out;
    std::set<DWORD> before;
    HANDLE handle = INVALID_HANDLE_VALUE;
    ProcessLauncher launcher;
};

std::string CurrentFolder() {
    char folder[MAX_PATH * 4];
    DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    return std::string(folder, length);
}

}  // namespace

TEST_F(ProcessLauncherWin32Test, TheApplicationGetsTheQuotedFileAsItsOneArgument) {
    const std::string app = Probe("Program Files\\the probe.exe");
    const std::string file = "C:\\My Files\\song & name.mp3";
    launcher.LaunchFile(file, app);
    std::string record = WaitForRecord(out);

    EXPECT_NE(record.find("commandline=\"" + app + "\" \"" + file + "\"\n"), std::string::npos)
        << record;
    EXPECT_NE(record.find("argc=2\n"), std::string::npos) << record;
    EXPECT_NE(record.find("arg1=" + file + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("env=inherited\n"), std::string::npos) << record;
    EXPECT_NE(record.find("cwd=" + CurrentFolder() + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("inherited=no\n"), std::string::npos) << record;
}

TEST_F(ProcessLauncherWin32Test, SentinelsStartTheFileByItselfWithNoArgument) {
    for (const char* sentinel : {"Self", "?"}) {
        // Named after the sentinel, so that one start cannot pass for the other.
        const std::string name = sentinel[0] == '?' ? "unknown" : "self";
        const std::string recordFile = Record(name + ".txt");
        const std::string program = Probe("dir x\\" + name + " prog.exe");
        launcher.LaunchFile(program, sentinel);
        std::string record = WaitForRecord(recordFile);
        EXPECT_NE(record.find("commandline=\"" + program + "\"\nargc=1\n"), std::string::npos)
            << sentinel << ": " << record;
    }
}

// Without this the test above could not tell an inherited handle from one that was not.
TEST_F(ProcessLauncherWin32Test, TheProbeSeesAHandleThatWasInherited) {
    std::string commandLine = "\"" + Probe("control.exe") + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &started));
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    EXPECT_NE(WaitForRecord(out).find("inherited=yes\n"), std::string::npos);
}

TEST_F(ProcessLauncherWin32Test, FailedStartsAreSilent) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    launcher.LaunchFile("C:\\no\\such\\file.txt", "C:\\no\\such\\app.exe");
    launcher.LaunchFile("C:\\no\\such\\prog.exe", "Self");
    launcher.LaunchFile(out, "");
    launcher.LaunchFile(Probe("probe.exe"), "self");  // no sentinel: an application named self
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
