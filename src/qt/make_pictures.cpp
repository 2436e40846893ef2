// Draws the program's pictures into a folder: the About picture (a 145 x 145 JPEG) and the icon
// at the sizes of the desktop's icon theme. Usage: vantrel_make_pictures FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "qt/pictures.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    bool ok = vantrel::DrawClockBell(145, QColor(214, 228, 245))
                  .convertToFormat(QImage::Format_RGB32)
                  .save(folder.filePath("about.jpg"), "JPEG", 92);
    for (int size : vantrel::kIconSizes) {
        ok &= vantrel::DrawClockBell(size, Qt::transparent)
                  .save(folder.filePath(QString("vantrel-%1.png").arg(size)), "PNG");
    }
    if (!ok) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
