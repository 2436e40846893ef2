// Whether every caption of a window fits its control at the window's font.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace vantrel::testing {

// The captions that do not fit, as "name: text"; labels size themselves, so they must stay
// inside the window, or end before the control beside them where one is.
inline QStringList CaptionsThatDoNotFit(QWidget* window) {
    QStringList bad;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QString text;
        int room = widget->width();
        QStyle* style = widget->style();
        if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
            text = b->text();
            if (qobject_cast<QRadioButton*>(widget)) {
                room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            } else if (qobject_cast<QCheckBox*>(widget)) {
                room -= style->pixelMetric(QStyle::PM_IndicatorWidth) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            } else {
                room -= 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
            }
        } else if (auto* l = qobject_cast<QLabel*>(widget)) {
            text = l->text();
            const QVariant before = l->property("captionRoom");  // the control beside it
            room = before.isValid() ? before.toInt() : window->width() - l->x();
        }
        if (!text.isEmpty() && QFontMetrics(widget->font()).horizontalAdvance(text) > room)
            bad << widget->objectName() + ": " + text;
    }
    return bad;
}

}  // namespace vantrel::testing
