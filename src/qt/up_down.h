// A spinner of two arrow buttons that is not bound to a field: before an arrow changes its
// position it asks its changing handler, which may refuse.
#pragma once

#include <QWidget>
#include <functional>

#include "core/editor.h"

class QToolButton;

namespace vantrel {

class UpDown : public QWidget {
    Q_OBJECT
  public:
    // value: the position asked for (also outside the range); returns whether it is taken.
    using ChangingEx = std::function<bool(UpDown* sender, int value, StepDirection direction)>;

    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int low, int high);
    int minimum() const { return low_; }
    int maximum() const { return high_; }
    int position() const { return position_; }
    // Sets the position without asking: code that sets it asks the handler itself.
    void forcePosition(int value) { position_ = value; }
    void setOnChangingEx(ChangingEx handler) { onChangingEx_ = std::move(handler); }

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    void stepUp() { Step(position_ + 1, StepDirection::Up); }
    void stepDown() { Step(position_ - 1, StepDirection::Down); }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Step(int value, StepDirection direction);

    QToolButton* up_;
    QToolButton* down_;
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    ChangingEx onChangingEx_;
};

}  // namespace vantrel
