/*
 * Reads registry data as text and walks a key's values so that one of the wrong type does not stop
 * the rest.
 */
#include "core/registry_store.h"

namespace vantrel {

std::string_view ValueTextIn(std::string_view name, std::uint32_t type, std::string_view data) {
    // Comes before the type test, so a value without data never throws, whatever its type.
    if (data.empty()) {
        return {};
    }
    if (type != kRegSz && type != kRegExpandSz) {
        throw UnreadableValueError("Invalid data type for '" + std::string(name) + "'");
    }
    // An expandable text is read as it stands, never expanded.
    return data.substr(0, data.find('\0'));
}

void RegistryStore::ReadValues(const std::function<void(StoredValue&)>& take) {
    for (std::string& name : GetValueNames()) {
        StoredValue value;
        try {
            // Any other exception, such as StoreError, ends the walk.
            value.text = ReadString(name);
        } catch (const UnreadableValueError& e) {
            value.unreadable = e.what();
        }
        value.name = std::move(name);
        take(value);
    }
}

}  // namespace vantrel
