// The store of the program's own settings on the platform it runs on, for the program's
// start-up to open without naming the platform.
#pragma once

#include "core/settings_store.h"

namespace vantrel {

// Opens the current user's store for one load or one save.
StoreOpener UserStoreOpener();

}  // namespace vantrel
