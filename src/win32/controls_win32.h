// The Win32 controls behind the windows' control interfaces. Texts are bytes handed to the ANSI
// functions as they are; the items of lists are read back by the wide messages and given in the
// code page, since their ANSI messages do not take texts of every length under Wine.
//
// Writing a control's text from code raises no change event of the forms: the edit control
// reports such a write as a change like a typed one, so every write from code runs inside a
// FromCode scope, and the windows ignore the change notifications that arrive within it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"
#include "forms/layout.h"
#include "forms/wiring.h"

namespace vantrel::win32 {

// True while a control's state is being written from code.
bool WritingFromCode();

class FromCode {
  public:
    FromCode();
    ~FromCode();
    FromCode(const FromCode&) = delete;
    FromCode& operator=(const FromCode&) = delete;
};

// A window's text as bytes.
std::string WindowText(HWND window);
void SetWindowBytes(HWND window, const std::string& bytes);
// The size of a text drawn in that font on the window's screen.
SIZE TextSize(HWND window, HFONT font, std::string_view text);
// Moves a top-level window to the middle of its screen's work area.
void CentreOnWorkArea(HWND window);

// What every adapter of a control holds: its window.
class Win32Control {
  public:
    explicit Win32Control(HWND handle) : handle_(handle) {}
    HWND Handle() const { return handle_; }

  protected:
    HWND handle_;
};

class Win32Window final : public forms::Window {
  public:
    explicit Win32Window(HWND window) : window_(window) {}
    HWND Handle() const { return window_; }
    bool Visible() const override;
    void Show() override;
    void Hide() override;
    void BringToFront() override;

  private:
    HWND window_;
};

// The window behind a window of the forms (nullptr for none or another kind).
HWND HandleOf(forms::Window* window);

class Win32TextField final : public forms::TextField, public Win32Control {
  public:
    using Win32Control::Win32Control;
    std::string Text() const override;
    void SetText(const std::string& bytes) override;
    void MoveCaretToEnd() override;
};

// A static label; the link look is the underlined font in blue under the hand pointer, drawn by
// the window that holds the label (see LinkColour and the label's own cursor handling).
class Win32Label final : public forms::Label, public Win32Control {
  public:
    Win32Label(HWND label, HFONT plain, HFONT link);
    ~Win32Label() override;
    void SetText(const std::string& bytes) override;
    forms::LabelLook Look() const override { return look_; }
    void SetLook(forms::LabelLook look) override;
    // The fonts of another DPI; the label takes the one of its look.
    void SetFonts(HFONT plain, HFONT link);

    // Runs on every pointer move over the label, and on a click.
    std::function<void()> onMouseMove;
    std::function<void()> onClick;

    // The label of that handle, or nullptr: the parent asks it for the text colour.
    static Win32Label* Of(HWND label);

  private:
    static LRESULT CALLBACK Subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    HFONT plain_, link_;
    forms::LabelLook look_ = forms::LabelLook::Plain;
};

// A check box or a radio button. A radio button's group is kept by the window (ChooseRadio).
class Win32CheckButton final : public forms::CheckButton, public Win32Control {
  public:
    using Win32Control::Win32Control;
    bool Checked() const override;
    void SetChecked(bool checked) override;
};

// A report-style list view that owns its rows: a virtual list over a vector of rows, so the
// rows vector is the only copy and the view asks it for the cells it draws. The first cell of a
// row can be edited in place when the view is built with label editing; onEdited says whether
// the text is taken, and stores it.
class Win32ReportList final : public forms::ReportList, public Win32Control {
  public:
    Win32ReportList(HWND list, int columns);
    int RowCount() const override;
    std::string Cell(int row, int column) const override;
    void AppendRow(const std::vector<std::string>& cells) override;
    void SetCell(int row, int column, const std::string& bytes) override;
    void RemoveRow(int row) override;
    void Clear() override;
    int SelectedRow() const override;
    void ClearSelection() override;

    std::function<bool(int row, const std::string& text)> onEdited;

    // The rows themselves, for a reader that needs them at the speed of a vector.
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }

