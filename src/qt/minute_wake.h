// The alarm check's wake-up in the event loop: just past the start of each wall-clock minute,
// and at once when the system's clock is set (a resume from sleep wakes it through the timer,
// which runs on through a suspend).
#pragma once

#include <QObject>

#include "platform/minute_timer.h"

class QSocketNotifier;

namespace vantrel {

class MinuteWake final : public QObject {
    Q_OBJECT
  public:
    explicit MinuteWake(QObject* parent = nullptr);

    // Arms the wait; nothing is due before.
    void Start();

  signals:
    // Time for the alarm check.
    void due();

  private:
    MinuteTimer timer_;
    QSocketNotifier* minute_ = nullptr;
    QSocketNotifier* clock_ = nullptr;
};

}  // namespace vantrel
