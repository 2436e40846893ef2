// The file associations of Windows, read from HKEY_CLASSES_ROOT and never written. Each
// operation opens the key it needs and closes it again, so no key stays open between two.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/association.h"

namespace vantrel {

class Win32AssociationReader final : public AssociationReader {
  public:
    explicit Win32AssociationReader(HKEY root = HKEY_CLASSES_ROOT) : root_(root) {}

    std::string ReadDefaultText(std::string_view keyPath) const override;
    bool KeyExists(std::string_view keyPath) const override;

  private:
    HKEY root_;
};

}  // namespace vantrel
