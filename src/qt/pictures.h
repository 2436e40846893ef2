#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace vantrel {

// The browse buttons' picture: an open folder with a curved arrow, 16 x 16.
QIcon FolderArrowIcon();

// The program's picture: a clock face with a ringing bell, drawn at size x size pixels on the
// given background (transparent for the icon). The committed icon files and the About picture
// are drawn by this; `cmake --build <dir> --target pictures` draws them again.
QImage DrawClockBell(int size, const QColor& background);

// The sizes of the icon files installed in the desktop's icon theme.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The program's icon, from the committed files.
QIcon VantrelIcon();

// The About window's picture: the colour JPEG of 145 x 145 pixels.
QPixmap AboutPicture();

}  // namespace vantrel
