// The file associations of the desktop this program runs on, for the program's start-up to
// hand to the windows without naming the platform.
#pragma once

#include <memory>

#include "core/association.h"

namespace vantrel {

std::unique_ptr<AssociationReader> DesktopAssociations();

}  // namespace vantrel
