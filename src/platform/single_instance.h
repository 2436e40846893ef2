// One copy of the program per store: the first start holds a lock beside the store and waits
// for later starts; a later start tells the first to show its window and ends. How the two
// meet is the system's (single_instance_<os>.cpp). The calls are plain ones on descriptors: the
// front end's event loop watches them and calls back here when one is readable.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class SingleInstance {
  public:
    explicit SingleInstance(const std::filesystem::path& storeFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Outcome {
        First,       // this copy holds the lock and runs
        HandedOver,  // the running copy was told (to show its window unless hiddenStart)
        Unlocked,    // the lock cannot be taken (Problem() says why) and no copy answers
        Failed,      // another copy holds the lock but does not answer (Problem() says so)
    };
    Outcome Claim(bool hiddenStart);

    // Why the claim did not go as planned. After First: why later starts cannot reach this
    // copy, or empty.
    const std::string& Problem() const;

    // Where later starts reach this copy: a local socket in the store's folder, which is the
    // user's alone; empty when that path is too long for a socket address, and the socket is
    // reached through the folder opened by descriptor instead.
    static std::string SocketPath(const std::filesystem::path& storeFolder);

    // Limits of what a connection may do, so that no peer can hold the program's descriptors
    // or memory.
    static constexpr int kMaxPeers = 8;
    static constexpr std::size_t kMaxLine = 16;

    // The socket that later starts connect to, to watch for reading; -1 when this copy does not
    // listen.
    int ListeningSocket() const;

    // The listening socket is readable: takes the waiting connections while fewer than
    // kMaxPeers are open. The new connections come in peers, each to be watched for reading
    // and closed through ClosePeer once its idle limit has passed.
    enum class Listen {
        On,     // watch the socket on
        Full,   // at the limit: watch it again once AcceptsMore() after a peer has gone
        Pause,  // out of descriptors or memory: watch it again in a moment, not at once
    };
    Listen AcceptPending(std::vector<int>& peers);
    bool AcceptsMore() const;

    // A connection is readable: reads what it sent. A peer that is done is closed here.
    enum class Peer {
        Waiting,        // no whole line yet
        Closed,         // gone, or its line asked nothing of this copy
        ShowRequested,  // asked this copy to show its window; closed
    };
    Peer ReadPeer(int peer);
    // Closes a connection that is still open (its idle limit has passed).
    void ClosePeer(int peer);

  private:
    class State;  // the system's side
    std::unique_ptr<State> state_;
};

}  // namespace vantrel
