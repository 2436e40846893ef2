#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "platform/instance_lock.h"

namespace vantrel {

namespace {

constexpr const char* kShow = "show\n";
constexpr const char* kStay = "stay\n";
constexpr const char* kSocketName = "vantrel.sock";
constexpr std::size_t kPathLimit = sizeof(sockaddr_un{}.sun_path) - 1;

std::string SystemError(const std::string& what, const std::string& path, int error) {
    return what + " '" + path + "': " + std::strerror(error);
}

// The socket's address. A store folder too deep for a socket address is reached through a
// descriptor of the folder itself, so the socket stays in the folder whatever its depth.
struct Address {
    sockaddr_un addr{};
    std::string shown;  // the socket's path, for messages
    int folderFd = -1;  // owned; closed by the caller

    bool Make(const std::filesystem::path& folder) {
        std::string path = SingleInstance::SocketPath(folder);
        shown = (folder / kSocketName).string();
        if (path.empty()) {
            folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folderFd < 0)
                return false;
            path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + kSocketName;
        }
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        return true;
    }
    const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&addr); }
    ~Address() {
        if (folderFd >= 0)
            ::close(folderFd);
    }
};

}  // namespace

// The lock beside the store and the listening socket, with the connections of later starts.
class SingleInstance::State {
  public:
    explicit State(const std::filesystem::path& storeFolder) : storeFolder_(storeFolder) {}
    ~State();

    Outcome Claim(bool hiddenStart);
    bool HandOver(bool hiddenStart);
    std::string StartListening(bool removeStale);
    Listen AcceptPending(std::vector<int>& peers);
    Peer ReadPeer(int peer);
    void ClosePeer(int peer);

    std::filesystem::path storeFolder_;
    InstanceLock lock_;
    bool locked_ = false;
    std::string problem_;
    int listenFd_ = -1;
    int folderFd_ = -1;  // the store's folder, when the socket is reached through it
    std::string boundPath_;
    std::map<int, std::string> peers_;  // each open connection with what it has sent so far
};

