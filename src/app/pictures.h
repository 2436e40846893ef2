#pragma once

#include <QIcon>

namespace vantrel {

// The browse buttons' picture: an open folder with a curved arrow, 16 x 16.
QIcon FolderArrowIcon();

// The program's icon: a clock face with a bell on top, at the sizes desktops ask for.
QIcon VantrelIcon();

}  // namespace vantrel
