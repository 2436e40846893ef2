// The controls a window's handlers work with, as small interfaces that each front end adapts
// its own widgets to. Texts are bytes as the program keeps them; a front end shows them decoded.
//
// Writing a control's state from code raises no change event: a handler that needs the change
// handler calls it itself, so both front ends run the same steps.
#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_check.h"

namespace vantrel::forms {

// What the controls have in common: each is found by its name in its window's table (see
// forms/wiring.h), and the window asks it for the interface of its kind.
class Control {
  public:
    virtual ~Control() = default;
};

// A one-line edit field (also the edit part of a combo box).
class TextField : public Control {
  public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& bytes) = 0;
    // Puts the caret after the last character.
    virtual void MoveCaretToEnd() = 0;
};

// A label: its caption, and the look of a link for a line that opens something.
enum class LabelLook { Plain, Link };

class Label : public Control {
  public:
    virtual void SetText(const std::string& bytes) = 0;
    virtual LabelLook Look() const = 0;
    virtual void SetLook(LabelLook look) = 0;
};

// A check box or a radio button. A click on a radio button chooses it within its group (the front
// end keeps the group for the person's clicks); code chooses one through its RadioGroup.
class CheckButton : public Control {
  public:
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
};

// Radio buttons of which exactly one is chosen. Code sets the group only as a whole: choosing a
// button unchooses its partners, since a front end's button set from code need not clear the
// others (a Win32 BM_SETCHECK does not).
class RadioGroup {
  public:
    RadioGroup(std::initializer_list<CheckButton*> buttons) : buttons_(buttons) {}
    // The chosen button's place in the group, or -1 when none is chosen.
    int Chosen() const;
    void Choose(int place);

  private:
    std::vector<CheckButton*> buttons_;
};

// A list view in report style: rows of byte cells, at most one row selected.
class ReportList : public Control {
  public:
    virtual int RowCount() const = 0;
    virtual std::string Cell(int row, int column) const = 0;
    virtual void AppendRow(const std::vector<std::string>& cells) = 0;
    virtual void SetCell(int row, int column, const std::string& bytes) = 0;
    virtual void RemoveRow(int row) = 0;
    virtual void Clear() = 0;
    // The selected row, or -1.
    virtual int SelectedRow() const = 0;
    // Leaves no row selected and none current, so that a following Delete removes nothing.
    virtual void ClearSelection() = 0;
};

// The alarm list: a report-style view over rows it does not own (the window's AlarmRows), told
// of every change to them as their watcher, with at most one row selected. The window keeps the
// selection on its row when rows before it come or go: a list need not move it itself.
class AlarmList : public Control, public AlarmRows::Watcher {
  public:
    // The selected row, or -1.
    virtual int SelectedRow() const = 0;
    virtual void SelectRow(int row) = 0;
    // Leaves no row selected and none current.
    virtual void ClearSelection() = 0;
};

// A list box of byte texts, at most one item selected.
class ListBox : public Control {
  public:
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0;
    virtual void Insert(int index, const std::string& bytes) = 0;
    virtual void Remove(int index) = 0;
    virtual void Clear() = 0;
    virtual int SelectedIndex() const = 0;
    virtual void ClearSelection() = 0;
};

// An editable combo box: the edit field and the drop-down list's items.
class ComboBox : public TextField {
  public:
    virtual std::vector<std::string> Items() const = 0;
    virtual void SetItems(const std::vector<std::string>& items) = 0;
};

class DatePicker : public Control {
  public:
    virtual std::chrono::year_month_day Date() const = 0;
    virtual void SetDate(std::chrono::year_month_day date) = 0;
};

// An up-down spinner beside a field: its position within its range.
class Spinner : public Control {
  public:
    virtual int Position() const = 0;
    virtual void SetPosition(int position) = 0;
    virtual int Min() const = 0;
    virtual int Max() const = 0;
};

// A field for a whole number with its own arrows. The arrows step within the range; a number
// typed into the field stays as typed until the window takes it and shows what it keeps.
class NumberBox : public Control {
  public:
    // The number in the field, also one outside the range (one too large for an int reads as the
    // largest int); none while the field holds no digits.
    virtual std::optional<int> Number() const = 0;
    // Shows the number in the field; the arrows step on from it.
    virtual void SetNumber(int number) = 0;
    virtual int Min() const = 0;
    virtual int Max() const = 0;
    // A box that is not enabled is drawn greyed and takes no keys or clicks; Tab passes it by.
    virtual void SetEnabled(bool enabled) = 0;
};

// The number a number box's field holds, for its adapters: the digits it starts with (one too
// large for an int as the largest int); none when it starts with no digit.
std::optional<int> FieldNumber(std::string_view text);

// A panel that covers the controls beneath it while it is shown.
class Panel : public Control {
  public:
    // Shows the panel above its neighbours.
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// A status bar's panels, numbered from 0.
class StatusPanels {
  public:
    virtual ~StatusPanels() = default;
    virtual std::string PanelText(int panel) const = 0;
    virtual void SetPanelText(int panel, const std::string& bytes) = 0;
};

// A window as its handlers see it.
class Window {
  public:
    virtual ~Window() = default;
    virtual bool Visible() const = 0;
    virtual void Show() = 0;
    // Closing a window of this program only hides it.
    virtual void Hide() = 0;
    // Comes to the front and takes the keyboard.
    virtual void BringToFront() = 0;
};

}  // namespace vantrel::forms