    // The list view's notifications that concern the rows: true when handled, with the result.
    bool Notify(const NMHDR* header, LRESULT& result);

  private:
    void Refresh();
    int columns_;
    std::vector<std::vector<std::string>> rows_;
};

// The main window's alarm list: a virtual list view over the window's rows, which it does not
// own. It asks the rows for the cells it draws. It marks rows by their index: a change of the
// number of rows leaves none selected, and the window selects the row again.
class Win32AlarmList final : public forms::AlarmList, public Win32Control {
  public:
    using Win32Control::Win32Control;
    // The rows it shows: the handlers' own, which are made after the list; none shows none.
    void SetRows(const AlarmRows* rows);
    int SelectedRow() const override;
    void SelectRow(int row) override;
    void ClearSelection() override;

    void RowsReplaced() override { Recount(); }
    void RowInserted() override { Recount(); }
    void RowRemoved() override { Recount(); }
    void RowChanged(std::size_t index) override;

    // The list view's requests for the cells it draws: true when handled, with the result.
    bool Notify(const NMHDR* header, LRESULT& result);

  private:
    // The view takes the rows' count, with no row selected.
    void Recount();
    std::size_t Count() const { return rows_ == nullptr ? 0 : rows_->RowCount(); }

    const AlarmRows* rows_ = nullptr;
};

// A panel that covers the controls beneath it while it is shown.
class Win32Panel final : public forms::Panel, public Win32Control {
  public:
    using Win32Control::Win32Control;
    void Show() override;
    void Hide() override;
};

class Win32ListBox final : public forms::ListBox, public Win32Control {
  public:
    using Win32Control::Win32Control;
    int Count() const override;
    std::string Item(int index) const override;
    void Insert(int index, const std::string& bytes) override;
    void Remove(int index) override;
    void Clear() override;
    int SelectedIndex() const override;
    void ClearSelection() override;
};

class Win32ComboBox final : public forms::ComboBox, public Win32Control {
  public:
    using Win32Control::Win32Control;
    std::string Text() const override;
    void SetText(const std::string& bytes) override;
    void MoveCaretToEnd() override;
    std::vector<std::string> Items() const override;
    // The field keeps its text.
    void SetItems(const std::vector<std::string>& items) override;
};

class Win32DatePicker final : public forms::DatePicker, public Win32Control {
  public:
    using Win32Control::Win32Control;
    std::chrono::year_month_day Date() const override;
    void SetDate(std::chrono::year_month_day date) override;
};

// An up-down control that is bound to no field: its position within its range.
class Win32Spinner final : public forms::Spinner, public Win32Control {
  public:
    using Win32Control::Win32Control;
    int Position() const override;
    void SetPosition(int position) override;
    int Min() const override;
    int Max() const override;
};

// The property of a number box's field that holds its arrows.
inline constexpr const char* kNumberArrows = "VantrelNumberArrows";

// A number box: a digits-only field with its arrows. The number is the field's text; the arrows
// keep their range.
class Win32NumberBox final : public forms::NumberBox, public Win32Control {
  public:
    using Win32Control::Win32Control;
    std::optional<int> Number() const override;
    void SetNumber(int number) override;
    int Min() const override;
    int Max() const override;
    // The field and its arrows.
    void SetEnabled(bool enabled) override;

  private:
    HWND Arrows() const;
};

// An adapter for every control of the table that a handler reads or writes: fields, check boxes
// and radio buttons, list boxes, combo boxes, date pickers, spinners, number boxes and panels.
// Report lists and labels are the window's own to adapt.
forms::Adapters MakeAdapters(const forms::WindowLayout& layout,
                             const std::function<HWND(std::string_view name)>& control);

class Win32StatusPanels final : public forms::StatusPanels {
  public:
    explicit Win32StatusPanels(HWND bar) : bar_(bar) {}
    std::string PanelText(int panel) const override;
    void SetPanelText(int panel, const std::string& bytes) override;

  private:
    HWND bar_;
};

}  // namespace vantrel::win32
