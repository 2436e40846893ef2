// The registry of this platform: one SQLite file of keys and values that users and tests can
// read and seed with the sqlite3 tool.
//
//   keys(id, path UNIQUE COLLATE NOCASE)
//   reg_values(id, key_id -> keys ON DELETE CASCADE, name COLLATE NOCASE, type, data BLOB,
//              UNIQUE(key_id, name))
//
// A key lists its values by reg_values.id, the order of their creation; text data are the
// text's bytes without a final NUL, and data stored as TEXT read like data stored as BLOB.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/registry_store.h"
#include "core/settings_store.h"
#include "platform/user_store.h"

namespace vantrel {

// Long enough to wait out another program's short write, short enough not to hang the start.
inline constexpr std::chrono::milliseconds kStoreBusyTimeout{3000};

class SqliteRegistryStore final : public RegistryStore {
  public:
    // Opens an existing file, creating the tables in a database that has none. Throws
    // DamagedStoreError when the file is not a database or is found damaged, and StoreError
    // when it cannot be used or is a database of another kind (which is never written).
    SqliteRegistryStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
    ~SqliteRegistryStore() override;

    bool OpenKey(std::string_view path) override;
    bool OpenExistingKey(std::string_view path) override;
    std::vector<std::string> GetValueNames() override;
    std::string ReadString(std::string_view name) override;
    void ReadValues(const std::function<void(StoredValue&)>& take) override;
    std::size_t ValueCountHint() override;
    void WriteString(std::string_view name, std::string_view text) override;
    void DeleteValue(std::string_view name) override;
    void DeleteKey(std::string_view path) override;
    void CloseKey() override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() noexcept override;

  private:
    struct Connection;
    template <class F>
    auto Guarded(F f) -> decltype(f());
    std::int64_t OpenedKeyId() const;

    std::string file_;  // for messages
    std::unique_ptr<Connection> db_;
    std::optional<std::int64_t> openKey_;
};

// $XDG_CONFIG_HOME/Korvath/Vantrel/store.sqlite, with ~/.config when XDG_CONFIG_HOME is unset.
// Throws StoreError when neither it nor HOME is set.
std::filesystem::path UserStoreFile();

// Opens the store for one load or one save. The folder (0700) and the file (0600) are created
// when missing. A file that is not a database is moved aside to
// "<file>.damaged-<date>-<time>" (with its journal files), a report tells where, and a new
// store is started; the opened store's setAside does the same for damage found later. Throws
// StoreError when the store cannot be reached.
OpenedStore OpenSqliteStore(const std::filesystem::path& file,
                            std::chrono::milliseconds busyTimeout = kStoreBusyTimeout);

// The opener of a SettingsSession for the given file.
StoreOpener SqliteStoreOpener(std::filesystem::path file,
                              std::chrono::milliseconds busyTimeout = kStoreBusyTimeout);

}  // namespace vantrel
