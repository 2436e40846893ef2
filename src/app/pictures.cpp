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

namespace {
void PaintClockWithBell(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // The bell, behind the face's top.
    p.setPen(QPen(QColor(120, 80, 0), 2));
    p.setBrush(QColor(240, 180, 20));
    QPainterPath bell;
    bell.moveTo(20, 18);
    bell.cubicTo(20, 2, 44, 2, 44, 18);
    bell.lineTo(48, 22);
    bell.lineTo(16, 22);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(32, 5), 3, 3);
    // The face.
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(QColor(250, 250, 245));
    p.drawEllipse(QPointF(32, 38), 23, 23);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    for (int h = 0; h < 12; ++h) {
        p.save();
        p.translate(32, 38);
        p.rotate(h * 30.0);
        p.drawLine(QPointF(0, -20), QPointF(0, h % 3 == 0 ? -15 : -17));
        p.restore();
    }
    // The hands at ten past ten.
    p.setPen(QPen(QColor(20, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 38), QPointF(24, 31));
    p.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 38), QPointF(44, 27));
}
}  // namespace

QIcon VantrelIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        PaintClockWithBell(p, size);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace vantrel
