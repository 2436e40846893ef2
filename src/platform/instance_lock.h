#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// A lock that one process at a time holds on a file. The system lets go of it when the
// process ends in any way, so a copy that was killed never blocks the next start.
class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        Acquired,  // this process holds the lock
        Held,      // another process holds it
        Failed,    // the lock cannot be taken at all: Problem() tells why
    };
    // Creates the file (and its folders, each the user's alone) when missing. A file that is a
    // symbolic link, is no regular file or belongs to another user is never used.
    Result TryAcquire(const std::filesystem::path& file);

    // Why the last TryAcquire failed, naming the path and the system's reason.
    const std::string& Problem() const { return problem_; }

  private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace vantrel
