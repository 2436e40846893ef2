#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/instance_lock.h"
#include "platform/user_folders_posix.h"

namespace vantrel {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        close(fd_);
}

InstanceLock::Result InstanceLock::TryAcquire(const std::filesystem::path& file) {
    if (fd_ >= 0)
        return Result::Acquired;
    problem_.clear();
    auto fail = [&](const std::string& what, int error) {
        problem_ = what + " '" + file.string() + "': " + std::strerror(error);
        return Result::Failed;
    };
    if (std::string error = MakeUserFolders(file.parent_path()); !error.empty()) {
        problem_ = error;
        return Result::Failed;
    }
    // Close-on-exec: launched programs must not inherit the lock and keep it alive. A lock
    // file that is there already can be locked for reading too, in a folder that has become
    // read-only.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int createError = errno;
        fd = open(file.c_str(), O_RDONLY | kFlags);
        if (fd < 0)
            errno = errno == ENOENT ? createError : errno;
    }
    if (fd < 0)
        return fail("Cannot open the lock file", errno);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return fail("Cannot read the lock file", error);
    }
    // Another user's file would let that user hold the lock, and so keep this copy from ever
    // starting as the only one.
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        problem_ = "The lock file '" + file.string() + "' " +
                   (S_ISREG(st.st_mode) ? "belongs to another user" : "is not a regular file");
        return Result::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK)
            return Result::Held;
        return fail("Cannot lock the lock file", error);
    }
    fd_ = fd;
    return Result::Acquired;
}

}  // namespace vantrel
