#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/process_launcher.h"

extern char** environ;

namespace vantrel {

namespace {
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;

    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_init(&attr);
        // The started program runs on by itself: its own session, a clear signal mask and
        // default signal handling, whatever this program has set for itself.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(
            &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};
}  // namespace

void ProcessLauncher::LaunchFile(const std::string& file, const std::string& openWith) {
    LaunchArgs args = LaunchArguments(file, openWith);
    std::vector<char*> argv;
    for (std::string& a : args.argv)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    pid_t pid = 0;
    int rc = args.searchPath
                 ? posix_spawnp(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ)
                 : posix_spawn(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ);
    if (rc != 0) {
        return;
    }
    // Someone must collect the child's exit status, or it lingers as a zombie; a waiting
    // thread does so without touching the signal handling of the rest of the program.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace vantrel
