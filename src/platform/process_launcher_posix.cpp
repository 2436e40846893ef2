#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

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

// A descriptor that becomes readable when the child ends (close-on-exec), or -1 where the
// system has none to give.
int PidDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// How often the children are looked at when one of them cannot be watched by a descriptor.
constexpr int kLookAgainMs = 200;

// The started programs that have not been collected yet, and one thread, made at the first
// start and kept for the rest of the process, that collects each as soon as it ends. It waits
// for the children's descriptors, not for the children, so it never takes a child it did not
// start, and it leaves the signal handling of the rest of the program alone. When the thread
// cannot be made (no thread to spare under a process limit), each start collects what has
// ended so far, and the next start tries again to make it. It belongs to the process, not to
// a launcher: a program started by a launcher that is gone is still collected.
class StartedChildren {
  public:
    static StartedChildren& OfThisProcess() {
        // Never destroyed: the thread may still be waiting while the process ends.
        static StartedChildren* const children = new StartedChildren;
        return *children;
    }

    void Add(pid_t pid) noexcept {
        std::lock_guard<std::mutex> lock(mutex_);
        const int descriptor = PidDescriptor(pid);
        try {
            children_.push_back({pid, descriptor});
        } catch (...) {
            // No memory for one more entry: the child is collected by the system when this
            // process ends.
            if (descriptor >= 0) {
                close(descriptor);
            }
        }
        if (!collecting_) {
            try {
                std::thread(&StartedChildren::Collect, this).detach();
                collecting_ = true;
            } catch (...) {
                CollectEnded();
                return;
            }
        }
        Wake();
    }

  private:
    struct Child {
        pid_t pid;
        int descriptor;
    };

    StartedChildren() {
        OpenWakePipe();
        // A process forked from this one (to run something else) has none of these children
        // and no collector thread; it starts its own at its first start.
        pthread_atfork([] { OfThisProcess().mutex_.lock(); },
                       [] { OfThisProcess().mutex_.unlock(); },
                       [] { OfThisProcess().AfterFork(); });
    }

    void OpenWakePipe() {
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            wake_[0] = wake_[1] = -1;
        }
    }

    void AfterFork() {
        for (const Child& child : children_) {
            if (child.descriptor >= 0) {
                close(child.descriptor);
            }
        }
        children_.clear();
        collecting_ = false;
        for (int fd : wake_) {
            if (fd >= 0) {
                close(fd);
            }
        }
        OpenWakePipe();
        mutex_.unlock();
    }

    void Wake() {
        const char byte = 0;
        [[maybe_unused]] ssize_t n = write(wake_[1], &byte, 1);
    }

    // Collects every child that has ended; tells whether one of those still running has no
    // descriptor to wait for. The mutex is held.
    bool CollectEnded() {
        bool unwatched = false;
        std::erase_if(children_, [&](const Child& child) {
            int status = 0;
            const pid_t done = waitpid(child.pid, &status, WNOHANG);
            if (done == 0 || (done < 0 && errno == EINTR)) {
                unwatched = unwatched || child.descriptor < 0;
                return false;
            }
            // Ended, or no longer this process's child to collect (ECHILD).
            if (child.descriptor >= 0) {
                close(child.descriptor);
            }
            return true;
        });
        return unwatched;
    }

    void Collect() {
        // Signals are for the program's main thread; this one only waits.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        std::vector<pollfd> watched;
        for (;;) {
            int timeout = -1;
            int wake = -1;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                wake = wake_[0];
                if (CollectEnded() || wake < 0) {
                    timeout = kLookAgainMs;
                }
                try {
                    watched.assign(1, pollfd{wake, POLLIN, 0});
                    for (const Child& child : children_) {
                        if (child.descriptor >= 0) {
                            watched.push_back({child.descriptor, POLLIN, 0});
                        }
                    }
                } catch (...) {
                    // No memory to watch them all: look at them all again soon.
                    watched.clear();
                    timeout = kLookAgainMs;
                }
            }
            if (!watched.empty()) {
                poll(watched.data(), watched.size(), timeout);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(kLookAgainMs));
            }
            char drain[64];
            while (wake >= 0 && read(wake, drain, sizeof drain) > 0) {
            }
        }
    }

    std::mutex mutex_;
    std::vector<Child> children_;
    int wake_[2] = {-1, -1};
    bool collecting_ = false;
};

}  // namespace

void ProcessLauncher::LaunchFile(const std::string& file, const std::string& openWith) {
    // A start that cannot even be tried (no memory for its arguments) is as silent as one
    // that fails: the alarm check goes on either way.
    try {
        LaunchArgs args = LaunchArguments(file, openWith);
        std::vector<char*> argv;
        for (std::string& a : args.argv)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        SpawnSetup setup;
        pid_t pid = 0;
        int rc =
            args.searchPath
                ? posix_spawnp(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ)
                : posix_spawn(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ);
        if (rc != 0) {
            return;
        }
        StartedChildren::OfThisProcess().Add(pid);
    } catch (...) {
    }
}

}  // namespace vantrel
