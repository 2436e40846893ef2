/*
 * Joins the two descriptors of a MinuteTimer into one Qt signal: when either becomes readable, its
 * own take method runs, and due() goes out if that returns true. The notifiers are built disabled,
 * and Start() arms the timer before enabling them.
 */
#include "qt/minute_wake.h"

#include <QSocketNotifier>

namespace vantrel {

MinuteWake::MinuteWake(QObject* parent) : QObject(parent) {
    // Each descriptor wakes the loop; its timer tells whether the check is due.
    auto watch = [this](int fd, bool (MinuteTimer::*take)()) -> QSocketNotifier* {
        // Start() skips the null this leaves.
        if (fd < 0)
            return nullptr;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        notifier->setEnabled(false);
        connect(notifier, &QSocketNotifier::activated, this, [this, take] {
            if ((timer_.*take)())
                emit due();
        });
        return notifier;
    };
    minute_ = watch(timer_.MinuteDescriptor(), &MinuteTimer::TakeMinute);
    clock_ = watch(timer_.ClockDescriptor(), &MinuteTimer::TakeClockChange);
}

void MinuteWake::Start() {
    timer_.Start();
    for (QSocketNotifier* notifier : {minute_, clock_}) {
        if (notifier != nullptr)
            notifier->setEnabled(true);
    }
}

}  // namespace vantrel
