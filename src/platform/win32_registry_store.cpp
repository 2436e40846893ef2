#include "platform/win32_registry_store.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/text.h"

namespace vantrel {

namespace {

// A key handle, closed when it goes out of scope.
class Key {
  public:
    Key() = default;
    explicit Key(HKEY handle) : handle_(handle) {}
    ~Key() {
        if (handle_ != nullptr) {
            RegCloseKey(handle_);
        }
    }
    Key(Key&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Key& operator=(Key&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }

    HKEY get() const { return handle_; }
    HKEY release() { return std::exchange(handle_, nullptr); }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    HKEY handle_ = nullptr;
};

using Hook = std::function<void(std::string_view key, std::string_view value)>;

std::string SystemMessage(LSTATUS code) {
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message(text != nullptr ? text : "", length);
    LocalFree(text);
    while (!message.empty() &&
           (static_cast<unsigned char>(message.back()) <= ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message;
}

[[noreturn]] void Fail(const std::string& what, LSTATUS code) {
    throw StoreError(what + ": " + SystemMessage(code));
}

// A text of the registry as the program's code page has it, as the ANSI functions give it.
std::string Narrow(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
    return narrow;
}

// A text of the program as the ANSI functions hand it to the registry.
std::wstring Widen(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    int size =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// The names a save gives, "0" upward without sign or leading zeros, come first, in numeric
// order; the others follow them as the registry listed them (see the header).
bool IsIndexName(std::string_view name) {
    return !name.empty() && (name.size() == 1 || name[0] != '0') &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ListedBefore(std::string_view a, std::string_view b) {
    return IsIndexName(a) &&
           (!IsIndexName(b) || (a.size() != b.size() ? a.size() < b.size() : a < b));
}

// An existing key, or none when it is missing; any other failure throws.
Key OpenExisting(HKEY root, const std::string& path, REGSAM access) {
    HKEY handle = nullptr;
    LSTATUS rc = RegOpenKeyExA(root, path.c_str(), 0, access, &handle);
    if (rc == ERROR_FILE_NOT_FOUND) {
        return Key();
    }
    if (rc != ERROR_SUCCESS) {
        Fail("The registry key '" + path + "' cannot be opened", rc);
    }
    return Key(handle);
}

Key Create(HKEY root, const std::string& path) {
    HKEY handle = nullptr;
    LSTATUS rc = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    if (rc != ERROR_SUCCESS) {
        Fail("The registry key '" + path + "' cannot be created", rc);
    }
    return Key(handle);
}

void DeleteTree(HKEY root, const std::string& path) {
    LSTATUS rc = RegDeleteTreeA(root, path.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        Fail("The registry key '" + path + "' cannot be deleted", rc);
    }
}

bool HasValue(HKEY key, const char* name) {
    LSTATUS rc = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_FILE_NOT_FOUND) {
        return false;
    }
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) {
        Fail(std::string("The registry value '") + name + "' cannot be read", rc);
    }
    return true;
}

// The copy of a tree works on wide characters, so that every name and every byte of data comes
// across exactly, whatever the code page of this program. It reads each key's values with their
// data in one pass and writes only what differs, since every registry call is a round trip to
// the registry (to the Wine server under Wine).

struct WideValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Registry names compare without regard to case, by the system's upper-case table.
struct NameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                    static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    }
};

std::vector<WideValue> ValuesW(HKEY key) {
    std::vector<WideValue> values;
    DWORD longestName = 0;
    DWORD longestData = 0;
    LSTATUS rc = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &longestName, &longestData, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) {
        Fail("The registry values cannot be listed", rc);
    }
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(std::max<DWORD>(longestData, 1));
    for (DWORD i = 0, retries = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        rc = RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (rc == ERROR_NO_MORE_ITEMS) {
            return values;
        }
        if (rc == ERROR_MORE_DATA && ++retries < 8) {
            // A value that grew since the key was asked about: room for the longest name, and
            // for its data.
            name.resize(16384);
            data.resize(std::max<std::size_t>(data.size() * 2, size));
            continue;
        }
        if (rc != ERROR_SUCCESS) {
            Fail("The registry values cannot be listed", rc);
        }
        values.push_back({std::wstring(name.data(), nameLength), type,
                          std::vector<BYTE>(data.begin(), data.begin() + size)});
        ++i;
    }
}

std::vector<std::wstring> SubkeyNamesW(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[256];  // the longest key name and its NUL
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        LSTATUS rc = RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) {
            return names;
        }
        if (rc != ERROR_SUCCESS) {
            Fail("The registry keys cannot be listed", rc);
        }
        names.emplace_back(name, length);
    }
}

