// SIGTERM and SIGHUP, the end of the session, delivered as a Qt signal on the event loop.
#pragma once

#include <QObject>

#include "platform/termination_signals.h"

namespace vantrel {

class QtTerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit QtTerminationSignals(QObject* parent = nullptr);

  signals:
    void received(int signal);

  private:
    TerminationSignals caught_;
};

}  // namespace vantrel
