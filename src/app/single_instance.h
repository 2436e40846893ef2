// One copy of the program per store: the first start holds a lock beside the store and
// listens on a local socket; a later start tells it to show its window and ends.
#pragma once

#include <QObject>
#include <filesystem>
#include <string>

#include "platform/instance_lock.h"

class QLocalServer;

namespace vantrel {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const std::filesystem::path& storeFolder, QObject* parent = nullptr);

    enum class Outcome { First, HandedOver, Failed };
    // First: this copy runs. HandedOver: the running copy was told (to show its window unless
    // hiddenStart). Failed: neither could be done in time.
    Outcome Claim(bool hiddenStart);

    // The socket's path: in the user's runtime folder, kept short enough for a socket address.
    static std::string SocketPath(const std::filesystem::path& storeFolder);

  signals:
    void showRequested();

  private:
    std::filesystem::path storeFolder_;
    InstanceLock lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace vantrel
