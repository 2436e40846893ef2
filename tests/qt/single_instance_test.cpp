// One copy per store: the lock, the hand-over through the socket in the store's folder, and
// what a connection may do to the running copy.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>

#include "platform/single_instance.h"
#include "platform/store_test_support.h"
#include "qt/single_instance.h"

using namespace vantrel;
using vantrel::testing::PermissionsApply;
using vantrel::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A later start, run beside the event loop that lets the running copy answer.
SingleInstance::Outcome ClaimBeside(const fs::path& folder, bool hidden, std::string* problem) {
    auto later = std::async(std::launch::async, [&] {
        SingleInstance second(folder);
        auto outcome = second.Claim(hidden);
        *problem = second.Problem();
        return outcome;
    });
    while (later.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return later.get();
}

// A raw connection to the running copy's socket, for what no later start would send.
int Connect(const fs::path& folder) {
    const std::string path = (folder / "vantrel.sock").string();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the running copy has closed the connection (reading gives the end, or writing
// fails), after reading what it sent.
bool ClosedByPeer(int fd, std::string* received = nullptr) {
    char buffer[64];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0 && received != nullptr)
        received->append(buffer, static_cast<std::size_t>(n));
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

  private slots:
    // The socket lives in the store's folder, so a start from a session with another runtime
    // folder, or none, still finds the running copy; a folder too deep for a socket address
    // is no exception.
    void aLaterStartHandsOverWhateverTheSessionAndTheDepth() {
        TempFolder tmp;
        const fs::path folders[] = {tmp.path() / "Korvath" / "Vantrel",
                                    tmp.path() / std::string(120, 'd') / "Korvath" / "Vantrel"};
        for (const fs::path& folder : folders) {
            qputenv("XDG_RUNTIME_DIR", (tmp.path() / "run-first").c_str());
            QtSingleInstance first(folder);
            QSignalSpy shown(&first, &QtSingleInstance::showRequested);
            QCOMPARE(first.Claim(false), SingleInstance::Outcome::First);
            QCOMPARE(first.Problem(), std::string());

            std::string problem;
            qunsetenv("XDG_RUNTIME_DIR");
            QCOMPARE(ClaimBeside(folder, false, &problem), SingleInstance::Outcome::HandedOver);
            QCOMPARE(shown.count(), 1);
            qputenv("XDG_RUNTIME_DIR", (tmp.path() / "run-other").c_str());
            QCOMPARE(ClaimBeside(folder, true, &problem), SingleInstance::Outcome::HandedOver);
            QCOMPARE(shown.count(), 1);  // "s" hands over without showing
            QVERIFY(fs::is_socket(folder / "vantrel.sock"));
        }
        QVERIFY(SingleInstance::SocketPath(folders[1]).empty());
        for (const fs::directory_entry& f : fs::recursive_directory_iterator(tmp.path()))
            QVERIFY2(f.path().filename() != "vantrel.sock" ||
                         f.path().parent_path() == folders[0] ||
                         f.path().parent_path() == folders[1],
                     f.path().c_str());
    }

    // Every folder the lock makes is the user's alone, whatever the umask.
    void theLockMakesItsFoldersForTheUserAlone() {
        TempFolder tmp;
        const mode_t before = ::umask(0);
        {
            SingleInstance first(tmp.path() / "config" / "Korvath" / "Vantrel");
            QCOMPARE(first.Claim(true), SingleInstance::Outcome::First);
        }
        ::umask(before);
        for (const char* folder : {"config", "config/Korvath", "config/Korvath/Vantrel"})
            QCOMPARE(ModeOf(tmp.path() / folder), 0700u);
        QCOMPARE(ModeOf(tmp.path() / "config/Korvath/Vantrel/vantrel.lock"), 0600u);
    }

    // A lock that cannot be taken is told at once with its real cause; with no copy to hand
    // over to, this copy runs (its saves blocked by the start-up).
    void aLockThatCannotBeTakenIsToldAtOnce() {
        struct Case {
            const char* what;
            std::function<void(const fs::path& folder)> spoil;
            SingleInstance::Outcome want;
            std::string told;
        } cases[] = {
            {"a read-only folder without a lock file",
             [](const fs::path& folder) {
                 fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             },
             SingleInstance::Outcome::Unlocked,
             "Cannot open the lock file '%1': Permission denied"},
            {"a read-only folder with a lock file",
             [](const fs::path& folder) {
                 ::close(::open((folder / "vantrel.lock").c_str(), O_CREAT | O_WRONLY, 0600));
                 fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             },
             SingleInstance::Outcome::First,
             "Cannot listen on the socket '%2': Permission denied; later starts cannot reach "
             "this copy"},
            {"a lock file that is a symbolic link",
             [](const fs::path& folder) {
                 fs::create_symlink(folder / "elsewhere", folder / "vantrel.lock");
             },
             SingleInstance::Outcome::Unlocked,
             "Cannot open the lock file '%1': Too many levels of symbolic links"},
            {"a lock file of another user",
             [](const fs::path& folder) {
                 const std::string lock = (folder / "vantrel.lock").string();
                 ::close(::open(lock.c_str(), O_CREAT | O_WRONLY, 0644));
                 QCOMPARE(::chown(lock.c_str(), 65534, 65534), 0);
             },
             SingleInstance::Outcome::Unlocked, "The lock file '%1' belongs to another user"},
            {"a lock that is a folder",
             [](const fs::path& folder) { fs::create_directory(folder / "vantrel.lock"); },
             SingleInstance::Outcome::Unlocked, "Cannot open the lock file '%1': Is a directory"},
        };
        for (const Case& c : cases) {
            TempFolder tmp;
            const fs::path folder = tmp.path() / "Vantrel";
            fs::create_directory(folder, tmp.path());
            fs::permissions(folder, fs::perms::owner_all);
            c.spoil(folder);
            SingleInstance::Outcome outcome;
            std::string problem;
            {
                PermissionsApply apply;
                SingleInstance copy(folder);
                outcome = copy.Claim(false);
                problem = copy.Problem();
            }
            fs::permissions(folder, fs::perms::owner_all);
            std::string told = c.told;
            for (auto [mark, name] : {std::pair{"%1", "vantrel.lock"}, {"%2", "vantrel.sock"}}) {
                if (const auto at = told.find(mark); at != std::string::npos)
                    told.replace(at, 2, (folder / name).string());
            }
            QVERIFY2(outcome == c.want, c.what);
            QVERIFY2(problem == told, (std::string(c.what) + ": " + problem).c_str());
        }
    }

    // A connection may send one short line and may not idle: anything else is closed, and the
    // running copy goes on answering.
    void aConnectionMaySendOneShortLineWithinTheIdleLimit() {
        TempFolder tmp;
        const fs::path folder = tmp.path() / "Vantrel";
        QtSingleInstance first(folder, std::chrono::milliseconds(300));
        QSignalSpy shown(&first, &QtSingleInstance::showRequested);
        QCOMPARE(first.Claim(false), SingleInstance::Outcome::First);

        // A long line without an end: closed before it grows the program.
        const int flood = Connect(folder);
        QVERIFY(flood >= 0);
        const std::string chunk(64 * 1024, 'x');
        bool closed = false;
        for (int i = 0; i < 2000 && !closed; ++i) {
            const ssize_t n =
                ::send(flood, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            closed = n < 0 && errno != EAGAIN;
            QCoreApplication::processEvents();
            if (n < 0 && errno == EAGAIN)
                QTest::qWait(5);
        }
        QVERIFY2(closed, "64 MB without a line end were taken");
        ::close(flood);

        // An idle connection and one with a line of another kind: closed, nothing shown.
        const int idle = Connect(folder);
        const int other = Connect(folder);
        QVERIFY(idle >= 0 && other >= 0);
        QCOMPARE(::send(other, "quit\n", 5, MSG_NOSIGNAL), ssize_t(5));
        std::string reply;
        QTRY_VERIFY_WITH_TIMEOUT(ClosedByPeer(idle) && ClosedByPeer(other, &reply), 20000);
        QCOMPARE(reply, std::string());
        ::close(idle);
        ::close(other);

        std::string problem;
        QCOMPARE(ClaimBeside(folder, false, &problem), SingleInstance::Outcome::HandedOver);
        QCOMPARE(shown.count(), 1);
    }

    // Connections the program cannot take at once (no descriptor left) wait, and the socket
    // stays for the rest of the run.
    void aFailedAcceptKeepsTheServerListening() {
        TempFolder tmp;
        const fs::path folder = tmp.path() / "Vantrel";
        QtSingleInstance first(folder);
        QSignalSpy shown(&first, &QtSingleInstance::showRequested);
        QCOMPARE(first.Claim(false), SingleInstance::Outcome::First);

        const int waiting = Connect(folder);
        QVERIFY(waiting >= 0);
        QCOMPARE(::send(waiting, "show\n", 5, MSG_NOSIGNAL), ssize_t(5));
        rlimit before{};
        ::getrlimit(RLIMIT_NOFILE, &before);
        const int lowest = ::dup(0);
        ::close(lowest);
        rlimit none = before;
        none.rlim_cur = static_cast<rlim_t>(lowest);  // no new descriptor can be had
        ::setrlimit(RLIMIT_NOFILE, &none);
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
        ::setrlimit(RLIMIT_NOFILE, &before);
        QVERIFY(fs::is_socket(folder / "vantrel.sock"));

        std::string reply;
        QTRY_VERIFY_WITH_TIMEOUT(ClosedByPeer(waiting, &reply), 20000);
        QCOMPARE(reply, std::string("ok\n"));
        QCOMPARE(shown.count(), 1);
        ::close(waiting);
        std::string problem;
        QCOMPARE(ClaimBeside(folder, false, &problem), SingleInstance::Outcome::HandedOver);
        QCOMPARE(shown.count(), 2);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
