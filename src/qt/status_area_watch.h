// Tells when a status area (a tray host) may have appeared or gone, from the desktop's own
// notices instead of asking every few seconds: a StatusNotifierItem watcher coming onto or
// leaving the session bus, and on X11 a tray manager announcing itself on the root window or
// its window being destroyed.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

class QDBusServiceWatcher;

namespace vantrel {

class StatusAreaWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit StatusAreaWatch(QObject* parent = nullptr);
    ~StatusAreaWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether a host is there to take an icon now: a StatusNotifierItem host registered with the
    // watcher, or on X11 a tray manager owning the screen's tray selection.
    bool HostPresent() const;

  signals:
    // Something about the status area changed (a host registering with the watcher too); emitted
    // from the event that told it, so a receiver that asks the toolkit about the tray should be
    // connected queued, after the toolkit has handled the same event.
    void changed();

  private:
    void WatchTrayOwner(std::uint32_t window);

    QDBusServiceWatcher* bus_ = nullptr;
    // The X11 side, zero where the display is not X11: the connection, the tray selection of
    // the screen, the atom of the announcement and the window that owns the selection now.
    void* connection_ = nullptr;
    std::uint32_t selection_ = 0;
    std::uint32_t manager_ = 0;
    std::uint32_t owner_ = 0;
};

}  // namespace vantrel
