// The registry the three lists are kept in: keys named by '\'-separated paths below the current
// user's root, each holding named values. The load and the save reach it through these
// operations only, so each platform serves them its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace vantrel {

// Value types, by the numbers the registry gives them.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// One value cannot be read as text ("Invalid data type for '<name>'"); the rest of the store
// can still be read.
class UnreadableValueError : public Error {
  public:
    using Error::Error;
};

// The store as a whole cannot be used: locked by someone else, unreadable, an I/O error.
class StoreError : public Error {
  public:
    using Error::Error;
};

// The store's file is damaged: what it holds cannot be read back, and it is set aside so that
// a new store can be started.
class DamagedStoreError : public StoreError {
  public:
    using StoreError::StoreError;
};

// One value of a key as ReadValues gives it.
struct StoredValue {
    std::string name;
    // What ReadString gives for it; empty when it cannot be read.
    std::string text;
    // Why it cannot be read as text: the message of the UnreadableValueError ReadString would
    // throw. None when it can be read.
    std::optional<std::string> unreadable;
    // The store holds the value exactly as WriteString(name, text) would leave it, so writing
    // that text again would change nothing. A store that cannot tell says false.
    bool asWritten = false;
};

class RegistryStore {
  public:
    virtual ~RegistryStore() = default;

    // Opens the key, creating it when missing. Key paths match without regard to letter case.
    // On false no key is open. Throws StoreError when the store itself fails.
    virtual bool OpenKey(std::string_view path) = 0;
    // Opens the key only when it exists: false, and no key open, when it does not. Reading a
    // key that may be missing writes nothing.
    virtual bool OpenExistingKey(std::string_view path) = 0;

    // The value names of the open key in the order the key keeps them: the order in which the
    // values were first created. Empty when no key is open.
    virtual std::vector<std::string> GetValueNames() = 0;

    // A missing value, or one without data, reads as the empty text. Text data gives its bytes
    // up to the first NUL; data of any other type throws UnreadableValueError.
    virtual std::string ReadString(std::string_view name) = 0;

    // Hands every value of the open key to take, in the order GetValueNames gives, each read
    // as ReadString would read it; a value that cannot be read is handed over with the reason
    // rather than thrown. Nothing when no key is open. take may move from what it is handed
    // but must not use the store. By default it asks GetValueNames and ReadString; a store
    // that can read a whole key at once does so, one value at a time so that a large key is
    // never held twice.
    virtual void ReadValues(const std::function<void(StoredValue&)>& take);

    // How many values the open key holds, where the store can tell it without reading them (0
    // where it cannot, or when no key is open): a reader makes room for them at once.
    virtual std::size_t ValueCountHint() { return 0; }

    // Writes a text value into the open key; overwriting a value keeps its place among the
    // others. Throws (StoreError) when the write is refused or no key is open.
    virtual void WriteString(std::string_view name, std::string_view text) = 0;

    // Deleting a missing value or key is no error.
    virtual void DeleteValue(std::string_view name) = 0;
    // Deletes the key with its values and every key below it.
    virtual void DeleteKey(std::string_view path) = 0;

    virtual void CloseKey() = 0;

    // Everything between Begin and Commit reaches the store at once or not at all.
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    // Never throws: it runs while another failure is already on its way.
    virtual void RollbackTransaction() noexcept = 0;
};

// The text a stored value reads as, by the rules of ReadString; a value without data has empty
// data. The view is a part of data.
std::string_view ValueTextIn(std::string_view name, std::uint32_t type, std::string_view data);
inline std::string ValueText(std::string_view name, std::uint32_t type, std::string_view data) {
    return std::string(ValueTextIn(name, type, data));
}

}  // namespace vantrel
