#include "qt/fit_font.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <cmath>

namespace vantrel {

namespace {
constexpr const char* kCaptionRoom = "captionRoom";

// The width a control leaves for its caption, or -1 when it has no caption that must fit.
int CaptionRoom(QWidget* w, QString* text) {
    QStyle* style = w->style();
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        *text = radio->text();
        return w->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) - 2;
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        *text = box->text();
        return w->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) - 2;
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        *text = button->text();
        return w->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    }
    if (auto* label = qobject_cast<QLabel*>(w);
        label != nullptr && label->property(kCaptionRoom).isValid()) {
        *text = label->text();
        return label->property(kCaptionRoom).toInt();
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        *text = group->title();
        return w->width() - 24;
    }
    return -1;
}

bool AllFit(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        int room = CaptionRoom(w, &text);
        if (room >= 0 && !text.isEmpty() &&
            QFontMetrics(w->font()).horizontalAdvance(text) > room) {
            return false;
        }
    }
    return true;
}
}  // namespace

void SetCaptionRoom(QWidget* label, int width) {
    label->setProperty(kCaptionRoom, width);
}

void FitCaptionFont(QWidget* window) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    for (int pixels = 11; pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        window->setFont(font);
        if (AllFit(window))
            break;
    }
    // Labels size themselves to their text; the status panels keep their fixed widths.
    for (QLabel* label : window->findChildren<QLabel*>())
        label->adjustSize();
}

void ClearGroupBoxTitles(QWidget* window) {
    // The layouts place a group box's first controls 16 pixels down, below a title that sits
    // on the frame's top line. Styles differ in where they draw that line and its shading
    // (Fusion puts the title above it, lower than its own contents margin says), so the first
    // row of the plain inside below them is read off an empty box of the same title, font and
    // size as the style draws it, at the right end where no title is. The drawing is in the
    // screen's device pixels, which a scale of 150 or 200 % makes more than the window's own
    // units and where a line may fall between two units: the controls start at the first whole
    // unit of the inside.
    constexpr int kLayoutContentsTop = 16;
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        QGroupBox empty(box->title());
        empty.setFont(box->font());
        empty.setPalette(box->palette());
        empty.resize(box->size());
        const QImage image = empty.grab().toImage();
        const qreal scale = image.devicePixelRatio();
        const int x = image.width() - static_cast<int>(std::ceil(12 * scale));
        const QRgb outside = image.pixel(x, 0);
        const QRgb inside = image.pixel(x, image.height() / 2);
        int y = 0;
        while (y < image.height() && image.pixel(x, y) == outside)
            ++y;
        while (y < image.height() && image.pixel(x, y) != inside)
            ++y;
        if (y >= image.height() / 2)
            continue;  // no frame line found above the middle: nothing to clear
        const int offset = static_cast<int>(std::ceil(y / scale)) - kLayoutContentsTop;
        if (offset <= 0)
            continue;
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->x(), child->y() + offset);
    }
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame as the window manager drew it last time, once it has been shown.
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

namespace {
class CentreAtShow final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window given back by the window manager (spontaneously) stays where it was.
        if (event->type() == QEvent::Show && !event->spontaneous())
            CentreOnScreen(static_cast<QWidget*>(watched));
        return false;
    }
};
}  // namespace

void CentreAtEveryShow(QWidget* window) {
    CentreOnScreen(window);
    window->installEventFilter(new CentreAtShow(window));
}

}  // namespace vantrel
