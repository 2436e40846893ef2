// Starts a program and tells how long it took until its window was mapped on the display,
// from the window's own map event: a shell loop that polls with xdotool adds up to a poll's
// length to the figure and competes with the starting program for the machine.
// Usage: shown_stamp NAME WIDTH OUT PROGRAM [ARG...]
// Writes "<milliseconds> <pid>" to the file OUT once a window named NAME, WIDTH pixels wide,
// is mapped, then waits for the program and ends with its exit status (128 + N after signal N).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Windows come and go while they are looked at: a request about one already gone is no error.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

bool IsTheWindow(Display* display, Window window, const char* name, int width) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        attributes.map_state == IsUnmapped || attributes.width != width) {
        return false;
    }
    XTextProperty title{};
    if (XGetWMName(display, window, &title) == 0 || title.value == nullptr) {
        return false;
    }
    const bool same = std::strcmp(reinterpret_cast<const char*>(title.value), name) == 0;
    XFree(title.value);
    return same;
}

int ExitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: shown_stamp NAME WIDTH OUT PROGRAM [ARG...]\n");
        return 2;
    }
    const char* name = argv[1];
    const int width = std::atoi(argv[2]);
    const char* out = argv[3];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "shown_stamp: no display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    // Every new top-level window is reported here, before a window manager can map it.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const long long start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("shown_stamp: fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execv(argv[4], argv + 4);
        std::perror("shown_stamp: exec");
        _exit(127);
    }

    for (bool seen = false; !seen;) {
        int status = 0;
        if (XPending(display) == 0) {
            // The program may end without a window; look again after a short wait.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "shown_stamp: the program ended without its window\n");
                return ExitStatus(status);
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(display), &readable);
            timeval wait{0, 100000};
            select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, StructureNotifyMask);
            // Mapped before the selection took hold (no window manager to ask first).
            seen = IsTheWindow(display, window, name, width);
        } else if (event.type == MapNotify) {
            seen = IsTheWindow(display, event.xmap.window, name, width);
        }
        if (seen) {
            const long long ms = NowMs() - start;
            FILE* file = std::fopen(out, "w");
            const bool written =
                file != nullptr && std::fprintf(file, "%lld %d\n", ms, static_cast<int>(pid)) > 0;
            if (file == nullptr || std::fclose(file) != 0 || !written) {
                std::perror("shown_stamp: the result cannot be written");
            }
        }
    }
    XCloseDisplay(display);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("shown_stamp: waitpid");
            return 2;
        }
    }
    return ExitStatus(status);
}
