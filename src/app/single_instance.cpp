/*
 * Lets one process per store folder run and turns later starts into a message to it. Claim loops
 * for about 15 seconds: it tries the lock file in the store folder, and the winner listens on a
 * socket whose path is derived from that folder. Another copy connects to that path, sends one
 * line and waits for the reply. The winner answers from its event loop, so a reply needs that loop
 * to be running.
 */
#include "app/single_instance.h"

#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace vantrel {

namespace {
constexpr const char* kShow = "show\n";
constexpr const char* kStay = "stay\n";
}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& storeFolder, QObject* parent)
    : QObject(parent), storeFolder_(storeFolder) {}

std::string SingleInstance::SocketPath(const std::filesystem::path& storeFolder) {
    char tag[32];
    // The folder's hash goes into the name, so that starts on one store meet at one path.
    std::snprintf(tag, sizeof tag, "%016zx", std::hash<std::string>{}(storeFolder.string()));
    const std::string name = std::string("vantrel-") + tag + ".sock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The address needs room for a closing zero: an array of 108 bytes takes 107 characters.
    constexpr std::size_t limit = sizeof(sockaddr_un{}.sun_path) - 1;
    if (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime)) {
        std::string path = std::string(runtime) + "/" + name;
        if (path.size() <= limit)
            return path;
    }
    return "/tmp/vantrel-" + std::to_string(getuid()) + "-" + name;
}

SingleInstance::Outcome SingleInstance::Claim(bool hiddenStart) {
    const QString socket = QString::fromStdString(SocketPath(storeFolder_));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    do {
        // Tried again on each round, so this copy takes over if the holder ends meanwhile.
        if (lock_.TryAcquire(storeFolder_ / "vantrel.lock")) {
            // Holding the lock, any socket left at the path is a dead copy's.
            QLocalServer::removeServer(socket);
            server_ = new QLocalServer(this);
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            if (!server_->listen(socket))
                return Outcome::Failed;
            connect(server_, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* peer = server_->nextPendingConnection()) {
                    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                    connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                        // readyRead can come with part of a line; the rest brings another one.
                        if (!peer->canReadLine())
                            return;
                        const QByteArray line = peer->readLine();
                        if (line == kShow)
                            emit showRequested();
                        // Either word gets this reply, so a hidden start is also handed over,
                        // without a window being shown.
                        peer->write("ok\n");
                        peer->flush();
                        peer->disconnectFromServer();
                    });
                }
            });
            return Outcome::First;
        }
        // Another copy holds the lock; it may still be starting up.
        QLocalSocket peer;
        peer.connectToServer(socket);
        if (peer.waitForConnected(1000)) {
            peer.write(hiddenStart ? kStay : kShow);
            peer.flush();
            if (peer.waitForReadyRead(3000) && peer.readLine() == "ok\n") {
                return Outcome::HandedOver;
            }
        }
        QThread::msleep(100);
    } while (std::chrono::steady_clock::now() < until);
    return Outcome::Failed;
}

}  // namespace vantrel
