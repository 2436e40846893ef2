/*
 * Carries SIGTERM and SIGHUP out of the handler through one process-wide pipe, made by the first
 * constructor that succeeds and reused by later objects.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/termination_signals.h"

namespace vantrel {

namespace {
int pipeFds[2] = {-1, -1};
bool caught = false;

void OnSignal(int signal) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t n = write(pipeFds[1], &byte, 1);
    errno = saved;
}
}  // namespace

TerminationSignals::TerminationSignals() {
    // Non-blocking at both ends: a full pipe cannot hang the handler, and an empty one ends the
    // loop in Received.
    if (pipeFds[0] < 0 && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    caught = true;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    caught = false;
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
}

int TerminationSignals::Descriptor() const {
    return caught ? pipeFds[0] : -1;
}

std::vector<int> TerminationSignals::Received() {
    std::vector<int> received;
    unsigned char byte = 0;
    while (read(pipeFds[0], &byte, 1) == 1)
        received.push_back(byte);
    return received;
}

}  // namespace vantrel
