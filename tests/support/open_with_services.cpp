/*
 * Bundles an association lookup that finds nothing with Qt message boxes and a Qt file dialog,
 * built at the first call and used again by later ones.
 */
#include "support/open_with_services.h"

#include "qt/file_dialog.h"
#include "qt/message_boxes.h"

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
    static QtFileDialog files;
    return {associations, boxes, files};
}

}  // namespace vantrel
