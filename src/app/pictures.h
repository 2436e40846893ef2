#pragma once

#include <QIcon>

namespace vantrel {

// The browse buttons' picture: an open folder with a curved arrow, 16 x 16.
QIcon FolderArrowIcon();

}  // namespace vantrel
