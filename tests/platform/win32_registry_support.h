// What the tests of the Win32 services share: the registry read and seeded straight through the
// advapi32 functions, behind the backs of the classes under test.
#pragma once

#include <windows.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

struct RawValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;  // the bytes RegQueryValueExA gives, a text's final NUL included

    friend bool operator==(const RawValue&, const RawValue&) = default;
};

inline void PrintTo(const RawValue& v, std::ostream* os) {
    *os << "{" << v.name << ", type " << v.type << ", \"" << v.data << "\" (" << v.data.size()
        << " bytes)}";
}

inline void Check(LSTATUS rc, const std::string& what) {
    if (rc != ERROR_SUCCESS) {
        throw std::runtime_error(what + ": error " + std::to_string(rc));
    }
}

inline bool RawKeyExists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

inline HKEY RawCreate(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    Check(RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr),
          "create " + path);
    return key;
}

inline void RawDeleteTree(HKEY root, const std::string& path) {
    LSTATUS rc = RegDeleteTreeA(root, path.c_str());
    if (rc != ERROR_FILE_NOT_FOUND) {
        Check(rc, "delete " + path);
    }
}

// Sets a value with exactly these bytes (a text needs its NUL in data).
inline void RawSeed(HKEY root, const std::string& path, const std::string& name, DWORD type,
                    std::string_view data) {
    HKEY key = RawCreate(root, path);
    LSTATUS rc =
        RegSetValueExA(key, name.empty() ? nullptr : name.c_str(), 0, type,
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    Check(rc, "set " + path + "\\" + name);
}

inline void RawSeedText(HKEY root, const std::string& path, const std::string& name,
                        const std::string& text, DWORD type = REG_SZ) {
    RawSeed(root, path, name, type, std::string_view(text.c_str(), text.size() + 1));
}

inline void RawSeedDword(HKEY root, const std::string& path, const std::string& name,
                         DWORD number) {
    RawSeed(root, path, name, REG_DWORD,
            std::string_view(reinterpret_cast<const char*>(&number), sizeof number));
}

// The values of the key in the order the registry enumerates them; none when it is missing.
inline std::optional<std::vector<RawValue>> RawValues(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<RawValue> values;
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS rc = RegEnumValueA(key, i, name, &nameLength, nullptr, &type, nullptr, &size);
        if (rc == ERROR_NO_MORE_ITEMS) {
            break;
        }
        Check(rc, "enumerate " + path);
        RawValue value{std::string(name, nameLength), type, std::string(size, '\0')};
        rc = RegQueryValueExA(key, value.name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(value.data.data()), &size);
        Check(rc, "read " + path + "\\" + value.name);
        value.data.resize(size);
        values.push_back(std::move(value));
    }
    RegCloseKey(key);
    return values;
}

// The names of the key's subkeys, sorted.
inline std::vector<std::string> RawSubkeys(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    std::vector<std::string> names;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return names;
    }
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        LSTATUS rc = RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) {
            break;
        }
        Check(rc, "enumerate the keys of " + path);
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    std::sort(names.begin(), names.end());
    return names;
}

// A key of its own below the current user's root for a test to work in, empty at the start and
// deleted at the end, so that running the suite on a real machine leaves the user's own keys
// alone.
class ScratchKey {
  public:
    explicit ScratchKey(std::string path) : path_(std::move(path)) {
        RawDeleteTree(HKEY_CURRENT_USER, path_);
        handle_ = RawCreate(HKEY_CURRENT_USER, path_);
    }
    ~ScratchKey() {
        RegCloseKey(handle_);
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    HKEY handle() const { return handle_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    HKEY handle_ = nullptr;
};

}  // namespace vantrel::testing
