// The Qt widgets behind the windows' control interfaces, and the builder that makes a window's
// widgets from its layout table.
#pragma once

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "forms/controls.h"
#include "forms/layout.h"
#include "forms/services.h"

#include <functional>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTreeView;
class QTreeWidget;

namespace vantrel {

class AlarmListModel;
class UpDown;

// Builds every control of the layout on window, named as the table names them, at the table's
// bounds, with its caption, start state and the tab order of each parent. Labels are only
// placed: they take the size of their text in the font the window fits. The window gets its caption
// and fixed client size.
// make may build a control of its own kind instead (nullptr: the builder's own).
using ControlMaker = std::function<QWidget*(QWidget* parent, const forms::ControlLayout& control)>;
void BuildFromLayout(QWidget* window, const forms::WindowLayout& layout,
                     const ControlMaker& make = {});

// Escape closes a small window, as it closes a dialog, once the control with the keyboard has let
// the key go by (an edit in place takes it to cancel itself).
void CloseOnEscape(QWidget* window);

class QtWindow final : public forms::Window {
  public:
    explicit QtWindow(QWidget* window) : window_(window) {}
    QWidget* Widget() const { return window_; }

    bool Visible() const override;
    void Show() override;
    void Hide() override;
    void SetEnabled(bool enabled) override;
    void Centre() override;
    void BringToFront() override;

  private:
    QPointer<QWidget> window_;
};

// The widget behind a window of the forms (nullptr for none).
QWidget* WidgetOf(forms::Window* window);

class QtCheckButton final : public forms::CheckButton {
  public:
    explicit QtCheckButton(QAbstractButton* button) : button_(button) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    bool Checked() const override;
    // Raises no toggle: a handler that needs the change handler calls it itself.
    void SetChecked(bool checked) override;

  private:
    QAbstractButton* button_;
};

class QtTextField final : public forms::TextField {
  public:
    explicit QtTextField(QLineEdit* field) : field_(field) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    std::string Text() const override;
    void SetText(const std::string& bytes) override;
    void MoveCaretToEnd() override;

  private:
    QLineEdit* field_;
};

// A label; its link look is underlined blue text under the hand pointer.
class QtLabel final : public forms::Label {
  public:
    explicit QtLabel(QLabel* label);
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    std::string Text() const override;
    void SetText(const std::string& bytes) override;
    forms::LabelLook Look() const override { return look_; }
    void SetLook(forms::LabelLook look) override;

  private:
    QLabel* label_;
    QPalette plain_;
    forms::LabelLook look_ = forms::LabelLook::Plain;
};

// A report list of byte cells over a tree widget's top-level rows.
class QtReportList final : public forms::ReportList {
  public:
    // editable: the rows' first cells can be edited in place.
    QtReportList(QTreeWidget* list, bool editable) : list_(list), editable_(editable) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    int RowCount() const override;
    std::string Cell(int row, int column) const override;
    void AppendRow(const std::vector<std::string>& cells) override;
    void RemoveRow(int row) override;
    void Clear() override;
    int SelectedRow() const override;
    void ClearSelection() override;

  private:
    QTreeWidget* list_;
    bool editable_;
};

// The alarm list: a report-style view over a model of the window's rows.
class QtAlarmList final : public forms::AlarmList {
  public:
    // The model comes once the rows it shows exist; the view takes it then.
    explicit QtAlarmList(QTreeView* view) : view_(view) {}
    void SetModel(AlarmListModel* model);
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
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
    QTreeView* view_;
    AlarmListModel* model_ = nullptr;
};

// A list box whose items keep their bytes.
class QtListBox final : public forms::ListBox {
  public:
    explicit QtListBox(QListWidget* list) : list_(list) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    int Count() const override;
    std::string Item(int index) const override;
    void Insert(int index, const std::string& bytes) override;
    void Remove(int index) override;
    void Clear() override;
    int SelectedIndex() const override;
    void ClearSelection() override;

  private:
    QListWidget* list_;
};

// An editable combo box whose field and items keep their bytes.
class QtComboBox final : public forms::ComboBox {
  public:
    explicit QtComboBox(QComboBox* box) : box_(box) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    std::string Text() const override;
    void SetText(const std::string& bytes) override;
    void MoveCaretToEnd() override;
    std::vector<std::string> Items() const override;
    void SetItems(const std::vector<std::string>& items) override;

  private:
    QComboBox* box_;
};

class QtDatePicker final : public forms::DatePicker {
  public:
    explicit QtDatePicker(QDateEdit* picker) : picker_(picker) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    std::chrono::year_month_day Date() const override;
    void SetDate(std::chrono::year_month_day date) override;

  private:
    QDateEdit* picker_;
};

// The spinner's position set here asks no handler.
class QtSpinner final : public forms::Spinner {
  public:
    explicit QtSpinner(UpDown* spinner) : spinner_(spinner) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    int Position() const override;
    void SetPosition(int position) override;
    int Min() const override;
    int Max() const override;

  private:
    UpDown* spinner_;
};

// A number box: the field's number is the position.
class QtNumberBox final : public forms::Spinner {
  public:
    explicit QtNumberBox(QSpinBox* box) : box_(box) {}
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    int Position() const override;
    void SetPosition(int position) override;
    int Min() const override;
    int Max() const override;

  private:
    QSpinBox* box_;
};

class QtPanel final : public forms::Panel {
  public:
    explicit QtPanel(QWidget* panel) : panel_(panel) {}
    bool Visible() const override;
    void Show() override;
    void Hide() override;

  private:
    QWidget* panel_;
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
