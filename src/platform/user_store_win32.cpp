#include <memory>

#include "platform/user_store.h"
#include "platform/win32_registry_store.h"

namespace vantrel {

StoreOpener UserStoreOpener() {
    return [] { return OpenedStore{std::make_unique<Win32RegistryStore>(), {}, {}}; };
}

UserStore FindUserStore() {
    // The registry is no folder; one copy per user is kept by a lock of the system's own.
    return UserStore{{}, UserStoreOpener()};
}

}  // namespace vantrel
