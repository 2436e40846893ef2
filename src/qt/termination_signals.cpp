/*
 * Relays caught termination signals: when the descriptor becomes readable, each number from
 * Received() is emitted in turn. A negative descriptor leaves the object silent.
 */
#include "qt/termination_signals.h"

#include <QSocketNotifier>

namespace vantrel {

QtTerminationSignals::QtTerminationSignals(QObject* parent) : QObject(parent) {
    if (caught_.Descriptor() < 0)
        return;
    auto* notifier = new QSocketNotifier(caught_.Descriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        for (int signal : caught_.Received())
            emit received(signal);
    });
}

}  // namespace vantrel
