// A registry held in memory, kept by the same rules as the stores on disk: key paths match
// without regard to ASCII letter case, a key lists its values in the order they were first
// created, overwriting keeps a value's place, deleting a key deletes the keys below it, and a
// transaction that is rolled back leaves nothing behind. Tests seed it, look into it and make
// its operations fail.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry_store.h"
#include "core/settings_store.h"

namespace vantrel {

class MemoryRegistryStore final : public RegistryStore {
  public:
    struct Value {
        std::string name;
        std::uint32_t type = kRegSz;
        std::string data;  // empty: no data

        friend bool operator==(const Value&, const Value&) = default;
    };
    struct Key {
        std::string path;
        std::vector<Value> values;

        friend bool operator==(const Key&, const Key&) = default;
    };

    enum class Op {
        OpenKey,
        GetValueNames,
        ReadString,
        WriteString,
        DeleteValue,
        DeleteKey,
        CloseKey,
        BeginTransaction,
        CommitTransaction,
    };
    // Asked before each operation with the key's path (the open key's, or the one named) and
    // the value's name, if any. When it answers false the operation fails as a store fails:
    // OpenKey gives false, the others throw StoreError. It may also throw by itself.
    std::function<bool(Op, std::string_view key, std::string_view name)> allow;

    // Creates the key when missing and sets the value, keeping its place when it exists.
    void Seed(std::string_view key, Value value);
    void SeedKey(std::string_view key);
    // The keys in the order they were created.
    const std::vector<Key>& Keys() const { return keys_; }
    // The values of the key, none when it is missing.
    std::vector<Value> ValuesOf(std::string_view key) const;

    bool OpenKey(std::string_view path) override;
    bool OpenExistingKey(std::string_view path) override;
    std::vector<std::string> GetValueNames() override;
    std::string ReadString(std::string_view name) override;
    void WriteString(std::string_view name, std::string_view text) override;
    void DeleteValue(std::string_view name) override;
    void DeleteKey(std::string_view path) override;
    void CloseKey() override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() noexcept override;

  private:
    void Check(Op op, std::string_view key, std::string_view name = {});
    Key* FindKey(std::string_view path);
    Key& MakeKey(std::string_view path);
    Key* OpenedKey();

    std::vector<Key> keys_;
    std::optional<std::string> open_;
    std::optional<std::vector<Key>> before_;  // the keys as they were at BeginTransaction
};

// An opener that hands out this store for every load and save; the store outlives them all.
StoreOpener OpenerOf(MemoryRegistryStore& store);

}  // namespace vantrel
