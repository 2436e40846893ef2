#include "app/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vantrel {

QIcon FolderArrowIcon() {
    // Drawn in the classic 16-colour palette: olive and yellow folder, black outline, a green
    // arrow curving into it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor outline(0, 0, 0), back(128, 128, 0), front(255, 255, 0), arrow(0, 128, 0);

    // The folder's back with its tab.
    p.setPen(outline);
    p.setBrush(back);
    p.drawPolygon(QPolygon(
        {QPoint(1, 5), QPoint(1, 14), QPoint(12, 14), QPoint(12, 6), QPoint(6, 6), QPoint(5, 5)}));
    // The open front leaf.
    p.setBrush(front);
    p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(4, 9), QPoint(15, 9), QPoint(12, 14)}));
    // The curved arrow above the folder, pointing down into it.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(arrow);
    pen.setWidth(1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(7, 4);
    curve.cubicTo(8, 0, 13, 0, 13, 4);
    p.drawPath(curve);
    p.setBrush(arrow);
    p.drawPolygon(QPolygon({QPoint(11, 4), QPoint(15, 4), QPoint(13, 7)}));
    p.end();
    return QIcon(pixmap);
}

}  // namespace vantrel