Key OpenOrCreateW(HKEY parent, const std::wstring& name, REGSAM access) {
    HKEY handle = nullptr;
    LSTATUS rc = RegCreateKeyExW(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                 nullptr, &handle, nullptr);
    if (rc != ERROR_SUCCESS) {
        Fail("The registry key '" + Narrow(name) + "' cannot be opened", rc);
    }
    return Key(handle);
}

void SetValueW(HKEY key, const WideValue& value) {
    // A text without its final NUL is given one by the registry, which looks one character past
    // the end of the data for it: that character must be there to look at.
    std::vector<BYTE> data = value.data;
    data.resize(data.size() + sizeof(wchar_t), 0);
    LSTATUS rc = RegSetValueExW(key, value.name.c_str(), 0, value.type, data.data(),
                                static_cast<DWORD>(value.data.size()));
    if (rc != ERROR_SUCCESS) {
        Fail("The registry value '" + Narrow(value.name) + "' cannot be written", rc);
    }
}

// Makes the tree below to equal to the tree below from: values and keys, with their data and
// types. path names to for the hook.
void SyncTree(HKEY from, HKEY to, const std::string& path, const Hook& change) {
    const std::vector<WideValue> wanted = ValuesW(from);
    std::map<std::wstring, const WideValue*, NameLess> present;
    const std::vector<WideValue> current = ValuesW(to);
    for (const WideValue& value : current) {
        present.emplace(value.name, &value);
    }
    std::set<std::wstring, NameLess> kept;
    for (const WideValue& value : wanted) {
        kept.insert(value.name);
        auto it = present.find(value.name);
        if (it != present.end() && it->second->type == value.type &&
            it->second->data == value.data) {
            continue;
        }
        change(path, Narrow(value.name));
        SetValueW(to, value);
    }
    for (const WideValue& value : current) {
        if (kept.count(value.name) == 0) {
            change(path, Narrow(value.name));
            LSTATUS rc = RegDeleteValueW(to, value.name.c_str());
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
                Fail("The registry value '" + Narrow(value.name) + "' cannot be deleted", rc);
            }
        }
    }

    const std::vector<std::wstring> targetKeys = SubkeyNamesW(to);
    const std::set<std::wstring, NameLess> existing(targetKeys.begin(), targetKeys.end());
    std::set<std::wstring, NameLess> keptKeys;
    for (const std::wstring& name : SubkeyNamesW(from)) {
        keptKeys.insert(name);
        std::string subpath = path + '\\' + Narrow(name);
        if (existing.count(name) == 0) {
            change(subpath, {});
        }
        HKEY handle = nullptr;
        LSTATUS rc = RegOpenKeyExW(from, name.c_str(), 0, KEY_READ, &handle);
        if (rc != ERROR_SUCCESS) {
            Fail("The registry key '" + subpath + "' cannot be opened", rc);
        }
        Key source(handle);
        Key target = OpenOrCreateW(to, name, KEY_ALL_ACCESS);
        SyncTree(source.get(), target.get(), subpath, change);
    }
    for (const std::wstring& name : targetKeys) {
        if (keptKeys.count(name) == 0) {
            std::string subpath = path + '\\' + Narrow(name);
            change(subpath, {});
            LSTATUS rc = RegDeleteTreeW(to, name.c_str());
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
                Fail("The registry key '" + subpath + "' cannot be deleted", rc);
            }
        }
    }
}

}  // namespace

Win32RegistryStore::Win32RegistryStore(HKEY root, std::string scope, ChangeHook beforeChange)
    : root_(root),
      scope_(std::move(scope)),
      staging_(scope_ + std::string(kStagingSuffix)),
      stagingKeys_(staging_ + '\\' + std::string(kStagingKeysName)),
      beforeChange_(std::move(beforeChange)) {}

