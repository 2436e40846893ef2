// The Qt widgets behind the windows' control interfaces, and the builder that makes a window's
// widgets from its layout table.
#pragma once

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "forms/controls.h"
#include "forms/layout.h"
#include "forms/services.h"
#include "platform/message_boxes.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

// Builds every control of the layout on window, named as the table names them, at the table's
// bounds, with its caption, start state and the tab order of each parent. Labels are only
// placed: they take the size of their text in the font the window fits. The window gets its caption
// and fixed client size.
void BuildFromLayout(QWidget* window, const forms::WindowLayout& layout);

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

// The forms' message boxes shown through the program's boxes, owned by the owner's widget.
class QtBoxes final : public forms::MessageBoxService {
  public:
    explicit QtBoxes(MessageBoxes& boxes) : boxes_(boxes) {}
    forms::BoxAnswer Show(forms::Window* owner, const std::string& text, const std::string& caption,
                          forms::BoxIcon icon, forms::BoxButtons buttons) override;

  private:
    MessageBoxes& boxes_;
};

}  // namespace vantrel
