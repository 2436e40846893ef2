/*
 * Runs the sockets of a SingleInstance from the Qt event loop. Claim() sets a notifier on the
 * listening socket, AcceptPending() hands the accepted peers to Watch(), and a peer ends by being
 * read or by running out of time. Either end calls PeerGone(), which turns accepting on again if
 * there is room.
 */
#include "qt/single_instance.h"

#include <QSocketNotifier>
#include <QTimer>
#include <vector>

namespace vantrel {

QtSingleInstance::QtSingleInstance(const std::filesystem::path& storeFolder,
                                   std::chrono::milliseconds idleLimit, QObject* parent)
    : QObject(parent), instance_(storeFolder), idleLimit_(idleLimit) {}

// The watches go first, while the descriptors they watch are still open.
QtSingleInstance::~QtSingleInstance() {
    // QObject deletes its children only after the members, instance_ included, are destroyed, so
    // it is done here. The list is a copy because each deletion removes an entry from children().
    const QObjectList watches = children();
    qDeleteAll(watches);
}

QtSingleInstance::Outcome QtSingleInstance::Claim(bool hiddenStart) {
    const Outcome outcome = instance_.Claim(hiddenStart);
    if (instance_.ListeningSocket() >= 0 && acceptNotifier_ == nullptr) {
        acceptNotifier_ =
            new QSocketNotifier(instance_.ListeningSocket(), QSocketNotifier::Read, this);
        connect(acceptNotifier_, &QSocketNotifier::activated, this,
                &QtSingleInstance::AcceptPending);
    }
    return outcome;
}

void QtSingleInstance::AcceptPending() {
    std::vector<int> peers;
    const SingleInstance::Listen next = instance_.AcceptPending(peers);
    for (int peer : peers)
        Watch(peer);
    if (next == SingleInstance::Listen::On)
        return;
    // Left enabled, the notifier would keep firing while a connection waits. Only Pause sets a
    // timer to try again.
    acceptNotifier_->setEnabled(false);
    if (next == SingleInstance::Listen::Pause) {
        QTimer::singleShot(500, this, [this] {
            if (instance_.AcceptsMore())
                acceptNotifier_->setEnabled(true);
        });
    }
}

// One connection from a later start: its line within the idle limit, or it is closed.
void QtSingleInstance::Watch(int peer) {
    // Parent of the notifier and context of the timer, so deleting it ends both.
    auto* watch = new QObject(this);
    auto* notifier = new QSocketNotifier(peer, QSocketNotifier::Read, watch);
    auto done = [this, watch, notifier] {
        notifier->setEnabled(false);
        watch->deleteLater();
        PeerGone();
    };
    connect(notifier, &QSocketNotifier::activated, watch, [this, peer, notifier, done] {
        if (!notifier->isEnabled())
            return;
        const SingleInstance::Peer read = instance_.ReadPeer(peer);
        if (read == SingleInstance::Peer::Waiting)
            return;
        done();
        if (read == SingleInstance::Peer::ShowRequested)
            emit showRequested();
    });
    QTimer::singleShot(idleLimit_, watch, [this, peer, notifier, done] {
        // deleteLater() waits for the event loop, so a disabled notifier marks a peer already
        // finished, whose descriptor must not be closed again.
        if (!notifier->isEnabled())
            return;
        instance_.ClosePeer(peer);
        done();
    });
}

void QtSingleInstance::PeerGone() {
    if (acceptNotifier_ != nullptr && instance_.AcceptsMore())
        acceptNotifier_->setEnabled(true);
}

}  // namespace vantrel
