// SIGTERM and SIGHUP, the end of the session: the handler only writes the signal's number to a
// pipe, whose reading end the front end's event loop watches; everything else happens outside
// the handler.
#pragma once

#include <vector>

namespace vantrel {

class TerminationSignals {
  public:
    // Catches the signals; without a pipe to carry them, leaves them to the system.
    TerminationSignals();
    // Leaves the signals to the system again.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The descriptor to watch for reading; -1 when the signals are not caught.
    int Descriptor() const;

    // The signals received since the last call, in their order.
    std::vector<int> Received();
};

}  // namespace vantrel
