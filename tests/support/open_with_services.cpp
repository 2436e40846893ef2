#include "support/open_with_services.h"

#include "platform/browse_for_file.h"

namespace vantrel {

namespace {
class NoAssociations final : public AssociationReader {
  public:
    std::string ReadDefaultText(std::string_view) const override { return {}; }
    bool KeyExists(std::string_view) const override { return false; }
};
}  // namespace

OpenWithServices NoDesktopOpenWithServices() {
    static const NoAssociations associations;
    static QtMessageBoxes boxes;
    return {associations, boxes, BrowseForFile};
}

}  // namespace vantrel
