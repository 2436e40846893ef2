/*
 * Holds the registry as a flat list of keys, searched from the front, and runs the store
 * operations on it. The open key is remembered by its path and looked up again at each use, so it
 * may be deleted while it is open. Values are read and written in the key opened last, so an open
 * comes first. A transaction is a full copy of the list, taken at the begin, dropped at the commit
 * and moved back by a rollback. OpenerOf lends the store out through a forwarding wrapper.
 */
#include "support/memory_registry_store.h"

#include <algorithm>

#include "core/text.h"

namespace vantrel {

namespace {

MemoryRegistryStore::Value* FindValue(MemoryRegistryStore::Key& key, std::string_view name) {
    for (MemoryRegistryStore::Value& v : key.values) {
        if (SameName(v.name, name)) {
            return &v;
        }
    }
    return nullptr;
}

void SetValue(MemoryRegistryStore::Key& key, MemoryRegistryStore::Value value) {
    if (MemoryRegistryStore::Value* v = FindValue(key, value.name)) {
        // The name keeps its first spelling: writing "RUN" over "Run" changes type and data only.
        v->type = value.type;
        v->data = std::move(value.data);
    } else {
        key.values.push_back(std::move(value));
    }
}

}  // namespace

void MemoryRegistryStore::Check(Op op, std::string_view key, std::string_view name) {
    // An unset hook lets everything pass; calling an empty std::function would throw
    // std::bad_function_call.
    if (allow && !allow(op, key, name)) {
        throw StoreError("The registry refused the operation");
    }
}

// The pointer goes into keys_ and holds only until a key is added or erased, or a rollback
// replaces the list.
MemoryRegistryStore::Key* MemoryRegistryStore::FindKey(std::string_view path) {
    auto it = std::find_if(keys_.begin(), keys_.end(),
                           [&](const Key& k) { return SameName(k.path, path); });
    return it == keys_.end() ? nullptr : &*it;
}

MemoryRegistryStore::Key& MemoryRegistryStore::MakeKey(std::string_view path) {
    if (Key* k = FindKey(path)) {
        return *k;
    }
    keys_.push_back({std::string(path), {}});
    return keys_.back();
}

// Null when no key is open, and also when the open one has been deleted since.
MemoryRegistryStore::Key* MemoryRegistryStore::OpenedKey() {
    return open_ ? FindKey(*open_) : nullptr;
}

void MemoryRegistryStore::Seed(std::string_view key, Value value) {
    SetValue(MakeKey(key), std::move(value));
}

void MemoryRegistryStore::SeedKey(std::string_view key) {
    MakeKey(key);
}

std::vector<MemoryRegistryStore::Value> MemoryRegistryStore::ValuesOf(std::string_view key) const {
    for (const Key& k : keys_) {
        if (SameName(k.path, key)) {
            return k.values;
        }
    }
    return {};
}

bool MemoryRegistryStore::OpenKey(std::string_view path) {
    // Closed first, so that a refused open leaves no key open instead of the previous one.
    open_.reset();
    if (allow && !allow(Op::OpenKey, path, {})) {
        return false;
    }
    MakeKey(path);
    open_ = std::string(path);
    return true;
}

bool MemoryRegistryStore::OpenExistingKey(std::string_view path) {
    open_.reset();
    // The hook is asked before the lookup, so it sees attempts on missing keys too.
    if ((allow && !allow(Op::OpenKey, path, {})) || FindKey(path) == nullptr)
        return false;
    open_ = std::string(path);
    return true;
}

std::vector<std::string> MemoryRegistryStore::GetValueNames() {
    Check(Op::GetValueNames, open_.value_or(""));
    std::vector<std::string> names;
    if (Key* k = OpenedKey()) {
        for (const Value& v : k->values) {
            names.push_back(v.name);
        }
    }
    return names;
}

std::string MemoryRegistryStore::ReadString(std::string_view name) {
    Check(Op::ReadString, open_.value_or(""), name);
    Key* k = OpenedKey();
    Value* v = k ? FindValue(*k, name) : nullptr;
    return v ? ValueText(v->name, v->type, v->data) : std::string();
}

void MemoryRegistryStore::WriteString(std::string_view name, std::string_view text) {
    Check(Op::WriteString, open_.value_or(""), name);
    Key* k = OpenedKey();
    if (!k) {
        // Names and reads come back empty without an open key; a write has nowhere to go and
        // fails.
        throw StoreError("No key is open");
    }
    SetValue(*k, {std::string(name), kRegSz, std::string(text)});
}

void MemoryRegistryStore::DeleteValue(std::string_view name) {
    Check(Op::DeleteValue, open_.value_or(""), name);
    if (Key* k = OpenedKey()) {
        std::erase_if(k->values, [&](const Value& v) { return SameName(v.name, name); });
    }
}

void MemoryRegistryStore::DeleteKey(std::string_view path) {
    Check(Op::DeleteKey, path);
    // open_ keeps its path: if that key is deleted, OpenedKey gives null until the key is made
    // again.
    std::erase_if(keys_, [&](const Key& k) { return KeyWithin(k.path, path); });
}

void MemoryRegistryStore::CloseKey() {
    Check(Op::CloseKey, open_.value_or(""));
    open_.reset();
}

void MemoryRegistryStore::BeginTransaction() {
    Check(Op::BeginTransaction, {});
    // There is one copy, so a second begin replaces it and a rollback returns to the later state.
    before_ = keys_;
}

void MemoryRegistryStore::CommitTransaction() {
    // A refusal throws before the copy is dropped, so the transaction can still be rolled back.
    Check(Op::CommitTransaction, {});
    before_.reset();
}

// The hook is not asked here: an exception leaving a noexcept function would end the program.
void MemoryRegistryStore::RollbackTransaction() noexcept {
    if (before_) {
        keys_ = std::move(*before_);
        // A moved-from optional still counts as filled; without the reset a second rollback would
        // put the emptied list in place.
        before_.reset();
    }
    open_.reset();
}

namespace {

class BorrowedStore final : public RegistryStore {
  public:
    explicit BorrowedStore(RegistryStore& store) : s_(store) {}
    bool OpenKey(std::string_view path) override { return s_.OpenKey(path); }
    bool OpenExistingKey(std::string_view path) override { return s_.OpenExistingKey(path); }
    std::vector<std::string> GetValueNames() override { return s_.GetValueNames(); }
    std::string ReadString(std::string_view name) override { return s_.ReadString(name); }
    void WriteString(std::string_view name, std::string_view text) override {
        s_.WriteString(name, text);
    }
    void DeleteValue(std::string_view name) override { s_.DeleteValue(name); }
    void DeleteKey(std::string_view path) override { s_.DeleteKey(path); }
    void CloseKey() override { s_.CloseKey(); }
    void BeginTransaction() override { s_.BeginTransaction(); }
    void CommitTransaction() override { s_.CommitTransaction(); }
    void RollbackTransaction() noexcept override { s_.RollbackTransaction(); }

  private:
    RegistryStore& s_;
};

}  // namespace

StoreOpener OpenerOf(MemoryRegistryStore& store) {
    // Each call makes a new wrapper round the same store, so keys, the open key and a running
    // transaction carry over.
    return [&store] { return OpenedStore{std::make_unique<BorrowedStore>(store), {}, {}}; };
}

}  // namespace vantrel
