// One copy of the program per store: the first start holds a lock beside the store and
// listens on a local socket in the store's folder; a later start tells it to show its window
// and ends.
#pragma once

#include <QObject>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/instance_lock.h"

class QSocketNotifier;

namespace vantrel {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // idleLimit: how long a connection may stay without sending its line.
    explicit SingleInstance(const std::filesystem::path& storeFolder,
                            std::chrono::milliseconds idleLimit = std::chrono::seconds(2),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        First,       // this copy holds the lock and runs
        HandedOver,  // the running copy was told (to show its window unless hiddenStart)
        Unlocked,    // the lock cannot be taken (Problem() says why) and no copy answers
        Failed,      // another copy holds the lock but does not answer (Problem() says so)
    };
    Outcome Claim(bool hiddenStart);

    // Why the claim did not go as planned. After First: why later starts cannot reach this
    // copy, or empty.
    const std::string& Problem() const { return problem_; }

    // The socket's path in the store's folder, which is the user's alone; empty when that
    // path is too long for a socket address, and the socket is reached through the folder
    // opened by descriptor instead.
    static std::string SocketPath(const std::filesystem::path& storeFolder);

    // Limits of what a connection may do, so that no peer can hold the program's descriptors
    // or memory.
    static constexpr int kMaxPeers = 8;
    static constexpr std::size_t kMaxLine = 16;

  signals:
    void showRequested();

  private:
    class Peer;
    bool HandOver(bool hiddenStart);
    std::string Listen(bool removeStale);
    void AcceptPending();
    void PeerClosed();

    std::filesystem::path storeFolder_;
    std::chrono::milliseconds idleLimit_;
    InstanceLock lock_;
    bool locked_ = false;
    std::string problem_;
    int listenFd_ = -1;
    int folderFd_ = -1;  // the store's folder, when the socket is reached through it
    std::string boundPath_;
    QSocketNotifier* acceptNotifier_ = nullptr;
    int peers_ = 0;
};

}  // namespace vantrel
