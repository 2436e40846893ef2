#include "platform/win32_association_reader.h"

#include <algorithm>
#include <memory>

#include "core/registry_store.h"
#include "platform/desktop_associations.h"

namespace vantrel {

namespace {

// The path from the root: one leading '\' dropped; the empty path opens the root itself.
std::string FromRoot(std::string_view path) {
    if (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    return std::string(path);
}

struct ClosedAtEnd {
    HKEY key;
    ~ClosedAtEnd() { RegCloseKey(key); }
};

}  // namespace

std::string Win32AssociationReader::ReadDefaultText(std::string_view keyPath) const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root_, FromRoot(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    ClosedAtEnd closer{key};
    DWORD type = 0;
    std::string data;
    // The value may grow between the size query and the read; then the read is tried again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD size = static_cast<DWORD>(data.size());
        LSTATUS rc =
            RegQueryValueExA(key, nullptr, nullptr, &type,
                             data.empty() ? nullptr : reinterpret_cast<BYTE*>(data.data()), &size);
        if (rc == ERROR_SUCCESS && (!data.empty() || size == 0)) {
            data.resize(size);
            // The unnamed value's name is the empty text.
            return ValueText("", type, data);
        }
        if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) {
            // No unnamed value, or one that cannot be read: counted as missing.
            return {};
        }
        data.resize(std::max<DWORD>(size, 1));
    }
    return {};
}

bool Win32AssociationReader::KeyExists(std::string_view keyPath) const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root_, FromRoot(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

std::unique_ptr<AssociationReader> DesktopAssociations() {
    return std::make_unique<Win32AssociationReader>();
}

}  // namespace vantrel
