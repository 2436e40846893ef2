#pragma once

#include <QObject>

class QSocketNotifier;

namespace vantrel {

// SIGTERM and SIGHUP, the end of the session, delivered as a Qt signal on the event loop: the
// handler only writes to a pipe, and everything else happens outside it.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void received(int signal);

  private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vantrel
