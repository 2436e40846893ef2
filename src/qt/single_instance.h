// One copy per store on the event loop: the later starts' connections are watched and read as
// they come, and a start that asks for the window is told as a signal.
#pragma once

#include <QObject>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/single_instance.h"

class QSocketNotifier;

namespace vantrel {

class QtSingleInstance : public QObject {
    Q_OBJECT
  public:
    using Outcome = SingleInstance::Outcome;

    // idleLimit: how long a connection may stay without sending its line.
    explicit QtSingleInstance(const std::filesystem::path& storeFolder,
                              std::chrono::milliseconds idleLimit = std::chrono::seconds(2),
                              QObject* parent = nullptr);
    ~QtSingleInstance() override;

    // SingleInstance::Claim; where this copy listens, later starts are heard from then on.
    Outcome Claim(bool hiddenStart);
    const std::string& Problem() const { return instance_.Problem(); }

  signals:
    void showRequested();

  private:
    void AcceptPending();
    void Watch(int peer);
    void PeerGone();

    SingleInstance instance_;
    std::chrono::milliseconds idleLimit_;
    QSocketNotifier* acceptNotifier_ = nullptr;
};

}  // namespace vantrel
