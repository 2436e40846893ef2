// A program for the launcher's tests: writes what it was started with to the file named by
// VANTREL_PROBE_OUT, then renames it into place so a reader sees all or nothing. Each copy
// writes a file of its own first: copies started together never write into one another's.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("VANTREL_PROBE_OUT");
    if (out == nullptr)
        return 2;
    std::string fds;
    if (DIR* d = opendir("/proc/self/fd")) {
        int own = dirfd(d);
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.' || std::atoi(e->d_name) == own)
                continue;
            fds += e->d_name;
            fds += ' ';
        }
        closedir(d);
    }
    char cwd[4096] = "";
    if (getcwd(cwd, sizeof cwd) == nullptr)
        cwd[0] = 0;
    const char* env = std::getenv("VANTREL_PROBE_ENV");

    std::string tmp = std::string(out) + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (f == nullptr)
        return 3;
    std::fprintf(f, "argc=%d\n", argc);
    for (int i = 0; i < argc; ++i)
        std::fprintf(f, "arg%d=%s\n", i, argv[i]);
    std::fprintf(f, "fds=%s\ncwd=%s\nenv=%s\n", fds.c_str(), cwd, env ? env : "(none)");
    std::fclose(f);
    std::rename(tmp.c_str(), out);
    return 0;
}
