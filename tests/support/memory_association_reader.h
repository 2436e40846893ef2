// File associations held in memory as a table of keys and unnamed values: for tests, and for
// any source exported as keys and values.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/association.h"

namespace vantrel {

// The kinds of value a key can hold, as the registry knows them. Only the two text kinds read
// as text.
enum class AssociationValueType { NoValue, Text, ExpandText, Bytes, Number, MultiText };

// A key and its unnamed value. The parent keys of a key exist too.
struct AssociationEntry {
    std::string Path;
    std::string Data;
    AssociationValueType Type = AssociationValueType::Text;
};

class MemoryAssociationReader final : public AssociationReader {
  public:
    MemoryAssociationReader() = default;
    MemoryAssociationReader(std::initializer_list<AssociationEntry> entries);
    explicit MemoryAssociationReader(const std::vector<AssociationEntry>& entries);

    // Adds the key, or replaces its value.
    void Add(AssociationEntry entry);

    std::string ReadDefaultText(std::string_view keyPath) const override;
    bool KeyExists(std::string_view keyPath) const override;

  private:
    // By key path in lower case, so that names match without regard to case.
    std::map<std::string, AssociationEntry, std::less<>> keys_;
};

}  // namespace vantrel
