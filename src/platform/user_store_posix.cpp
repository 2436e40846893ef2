#include "platform/sqlite_registry_store.h"
#include "platform/user_store.h"

namespace vantrel {

StoreOpener UserStoreOpener() {
    return [] { return OpenSqliteStore(UserStoreFile()); };
}

UserStore FindUserStore() {
    UserStore store{{}, UserStoreOpener()};
    try {
        store.folder = UserStoreFile().parent_path();
    } catch (const StoreError&) {
        // No folder: the opener reports it at the first load.
    }
    return store;
}

}  // namespace vantrel
