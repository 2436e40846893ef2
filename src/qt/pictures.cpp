#include "qt/pictures.h"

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

QImage DrawClockBell(int size, const QColor& background) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a canvas of 100 x 100 units.
    p.scale(size / 100.0, size / 100.0);
    const bool small = size < 32;

    if (background.alpha() == 255) {
        // A soft light behind the clock.
        QRadialGradient glow(QPointF(45, 55), 60);
        glow.setColorAt(0, QColor(255, 255, 255));
        glow.setColorAt(1, background);
        p.fillRect(QRectF(0, 0, 100, 100), glow);
    }

    // The clock: a dark blue rim, a cream face, twelve marks and the hands at ten past ten.
    const QPointF centre(44, 57);
    const double radius = small ? 40 : 37;
    QRadialGradient rim(centre - QPointF(10, 10), radius * 1.6);
    rim.setColorAt(0, QColor(70, 110, 200));
    rim.setColorAt(1, QColor(15, 35, 100));
    p.setPen(QPen(QColor(10, 20, 60), small ? 3 : 1.5));
    p.setBrush(rim);
    p.drawEllipse(centre, radius, radius);
    const double face = radius * (small ? 0.78 : 0.84);
    QRadialGradient paper(centre - QPointF(8, 8), face * 1.5);
    paper.setColorAt(0, QColor(255, 255, 250));
    paper.setColorAt(1, QColor(230, 225, 205));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawEllipse(centre, face, face);
    if (!small) {
        for (int mark = 0; mark < 12; ++mark) {
            p.save();
            p.translate(centre);
            p.rotate(mark * 30.0);
            const bool quarter = mark % 3 == 0;
            p.setPen(QPen(QColor(30, 30, 50), quarter ? 3.0 : 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -face + 3), QPointF(0, -face + (quarter ? 10 : 7)));
            p.restore();
        }
    }
    auto hand = [&](double degrees, double length, double width, const QColor& colour) {
        p.save();
        p.translate(centre);
        p.rotate(degrees);
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 4), QPointF(0, -length));
        p.restore();
    };
    hand(-55, face * 0.55, small ? 6 : 4, QColor(20, 20, 40));    // hour hand, near ten
    hand(60, face * 0.8, small ? 4.5 : 2.5, QColor(20, 20, 40));  // minute hand, at two
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(centre, small ? 4 : 3, small ? 4 : 3);

    // The bell, swung to one side as it rings, above the clock's right shoulder.
    p.save();
    p.translate(73, 29);
    p.rotate(22);
    QPainterPath bell;
    bell.moveTo(-4, -16);
    bell.cubicTo(-13, -15, -14, -5, -14, 3);
    bell.lineTo(-19, 11);
    bell.lineTo(19, 11);
    bell.lineTo(14, 3);
    bell.cubicTo(14, -5, 13, -15, 4, -16);
    bell.closeSubpath();
    QLinearGradient gold(QPointF(-18, 0), QPointF(18, 0));
    gold.setColorAt(0, QColor(255, 235, 120));
    gold.setColorAt(0.45, QColor(250, 200, 20));
    gold.setColorAt(1, QColor(180, 120, 0));
    p.setBrush(QColor(150, 95, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, 14), 4.5, 4.5);  // the clapper
    p.setPen(QPen(QColor(110, 70, 0), small ? 2.5 : 1.5));
    p.setBrush(gold);
    p.drawPath(bell);
    p.setBrush(QColor(250, 200, 20));
    p.drawEllipse(QPointF(0, -18), 3.5, 3.5);  // the knob
    p.restore();

    // The ringing: two arcs on each side of the bell.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 40, 40), small ? 4 : 2.5, Qt::SolidLine, Qt::RoundCap));
    const int arcs = small ? 1 : 2;
    for (int i = 0; i < arcs; ++i) {
        const double r = 22 + i * 5;
        const QRectF around(73 - r, 29 - r, 2 * r, 2 * r);
        p.drawArc(around, 5 * 16, 40 * 16);    // upper right
        p.drawArc(around, 125 * 16, 35 * 16);  // upper left
    }
    p.end();
    return image;
}

QIcon VantrelIcon() {
    // Made once and shared. The sizes a title bar, a taskbar or a tray shows: the larger ones
    // serve the desktop's menus from the installed icons, and would only swell every window's
    // icon property (a 256-pixel picture alone is 256 KiB there).
    static const QIcon icon = [] {
        QIcon made;
        for (int size : kIconSizes) {
            if (size <= 64)
                made.addFile(QString(":/vantrel/vantrel-%1.png").arg(size), QSize(size, size));
        }
        return made;
    }();
    return icon;
}

QPixmap AboutPicture() {
    return QPixmap(":/vantrel/about.jpg", "JPEG");
}

}  // namespace vantrel
