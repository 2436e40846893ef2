/*
 * Follows two kinds of tray host and emits changed() when either may have come or gone. The
 * constructor subscribes to the watcher's name on the session bus and, under X11, to structure
 * events of the root window and of the current tray owner. nativeEventFilter() then keeps owner_
 * current, while the bus side stores no state: HostPresent() looks at owner_ first and asks the
 * bus only when there is none.
 */
#include "qt/status_area_watch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#ifdef VANTREL_HAVE_XCB
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#endif

namespace vantrel {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

#ifdef VANTREL_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t* c, const QByteArray& name) {
    // xcb allocates replies with malloc, hence std::free. The 0 passed to xcb_intern_atom creates
    // the atom if no client has named it yet, so a tray manager that starts later can still be
    // matched.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Adds the structure events of a window to those this client already gets from it: the
// toolkit shares the connection and has its own reasons to listen.
void ListenToStructure(xcb_connection_t* c, xcb_window_t window) {
    // The server replaces a client's event mask instead of adding to it, so the present mask is
    // read first; writing the structure bit alone would cut off the toolkit's events.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    if (!attributes)
        return;
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (mask != attributes->your_event_mask)
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}
#endif

}  // namespace

StatusAreaWatch::StatusAreaWatch(QObject* parent) : QObject(parent) {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        bus_ = new QDBusServiceWatcher(kWatcher, session, QDBusServiceWatcher::WatchForOwnerChange,
                                       this);
        connect(bus_, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusAreaWatch::changed);
        // A watcher may come onto the bus before its host (a panel's tray plugin may own both,
        // one after the other); the host's registration is the moment an icon can be shown.
        session.connect(kWatcher, "/StatusNotifierWatcher", kWatcher,
                        "StatusNotifierHostRegistered", this, SIGNAL(changed()));
    }

#ifdef VANTREL_HAVE_XCB
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* c = x11->connection();
    // The tray of the display's default screen, the one the toolkit puts the icon on.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name makes xcb read DISPLAY. With ":0.1" screen becomes 1, the loop below steps once,
    // and the selection is _NET_SYSTEM_TRAY_S1.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && roots.rem > 0; ++i)
        xcb_screen_next(&roots);
    if (roots.rem == 0)
        return;
    const xcb_window_t root = roots.data->root;
    selection_ = Atom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    manager_ = Atom(c, "MANAGER");
    // Returning before connection_ is set keeps the X11 side off: the filter ignores events and
    // the destructor has nothing to remove.
    if (selection_ == XCB_ATOM_NONE || manager_ == XCB_ATOM_NONE)
        return;
    connection_ = c;
    // A new tray manager announces itself to the root window's structure listeners.
    ListenToStructure(c, root);
    // Asked only after listening has begun, so a manager that takes the selection in between is
    // still heard through its announcement.
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr),
        &std::free);
    WatchTrayOwner(owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE});
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

StatusAreaWatch::~StatusAreaWatch() {
    // The application object may be gone before this one.
    if (connection_ != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool StatusAreaWatch::HostPresent() const {
    if (owner_ != 0)
        return true;
    if (bus_ == nullptr)
        return false;
    // The watcher's name on the bus is not enough, since it can run without a host; its property
    // decides. The call blocks for up to two seconds, and an error or timeout counts as no host.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.interface() == nullptr || !session.interface()->isServiceRegistered(kWatcher))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcher, "/StatusNotifierWatcher",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> registered = session.call(get, QDBus::Block, 2000);
    return registered.isValid() && registered.value().variant().toBool();
}

void StatusAreaWatch::WatchTrayOwner(std::uint32_t window) {
    owner_ = window;
#ifdef VANTREL_HAVE_XCB
    // The tray goes away with its window.
    if (window != XCB_WINDOW_NONE)
        ListenToStructure(static_cast<xcb_connection_t*>(connection_), window);
#endif
}

bool StatusAreaWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef VANTREL_HAVE_XCB
    if (connection_ == nullptr || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as the manager's announcement is, so it is
    // masked off before comparing.
    switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* m = static_cast<const xcb_client_message_event_t*>(message);
            // In a MANAGER message, item 1 is the selection taken and item 2 the new owner's
            // window. Announcements for other selections or screens are passed over.
            if (m->type == manager_ && m->format == 32 && m->data.data32[1] == selection_) {
                WatchTrayOwner(m->data.data32[2]);
                emit changed();
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* d = static_cast<const xcb_destroy_notify_event_t*>(message);
            // Once a new manager has replaced the old one, the late destruction of the old window
            // no longer matches and changes nothing.
            if (owner_ != XCB_WINDOW_NONE && d->window == owner_) {
                // Cleared before the signal, so a directly connected receiver calling
                // HostPresent() does not see the dead window.
                owner_ = XCB_WINDOW_NONE;
                emit changed();
            }
            break;
        }
        default:
            break;
    }
#else
    (void)eventType;
    (void)message;
#endif
    // The toolkit's own tray tracking sees the same events.
    return false;
}

}  // namespace vantrel
