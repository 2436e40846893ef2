// A program for the launcher's tests: writes what it was started with to the file named by
// VANTREL_PROBE_OUT, ending with the line "end", then moves it into place. A reader takes the
// record as whole only once it has read that line: under Wine the name can be there before a
// reader can open what it names. With
// VANTREL_PROBE_LOG it only adds its command line as a line to that file, so that a test can
// count its starts; with VANTREL_PROBE_STAMP as well, the line begins with the milliseconds of
// the minute at which it started, for the benchmark of the alarms' delay.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string Variable(const char* name) {
    char value[4096];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

// Whether the handle the test made inheritable, named by its number, is open here and leads to
// the test's file.
bool Inherited() {
    std::string number = Variable("VANTREL_PROBE_HANDLE");
    if (number.empty()) {
        return false;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(std::strtoull(number.c_str(), nullptr, 10));
    DWORD flags = 0;
    if (!GetHandleInformation(handle, &flags) || GetFileType(handle) != FILE_TYPE_DISK) {
        return false;
    }
    char text[64] = {};
    DWORD read = 0;
    SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
    return ReadFile(handle, text, sizeof text - 1, &read, nullptr) &&
           std::string(text, read) == Variable("VANTREL_PROBE_HANDLE_TEXT");
}

// Appends the command line to the log: a start is one line, whole.
int AppendToLog(const std::string& log) {
    std::string line;
    if (!Variable("VANTREL_PROBE_STAMP").empty()) {
        // The system's clock in 100 ns steps since a minute's start in 1601.
        FILETIME now{};
        GetSystemTimePreciseAsFileTime(&now);
        const unsigned long long ticks =
            (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
        line = std::to_string(ticks / 10000 % 60000) + " ";
    }
    HANDLE file = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    line += std::string(GetCommandLineA()) + "\n";
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return wrote ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::string log = Variable("VANTREL_PROBE_LOG"); !log.empty()) {
        return AppendToLog(log);
    }
    const std::string out = Variable("VANTREL_PROBE_OUT");
    if (out.empty()) {
        return 2;
    }
    std::string record = "commandline=" + std::string(GetCommandLineA()) + "\n";
    record += "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        record += "arg" + std::to_string(i) + "=" + argv[i] + "\n";
    }
    char folder[4096] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    record += "cwd=" + std::string(folder) + "\n";
    record += "env=" + Variable("VANTREL_PROBE_ENV") + "\n";
    record += std::string("inherited=") + (Inherited() ? "yes" : "no") + "\n";
    record += "end\n";

    const std::string part = out + ".part";
    HANDLE file = CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileExA(part.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
