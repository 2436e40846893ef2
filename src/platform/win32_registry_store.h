// The registry of this platform: the current user's registry through advapi32, with the three
// lists below Software\Korvath\Vantrel as REG_SZ values "0", "1", ...
//
// All or nothing. The registry offers no transaction that every system (Wine included) is sure
// to have, so a transaction is kept in a staging key beside the key it covers (the scope):
//
//   <scope>.staging            its value "Committed" marks a transaction that has happened
//   <scope>.staging\Keys       a copy of <scope> that the transaction works on
//
//  - Until its first change a transaction reads the live keys, so a load changes nothing.
//  - The first change copies <scope> into the staging key; from then on every operation of the
//    transaction works on the copy and the live keys stay as they were.
//  - Commit writes the mark: that one write is the moment the transaction happens. Then the
//    live keys are made equal to the copy, the mark is removed and the staging key deleted.
//  - Rollback, and every failure before the mark, deletes the staging key.
//  - Every transaction starts by settling what a process that stopped half-way left behind: a
//    marked staging key is carried into the live keys, an unmarked one is deleted.
//
// So whatever write fails and wherever the process dies, the next transaction reads the lists
// of the last commit, whole. Outside a transaction the store works on the live keys directly.
//
// The registry keeps no order of values that the lists could rely on (Wine lists the names
// sorted as texts, so "10" comes before "2"; Windows promises nothing). The store lists a key's
// index names "0", "1", ... in numeric order, the order in which a save creates them, and then
// the other names as the registry enumerates them: a key the program saved reads as it was
// written, and a save that finds it so has nothing to put in order.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/registry_store.h"
#include "core/settings_store.h"
#include "platform/user_store.h"

namespace vantrel {

inline constexpr std::string_view kStagingSuffix = ".staging";
inline constexpr std::string_view kStagingKeysName = "Keys";
inline constexpr std::string_view kCommittedValue = "Committed";

class Win32RegistryStore final : public RegistryStore {
  public:
    // Called before each change the store makes to the registry, with the key's path below the
    // root and the value's name (empty for a change of the key itself). A hook that throws makes
    // that change fail as a refused write fails: tests stop a save half-way with it.
    using ChangeHook = std::function<void(std::string_view key, std::string_view value)>;

    // root: the registry root the paths are taken from. scope: the key that transactions are
    // kept within; a transaction that names a key outside it fails.
    explicit Win32RegistryStore(HKEY root = HKEY_CURRENT_USER,
                                std::string scope = std::string(kBaseKey),
                                ChangeHook beforeChange = {});
    ~Win32RegistryStore() override;
    Win32RegistryStore(const Win32RegistryStore&) = delete;
    Win32RegistryStore& operator=(const Win32RegistryStore&) = delete;

    bool OpenKey(std::string_view path) override;
    bool OpenExistingKey(std::string_view path) override;
    std::vector<std::string> GetValueNames() override;
    void ReadValues(const std::function<void(StoredValue&)>& take) override;
    std::size_t ValueCountHint() override;
    std::string ReadString(std::string_view name) override;
    void WriteString(std::string_view name, std::string_view text) override;
    void DeleteValue(std::string_view name) override;
    void DeleteKey(std::string_view path) override;
    void CloseKey() override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() noexcept override;

  private:
    struct OpenedKey {
        std::string path;  // as the caller named it
        HKEY handle = nullptr;
    };

    std::string Mapped(std::string_view path) const;
    void CheckInScope(std::string_view path) const;
    void Change(std::string_view mappedKey, std::string_view value);
    void BeforeChange(std::string_view path, std::string_view value);
    void Stage();
    void Settle();
    void Finish();

    HKEY root_;
    std::string scope_;
    std::string staging_;
    std::string stagingKeys_;
    ChangeHook beforeChange_;
    std::optional<OpenedKey> open_;
    bool inTransaction_ = false;
    bool staged_ = false;
};

}  // namespace vantrel
