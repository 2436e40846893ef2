// The store of the program's own settings on the platform it runs on, for the program's
// start-up to find and open without naming the platform or the kind of store.
#pragma once

#include <filesystem>

#include "core/settings_store.h"

namespace vantrel {

// Opens the current user's store for one load or one save. The store is found again at each
// opening, so that a missing home folder is a store that cannot be loaded.
StoreOpener UserStoreOpener();

struct UserStore {
    // The folder of the store's own files, where the one-copy lock sits beside the store. Empty
    // when no folder can be found for it: that copy can save nothing and needs no lock, and
    // the opener's first load says why the lists cannot be kept.
    std::filesystem::path folder;
    StoreOpener open;
};

// The current user's store, found once at the start.
UserStore FindUserStore();

}  // namespace vantrel