SingleInstance::SingleInstance(const std::filesystem::path& storeFolder)
    : state_(std::make_unique<State>(storeFolder)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::Claim(bool hiddenStart) {
    return state_->Claim(hiddenStart);
}

const std::string& SingleInstance::Problem() const {
    return state_->problem_;
}

int SingleInstance::ListeningSocket() const {
    return state_->listenFd_;
}

SingleInstance::Listen SingleInstance::AcceptPending(std::vector<int>& peers) {
    return state_->AcceptPending(peers);
}

bool SingleInstance::AcceptsMore() const {
    return state_->peers_.size() < std::size_t(kMaxPeers);
}

SingleInstance::Peer SingleInstance::ReadPeer(int peer) {
    return state_->ReadPeer(peer);
}

void SingleInstance::ClosePeer(int peer) {
    state_->ClosePeer(peer);
}

SingleInstance::State::~State() {
    for (const auto& [fd, line] : peers_)
        ::close(fd);
    // The socket goes before the lock: once the lock is free, the path may already be the
    // next copy's.
    if (listenFd_ >= 0) {
        if (locked_ && !boundPath_.empty())
            ::unlink(boundPath_.c_str());
        ::close(listenFd_);
    }
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

std::string SingleInstance::SocketPath(const std::filesystem::path& storeFolder) {
    std::string path = (storeFolder / kSocketName).string();
    return path.size() <= kPathLimit ? path : std::string();
}

SingleInstance::Outcome SingleInstance::State::Claim(bool hiddenStart) {
    const std::filesystem::path lockFile = storeFolder_ / "vantrel.lock";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        switch (lock_.TryAcquire(lockFile)) {
            case InstanceLock::Result::Acquired:
                locked_ = true;
                // Holding the lock, any socket left at the path is a dead copy's.
                problem_ = StartListening(true);
                return Outcome::First;
            case InstanceLock::Result::Failed:
                // Waiting would not help: the cause is told at once. A copy that did take the
                // lock (before the folder turned read-only, say) still answers.
                if (HandOver(hiddenStart))
                    return Outcome::HandedOver;
                problem_ = lock_.Problem();
                StartListening(
                    false);  // so that later starts find this copy, where the folder allows
                return Outcome::Unlocked;
            case InstanceLock::Result::Held:
                // Another copy holds the lock; it may still be starting up.
                if (HandOver(hiddenStart))
                    return Outcome::HandedOver;
                break;
        }
        if (std::chrono::steady_clock::now() >= until) {
            problem_ = "Another copy of Vantrel holds the lock '" + lockFile.string() +
                       "' but does not answer";
            return Outcome::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool SingleInstance::State::HandOver(bool hiddenStart) {
    Address address;
    if (!address.Make(storeFolder_))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A running copy answers within its idle limit; a busy machine gets a few seconds more.
    timeval timeout{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    bool answered = false;
    if (::connect(fd, address.Raw(), sizeof address.addr) == 0) {
        const char* line = hiddenStart ? kStay : kShow;
        if (::send(fd, line, std::strlen(line), MSG_NOSIGNAL) == 5) {
            std::string reply;
            char buffer[8];
            ssize_t n;
            while (reply.size() < 3 && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                reply.append(buffer, static_cast<std::size_t>(n));
            answered = reply.starts_with("ok\n");
        }
    }
    ::close(fd);
    return answered;
}

std::string SingleInstance::State::StartListening(bool removeStale) {
    Address address;
    if (!address.Make(storeFolder_))
        return SystemError("Cannot open the folder", storeFolder_.string(), errno);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return SystemError("Cannot make the socket", address.shown, errno);
    const char* path = address.addr.sun_path;
    if (removeStale)
        ::unlink(path);
    if (::bind(fd, address.Raw(), sizeof address.addr) != 0 || ::chmod(path, 0600) != 0 ||
        ::listen(fd, kMaxPeers) != 0) {
        const int error = errno;
        ::close(fd);
        return SystemError("Cannot listen on the socket", address.shown, error) +
               "; later starts cannot reach this copy";
    }
    listenFd_ = fd;
    boundPath_ = path;
    std::swap(folderFd_, address.folderFd);  // the path goes through it until the end
    return {};
}

SingleInstance::Listen SingleInstance::State::AcceptPending(std::vector<int>& peers) {
    while (peers_.size() < std::size_t(kMaxPeers)) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            peers_[fd].clear();
            peers.push_back(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // Out of descriptors or memory: the connection waits in the queue and the server
        // keeps listening; it tries again in a moment rather than spinning.
        return errno != EAGAIN && errno != EWOULDBLOCK ? Listen::Pause : Listen::On;
    }
    // At the limit: the queue waits until a peer is done.
    return Listen::Full;
}

// A connection from a later start: a few bytes, one line.
SingleInstance::Peer SingleInstance::State::ReadPeer(int peer) {
    const auto open = peers_.find(peer);
    if (open == peers_.end())
        return Peer::Closed;
    std::string& line = open->second;
    char buffer[kMaxLine];
    const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return Peer::Waiting;
    if (n <= 0) {
        ClosePeer(peer);
        return Peer::Closed;
    }
    line.append(buffer, static_cast<std::size_t>(n));
    const std::size_t end = line.find('\n');
    if (end == std::string::npos) {
        if (line.size() < kMaxLine)
            return Peer::Waiting;
        ClosePeer(peer);  // no line of the hand-over is this long
        return Peer::Closed;
    }
    line.resize(end + 1);
    bool show = false;
    if (line == kShow || line == kStay) {
        ::send(peer, "ok\n", 3, MSG_NOSIGNAL | MSG_DONTWAIT);
        show = line == kShow;
    }
    ClosePeer(peer);
    return show ? Peer::ShowRequested : Peer::Closed;
}

void SingleInstance::State::ClosePeer(int peer) {
    if (peers_.erase(peer) > 0)
        ::close(peer);
}

}  // namespace vantrel
