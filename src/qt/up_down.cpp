/*
 * Turns clicks on two arrow buttons into steps of one, which the changing handler may refuse and
 * which are taken when no handler is set.
 */
#include "qt/up_down.h"

#include <QToolButton>

namespace vantrel {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(7, 7));
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
}

void UpDown::setRange(int low, int high) {
    low_ = low;
    high_ = high;
}

// The range is not applied here: with the default 0 to 100, Up at 100 asks the handler for 101.
void UpDown::Step(int value, StepDirection direction) {
    bool allow = onChangingEx_ ? onChangingEx_(this, value, direction) : true;
    if (allow)
        position_ = value;
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace vantrel
