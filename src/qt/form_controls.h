// The Qt widgets behind the windows' control interfaces.
#pragma once

#include <QPalette>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

#include "forms/controls.h"
#include "forms/services.h"

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeView;
class QTreeWidget;

namespace vantrel {

class AlarmListModel;
class UpDown;

class QtWindow final : public forms::Window {
  public:
    explicit QtWindow(QWidget* window) : window_(window) {}
    QWidget* Widget() const { return window_; }

    bool Visible() const override;
    void Show() override;
    void Hide() override;
    void BringToFront() override;

  private:
    QPointer<QWidget> window_;
};

// The widget behind a window of the forms (nullptr for none).
QWidget* WidgetOf(forms::Window* window);

// What every adapter of a control holds: its widget.
template <class W>
class QtControl {
  public:
    explicit QtControl(W* widget) : widget_(widget) {}
    W* Widget() const { return widget_; }

  protected:
    W* widget_;
};

class QtCheckButton final : public forms::CheckButton, public QtControl<QAbstractButton> {
  public:
    using QtControl::QtControl;
    bool Checked() const override;
    // Raises no toggle: a handler that needs the change handler calls it itself.
    void SetChecked(bool checked) override;
};

class QtTextField final : public forms::TextField, public QtControl<QLineEdit> {
  public:
    using QtControl::QtControl;
    std::string Text() const override;
    void SetText(const std::string& bytes) override;
    void MoveCaretToEnd() override;
};

// A label; its link look is underlined blue text under the hand pointer.
class QtLabel final : public forms::Label, public QtControl<QLabel> {
  public:
    explicit QtLabel(QLabel* label);
    void SetText(const std::string& bytes) override;
    forms::LabelLook Look() const override { return look_; }
    void SetLook(forms::LabelLook look) override;

  private:
    QPalette plain_;
    forms::LabelLook look_ = forms::LabelLook::Plain;
};

// A report list of byte cells over a tree widget's top-level rows.
class QtReportList final : public forms::ReportList, public QtControl<QTreeWidget> {
  public:
    // editable: the rows' first cells can be edited in place.
    QtReportList(QTreeWidget* list, bool editable) : QtControl(list), editable_(editable) {}
    int RowCount() const override;
    std::string Cell(int row, int column) const override;
    void AppendRow(const std::vector<std::string>& cells) override;
    void SetCell(int row, int column, const std::string& bytes) override;
    void RemoveRow(int row) override;
    void Clear() override;
    int SelectedRow() const override;
    void ClearSelection() override;

  private:
    bool editable_;
};

// The alarm list: a report-style view over a model of the window's rows.
class QtAlarmList final : public forms::AlarmList, public QtControl<QTreeView> {
  public:
    // The model comes once the rows it shows exist; the view takes it then.
    using QtControl::QtControl;
    void SetModel(AlarmListModel* model);
    int SelectedRow() const override;
    void SelectRow(int row) override;
    void ClearSelection() override;

    void RowsAboutToBeReplaced() override;
    void RowsReplaced() override;
    void RowAboutToBeInserted(std::size_t index) override;
    void RowInserted() override;
    void RowAboutToBeRemoved(std::size_t index) override;
    void RowRemoved() override;
    void RowChanged(std::size_t index) override;

  private:
    AlarmListModel* model_ = nullptr;
};

// A list box whose items keep their bytes.
class QtListBox final : public forms::ListBox, public QtControl<QListWidget> {
  public:
    using QtControl::QtControl;
    int Count() const override;
    std::string Item(int index) const override;
    void Insert(int index, const std::string& bytes) override;
    void Remove(int index) override;
    void Clear() override;
    int SelectedIndex() const override;
    void ClearSelection() override;
};

// An editable combo box whose field and items keep their bytes.
class QtComboBox final : public forms::ComboBox, public QtControl<QComboBox> {
  public:
    using QtControl::QtControl;
    std::string Text() const override;
    void SetText(const std::string& bytes) override;
    void MoveCaretToEnd() override;
    std::vector<std::string> Items() const override;
    void SetItems(const std::vector<std::string>& items) override;
};

class QtDatePicker final : public forms::DatePicker, public QtControl<QDateEdit> {
  public:
    using QtControl::QtControl;
    std::chrono::year_month_day Date() const override;
    void SetDate(std::chrono::year_month_day date) override;
};

// The spinner's position set here asks no handler.
class QtSpinner final : public forms::Spinner, public QtControl<UpDown> {
  public:
    using QtControl::QtControl;
    int Position() const override;
    void SetPosition(int position) override;
    int Min() const override;
    int Max() const override;
};

// The widget of a number box. Its field takes any digits, so that a number beyond the range stays
// as typed until the window takes it and shows the number it keeps.
class NumberField final : public QSpinBox {
  public:
    explicit NumberField(QWidget* parent = nullptr);
    // Runs at each change by the person: digits typed, pasted or deleted, a step of the arrows.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  protected:
    QValidator::State validate(QString& text, int& position) const override;
    void stepBy(int steps) override;

  private:
    std::function<void()> onChange_;
    bool edited_ = false;
};

// A number box: the number is the field's text.
class QtNumberBox final : public forms::NumberBox, public QtControl<QSpinBox> {
  public:
    using QtControl::QtControl;
    std::optional<int> Number() const override;
    void SetNumber(int number) override;
    int Min() const override;
    int Max() const override;
    void SetEnabled(bool enabled) override;
};

class QtPanel final : public forms::Panel, public QtControl<QWidget> {
  public:
    using QtControl::QtControl;
    void Show() override;
    void Hide() override;
};

// A status bar's panels as labels; changed tells of every change of a text.
class QtStatusPanels final : public forms::StatusPanels {
  public:
    QtStatusPanels(std::vector<QLabel*> panels, std::function<void()> changed = {})
        : panels_(std::move(panels)), changed_(std::move(changed)) {}
    std::string PanelText(int panel) const override;
    void SetPanelText(int panel, const std::string& bytes) override;

  private:
    std::vector<QLabel*> panels_;
    std::function<void()> changed_;
};

}  // namespace vantrel