Win32RegistryStore::~Win32RegistryStore() {
    RollbackTransaction();
}

std::string Win32RegistryStore::Mapped(std::string_view path) const {
    if (staged_ && KeyWithin(path, scope_)) {
        return stagingKeys_ + std::string(path.substr(scope_.size()));
    }
    return std::string(path);
}

void Win32RegistryStore::CheckInScope(std::string_view path) const {
    if (path.empty()) {
        throw StoreError("A registry key needs a name");
    }
    if (inTransaction_ && !KeyWithin(path, scope_)) {
        throw StoreError("The registry key '" + std::string(path) + "' lies outside '" + scope_ +
                         "', which the save covers");
    }
}

void Win32RegistryStore::Change(std::string_view mappedKey, std::string_view value) {
    if (beforeChange_) {
        beforeChange_(mappedKey, value);
    }
}

void Win32RegistryStore::BeforeChange(std::string_view path, std::string_view value) {
    if (inTransaction_ && !staged_) {
        Stage();
    }
    Change(Mapped(path), value);
}

void Win32RegistryStore::Stage() {
    // Settle left no staging key behind, so the copy starts empty.
    Hook change = [this](std::string_view key, std::string_view value) { Change(key, value); };
    Key live = OpenExisting(root_, scope_, KEY_READ);
    Change(stagingKeys_, {});
    Key copy = Create(root_, stagingKeys_);
    if (live) {
        SyncTree(live.get(), copy.get(), stagingKeys_, change);
    }
    staged_ = true;
    if (open_) {
        Key reopened = OpenExisting(root_, Mapped(open_->path), KEY_ALL_ACCESS);
        if (!reopened) {
            throw StoreError("The registry key '" + open_->path + "' vanished during the save");
        }
        RegCloseKey(open_->handle);
        open_->handle = reopened.release();
    }
}

// Carries a committed staging key into the live keys, then removes it: first the mark, so that
// a staging key found later without it is known to be spent, then the rest.
void Win32RegistryStore::Finish() {
    Hook change = [this](std::string_view key, std::string_view value) { Change(key, value); };
    if (Key copy = OpenExisting(root_, stagingKeys_, KEY_READ)) {
        Key live = OpenExisting(root_, scope_, KEY_ALL_ACCESS);
        if (!live) {
            Change(scope_, {});
            live = Create(root_, scope_);
        }
        SyncTree(copy.get(), live.get(), scope_, change);
    } else if (OpenExisting(root_, scope_, KEY_READ)) {
        // The transaction deleted the whole key.
        Change(scope_, {});
        DeleteTree(root_, scope_);
    }
    if (Key staging = OpenExisting(root_, staging_, KEY_ALL_ACCESS)) {
        Change(staging_, kCommittedValue);
        LSTATUS rc = RegDeleteValueA(staging.get(), std::string(kCommittedValue).c_str());
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
            Fail("The registry key '" + staging_ + "' cannot be cleared", rc);
        }
    }
    Change(staging_, {});
    DeleteTree(root_, staging_);
}

void Win32RegistryStore::Settle() {
    Key staging = OpenExisting(root_, staging_, KEY_READ);
    if (!staging) {
        return;
    }
    if (HasValue(staging.get(), std::string(kCommittedValue).c_str())) {
        Finish();
    } else {
        Change(staging_, {});
        DeleteTree(root_, staging_);
    }
}

