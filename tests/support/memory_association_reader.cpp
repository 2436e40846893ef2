#include "support/memory_association_reader.h"

#include "core/text.h"

namespace vantrel {

namespace {
// The path from the root in lower case: one leading '\' dropped.
std::string NormalKeyPath(std::string_view path) {
    if (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    return FoldCase(path);
}
}  // namespace

MemoryAssociationReader::MemoryAssociationReader(std::initializer_list<AssociationEntry> entries) {
    for (const AssociationEntry& e : entries) {
        Add(e);
    }
}

MemoryAssociationReader::MemoryAssociationReader(const std::vector<AssociationEntry>& entries) {
    for (const AssociationEntry& e : entries) {
        Add(e);
    }
}

void MemoryAssociationReader::Add(AssociationEntry entry) {
    std::string key = NormalKeyPath(entry.Path);
    keys_.insert_or_assign(std::move(key), std::move(entry));
}

std::string MemoryAssociationReader::ReadDefaultText(std::string_view keyPath) const {
    auto it = keys_.find(NormalKeyPath(keyPath));
    if (it == keys_.end() || it->second.Data.empty()) {
        // No value, or a value without data, of whatever kind.
        return {};
    }
    const AssociationEntry& e = it->second;
    switch (e.Type) {
        case AssociationValueType::NoValue:
            return {};
        case AssociationValueType::Text:
        case AssociationValueType::ExpandText:
            return e.Data.substr(0, e.Data.find('\0'));
        case AssociationValueType::Bytes:
        case AssociationValueType::Number:
        case AssociationValueType::MultiText:
            break;
    }
    throw Error(std::string(kInvalidDataTypeMessage));
}

bool MemoryAssociationReader::KeyExists(std::string_view keyPath) const {
    const std::string key = NormalKeyPath(keyPath);
    if (key.empty()) {
        return true;
    }
    if (keys_.contains(key)) {
        return true;
    }
    // A key with a key below it exists even when it was never added itself.
    const std::string parent = key + '\\';
    auto below = keys_.lower_bound(parent);
    return below != keys_.end() && below->first.starts_with(parent);
}

}  // namespace vantrel
