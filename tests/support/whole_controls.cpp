#include "support/whole_controls.h"

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>

namespace vantrel::testing {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Shown(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The group box drawn alone at the scale of its window, and whether a control's place in it
// is all the plain inside of the frame. At a fractional scale a line's soft edge may reach the
// device pixel a control's edge falls in, so only the pixels wholly within the control count.
class DrawnBox {
  public:
    explicit DrawnBox(QGroupBox* box) : scale_(box->devicePixelRatioF()) {
        image_ = QImage((QSizeF(box->size()) * scale_).toSize(), QImage::Format_ARGB32);
        image_.setDevicePixelRatio(scale_);
        image_.fill(Qt::transparent);
        box->render(&image_, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        inside_ = image_.pixel(image_.width() / 2, image_.height() / 2);
    }

    // The first point, in the box's units, where the place is not the inside; none: (-1, -1).
    QPointF Crossing(const QRect& place) const {
        const int left = static_cast<int>(std::ceil(place.x() * scale_));
        const int top = static_cast<int>(std::ceil(place.y() * scale_));
        const int right = static_cast<int>(std::floor((place.x() + place.width()) * scale_));
        const int bottom = static_cast<int>(std::floor((place.y() + place.height()) * scale_));
        for (int y = std::max(top, 0); y < std::min(bottom, image_.height()); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, image_.width()); ++x) {
                if (image_.pixel(x, y) != inside_)
                    return {x / scale_, y / scale_};
            }
        }
        return {-1, -1};
    }

  private:
    qreal scale_;
    QImage image_;
    QRgb inside_ = 0;
};

}  // namespace

QStringList ControlsNotWhole(QWidget* window, const forms::WindowLayout& layout) {
    QStringList bad;
    std::map<QGroupBox*, std::unique_ptr<DrawnBox>> drawn;
    for (const forms::ControlLayout& c : layout.controls) {
        const QString name = Text(c.name);
        auto* control = window->findChild<QWidget*>(name);
        if (control == nullptr) {
            bad << name + ": not built";
            continue;
        }
        const QRect place = control->geometry();
        QWidget* holder = control->parentWidget();
        QRect room = holder->rect();
        if (auto* frame = qobject_cast<QFrame*>(holder);
            frame && frame->frameShape() != QFrame::NoFrame)
            room = frame->contentsRect();
        if (!room.contains(place)) {
            bad << name + ": " + Shown(place) + " leaves " + holder->objectName() + " " +
                       Shown(room);
        } else if (auto* box = qobject_cast<QGroupBox*>(holder)) {
            auto& drawnBox = drawn[box];
            if (!drawnBox)
                drawnBox = std::make_unique<DrawnBox>(box);
            if (const QPointF at = drawnBox->Crossing(place); at.x() >= 0) {
                bad << QString("%1: %2 crosses the frame or title of %3 at %4,%5")
                           .arg(name, Shown(place), box->objectName())
                           .arg(at.x())
                           .arg(at.y());
            }
        }
        const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!window->rect().contains(inWindow))
            bad << name + ": " + Shown(inWindow) + " leaves the window " + Shown(window->rect());
    }
    return bad;
}

}  // namespace vantrel::testing