bool Win32RegistryStore::OpenKey(std::string_view path) {
    CloseKey();
    CheckInScope(path);
    std::string mapped = Mapped(path);
    HKEY handle = nullptr;
    LSTATUS rc = RegOpenKeyExA(root_, mapped.c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (rc == ERROR_FILE_NOT_FOUND) {
        // Only a key that must be made is a change: a load of existing keys writes nothing.
        BeforeChange(path, {});
        mapped = Mapped(path);
        rc = RegCreateKeyExA(root_, mapped.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    }
    if (rc != ERROR_SUCCESS) {
        return false;
    }
    open_ = OpenedKey{std::string(path), handle};
    return true;
}

bool Win32RegistryStore::OpenExistingKey(std::string_view path) {
    CloseKey();
    CheckInScope(path);
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root_, Mapped(path).c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS)
        return false;
    open_ = OpenedKey{std::string(path), handle};
    return true;
}

std::vector<std::string> Win32RegistryStore::GetValueNames() {
    std::vector<std::string> names;
    if (!open_) {
        return names;
    }
    // The longest value name and its NUL; a code page of two bytes a character may need more.
    std::vector<char> name(16384);
    for (DWORD i = 0;;) {
        DWORD length = static_cast<DWORD>(name.size());
        LSTATUS rc = RegEnumValueA(open_->handle, i, name.data(), &length, nullptr, nullptr,
                                   nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (rc == ERROR_MORE_DATA && name.size() < 65536) {
            name.resize(name.size() * 2);
            continue;
        }
        if (rc != ERROR_SUCCESS) {
            Fail("The values of the registry key '" + open_->path + "' cannot be listed", rc);
        }
        names.emplace_back(name.data(), length);
        ++i;
    }
    std::stable_sort(names.begin(), names.end(), ListedBefore);
    return names;
}

void Win32RegistryStore::ReadValues(const std::function<void(StoredValue&)>& take) {
    if (!open_) {
        return;
    }
    // Each value with its data in one call: every call is a round trip to the registry (to the
    // Wine server under Wine), and a save reads the whole key to find what differs. The data
    // are read as the registry keeps them, so that a value is known to be as WriteString would
    // leave it, character for character.
    DWORD longestName = 0;
    DWORD longestData = 0;
    LSTATUS rc = RegQueryInfoKeyW(open_->handle, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, &longestName, &longestData, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) {
        Fail("The values of the registry key '" + open_->path + "' cannot be listed", rc);
    }
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(std::max<DWORD>(longestData, 1));
    // The whole key is read before it is handed over in its order; each value is let go once
    // it has been handed over, so the key and what is made of it are not held twice.
    std::vector<StoredValue> values;
    values.reserve(ValueCountHint());
    for (DWORD i = 0, retries = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        rc = RegEnumValueW(open_->handle, i, name.data(), &nameLength, nullptr, &type, data.data(),
                           &size);
        if (rc == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (rc == ERROR_MORE_DATA && ++retries < 8) {
            // A value that grew since the key was asked about.
            name.resize(16384);  // the longest value name and its NUL
            data.resize(std::max<std::size_t>(data.size() * 2, size));
            continue;
        }
        if (rc != ERROR_SUCCESS) {
            Fail("The values of the registry key '" + open_->path + "' cannot be listed", rc);
        }
        StoredValue& value = values.emplace_back();
        value.name = Narrow(std::wstring_view(name.data(), nameLength));
        if (size > 0 && type != REG_SZ && type != REG_EXPAND_SZ) {
            try {
                ValueTextIn(value.name, type,
                            std::string_view(reinterpret_cast<const char*>(data.data()), size));
            } catch (const UnreadableValueError& e) {
                value.unreadable = e.what();
            }
        } else {
            std::wstring_view wide(reinterpret_cast<const wchar_t*>(data.data()),
                                   size / sizeof(wchar_t));
            value.text = Narrow(wide.substr(0, wide.find(L'\0')));
            // WriteString stores REG_SZ, the text in the registry's characters and one NUL.
            value.asWritten = type == REG_SZ && size % sizeof(wchar_t) == 0 && !wide.empty() &&
                              wide.back() == L'\0' &&
                              wide.substr(0, wide.size() - 1) == Widen(value.text);
        }
        ++i;
    }
    std::stable_sort(values.begin(), values.end(), [](const StoredValue& a, const StoredValue& b) {
        return ListedBefore(a.name, b.name);
    });
    for (StoredValue& value : values) {
        take(value);
        value = StoredValue{};
    }
}

std::size_t Win32RegistryStore::ValueCountHint() {
    DWORD values = 0;
    if (!open_ ||
        RegQueryInfoKeyA(open_->handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        return 0;  // only a hint: the load grows its list instead
    }
    return values;
}

std::string Win32RegistryStore::ReadString(std::string_view name) {
    if (!open_) {
        return {};
    }
    const std::string valueName(name);
    DWORD type = 0;
    // Room for a usual record, so that one call reads it; a longer value, or one that grew
    // between two calls, is read again with the room it asks for.
    std::string data(512, '\0');
    for (int attempt = 0;; ++attempt) {
        DWORD size = static_cast<DWORD>(data.size());
        LSTATUS rc = RegQueryValueExA(open_->handle, valueName.c_str(), nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &size);
        if (rc == ERROR_FILE_NOT_FOUND) {
            return {};
        }
        if (rc == ERROR_SUCCESS) {
            data.resize(size);
            break;
        }
        if (rc != ERROR_MORE_DATA || attempt == 8) {
            Fail("Failed to get data for '" + valueName + "'", rc);
        }
        data.resize(size);
    }
    return ValueText(name, type, data);
}

void Win32RegistryStore::WriteString(std::string_view name, std::string_view text) {
    if (!open_) {
        throw StoreError("No registry key is open");
    }
    BeforeChange(open_->path, name);
    const std::string valueName(name);
    std::string data(text);
    data += '\0';
    LSTATUS rc =
        RegSetValueExA(open_->handle, valueName.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS) {
        Fail("Failed to set data for '" + valueName + "'", rc);
    }
}

void Win32RegistryStore::DeleteValue(std::string_view name) {
    if (!open_) {
        return;
    }
    const std::string valueName(name);
    if (!HasValue(open_->handle, valueName.c_str())) {
        return;
    }
    BeforeChange(open_->path, name);
    LSTATUS rc = RegDeleteValueA(open_->handle, valueName.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        Fail("The registry value '" + valueName + "' cannot be deleted", rc);
    }
}

void Win32RegistryStore::DeleteKey(std::string_view path) {
    CheckInScope(path);
    if (!OpenExisting(root_, Mapped(path), KEY_READ)) {
        return;
    }
    BeforeChange(path, {});
    if (open_ && KeyWithin(open_->path, path)) {
        CloseKey();
    }
    DeleteTree(root_, Mapped(path));
}

void Win32RegistryStore::CloseKey() {
    if (open_) {
        RegCloseKey(open_->handle);
        open_.reset();
    }
}

void Win32RegistryStore::BeginTransaction() {
    if (inTransaction_) {
        throw StoreError("A save or load is already under way");
    }
    CloseKey();
    Settle();
    inTransaction_ = true;
    staged_ = false;
}

void Win32RegistryStore::CommitTransaction() {
    if (!inTransaction_) {
        return;
    }
    CloseKey();
    if (staged_) {
        Key staging = OpenExisting(root_, staging_, KEY_ALL_ACCESS);
        if (!staging) {
            throw StoreError("The registry key '" + staging_ + "' vanished during the save");
        }
        Change(staging_, kCommittedValue);
        const DWORD committed = 1;
        LSTATUS rc =
            RegSetValueExA(staging.get(), std::string(kCommittedValue).c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&committed), sizeof committed);
        if (rc != ERROR_SUCCESS) {
            Fail("The registry key '" + staging_ + "' cannot be marked", rc);
        }
        // The copy and its mark reach the disk before the live keys change.
        RegFlushKey(staging.get());
    }
    // From here on the transaction has happened, whatever follows.
    inTransaction_ = false;
    bool staged = std::exchange(staged_, false);
    if (staged) {
        try {
            Finish();
        } catch (const std::exception&) {
            // The marked staging key stays; the next transaction carries it over.
        }
    }
}

void Win32RegistryStore::RollbackTransaction() noexcept {
    CloseKey();
    if (!inTransaction_) {
        return;
    }
    inTransaction_ = false;
    staged_ = false;
    try {
        if (OpenExisting(root_, staging_, KEY_READ)) {
            Change(staging_, {});
            DeleteTree(root_, staging_);
        }
    } catch (const std::exception&) {
        // Unmarked, the staging key is deleted by the next transaction.
    }
}

}  // namespace vantrel
