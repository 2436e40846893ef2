#pragma once

#include <filesystem>

namespace vantrel {

// A lock that one process at a time holds on a file. The system lets go of it when the
// process ends in any way, so a copy that was killed never blocks the next start.
class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the file (and its folder, private to the user) when missing.
    bool TryAcquire(const std::filesystem::path& file);

  private:
    int fd_ = -1;
};

}  // namespace vantrel
