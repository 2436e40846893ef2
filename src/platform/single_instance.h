// One copy of the program per store: the first start holds a lock beside the store and waits
// for later starts; a later start tells the first to show its window and ends. How the two
// meet is the system's (single_instance_<os>.cpp); the event loop carries the requests.
#pragma once

#include <QObject>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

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
    const std::string& Problem() const;

    // Where later starts reach this copy: a local socket in the store's folder, which is the
    // user's alone; empty when that path is too long for a socket address, and the socket is
    // reached through the folder opened by descriptor instead.
    static std::string SocketPath(const std::filesystem::path& storeFolder);

    // Limits of what a connection may do, so that no peer can hold the program's descriptors
    // or memory.
    static constexpr int kMaxPeers = 8;
    static constexpr std::size_t kMaxLine = 16;

  signals:
    void showRequested();

  private:
    class State;  // the system's side
    std::unique_ptr<State> state_;
};

}  // namespace vantrel
