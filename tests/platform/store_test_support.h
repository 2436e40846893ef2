// What the tests of the store on disk share: a folder of its own for each test, file
// permissions that hold even for root, and the lists the crash test saves.
#pragma once

#include <linux/capability.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/lists.h"

namespace vantrel::testing {

// Tests run side by side in processes of their own, so each makes its own folder.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-store-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Root reads and writes past file permissions. While this object lives the calling thread
// gives up the two capabilities that allow it, so a folder without write permission refuses
// writes here as it does for any user; the capabilities come back at its end.
class PermissionsApply {
  public:
    PermissionsApply() {
        Get();
        saved_[0] = data_[0];
        saved_[1] = data_[1];
        data_[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        Set(data_);
    }
    ~PermissionsApply() { Set(saved_); }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

  private:
    void Get() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, data_) != 0) {
            throw std::runtime_error("capget failed");
        }
    }
    static void Set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, data);
    }

    __user_cap_data_struct data_[2]{};
    __user_cap_data_struct saved_[2]{};
};

// Two sets of lists of the sizes the program keeps at most in practice, differing in every
// entry, so that any mixture of the two is seen.
inline StoredLists CrashLists(bool second) {
    const std::string tag = second ? "b" : "a";
    StoredLists lists;
    for (int i = 0; i < 10000; ++i) {
        std::string n = std::to_string(i);
        lists.Alarms.push_back(
            {i % 2 ? "DAILY" : "DAYS(Mon, Fri)", second ? "07:30:AM" : "08:45:PM",
             "/home/user/Music/" + tag + "/alarm " + n + ".mp3", "/usr/bin/player-" + tag});
    }
    for (int i = 0; i < 10; ++i) {
        lists.Recent.push_back("/home/user/Music/" + tag + "/recent " + std::to_string(i) + ".mp3");
    }
    for (int i = 0; i < 100; ++i) {
        lists.Defaults.push_back({".e" + std::to_string(i), "/usr/bin/app-" + tag});
    }
    return lists;
}

}  // namespace vantrel::testing
