// Controls and services of the windows without a toolkit: each keeps its state in plain members
// that tests read and set, and records what the handlers asked of it.
#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/controls.h"
#include "forms/services.h"

namespace vantrel::testing {

struct FakeTextField : forms::TextField {
    std::string text;
    bool caretAtEnd = false;
    std::string Text() const override { return text; }
    void SetText(const std::string& bytes) override {
        text = bytes;
        caretAtEnd = false;
    }
    void MoveCaretToEnd() override { caretAtEnd = true; }
};

struct FakeLabel : forms::Label {
    std::string text;
    forms::LabelLook look = forms::LabelLook::Plain;
    void SetText(const std::string& bytes) override { text = bytes; }
    forms::LabelLook Look() const override { return look; }
    void SetLook(forms::LabelLook l) override { look = l; }
};

// Set from code, a button keeps no group, as a Win32 button does: the forms keep radio groups
// whole.
struct FakeCheckButton : forms::CheckButton {
    bool checked = false;
    bool Checked() const override { return checked; }
    void SetChecked(bool c) override { checked = c; }
};

struct FakeReportList : forms::ReportList {
    std::vector<std::vector<std::string>> rows;
    int selected = -1;
    int RowCount() const override { return static_cast<int>(rows.size()); }
    std::string Cell(int row, int column) const override {
        const auto& cells = rows.at(row);
        return column < static_cast<int>(cells.size()) ? cells[column] : std::string();
    }
    void AppendRow(const std::vector<std::string>& cells) override { rows.push_back(cells); }
    void SetCell(int row, int column, const std::string& bytes) override {
        rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = bytes;
    }
    void RemoveRow(int row) override {
        rows.erase(rows.begin() + row);
        // Like a real list, the next row becomes the selected one.
        if (selected >= RowCount())
            selected = RowCount() - 1;
    }
    void Clear() override {
        rows.clear();
        selected = -1;
    }
    int SelectedRow() const override { return selected; }
    void ClearSelection() override { selected = -1; }
};

// The alarm list's view: the selection, and what the rows' watcher told it. Its selection never
// follows a row by itself; losesMarks makes it lose the selection at every change of the number
// of rows, as a virtual list that marks rows by their index does.
struct FakeAlarmList : forms::AlarmList {
    int selected = -1;
    int changes = 0;  // notifications after a change
    bool losesMarks = false;
    int SelectedRow() const override { return selected; }
    void SelectRow(int row) override { selected = row; }
    void ClearSelection() override { selected = -1; }
    void RowsReplaced() override { Changed(); }
    void RowInserted() override { Changed(); }
    void RowRemoved() override { Changed(); }
    void RowChanged(std::size_t) override { ++changes; }
    void Changed() {
        ++changes;
        if (losesMarks)
            selected = -1;
    }
};

struct FakeListBox : forms::ListBox {
    std::vector<std::string> items;
    int selected = -1;
    int Count() const override { return static_cast<int>(items.size()); }
    std::string Item(int index) const override { return items.at(static_cast<std::size_t>(index)); }
    void Insert(int index, const std::string& bytes) override {
        items.insert(items.begin() + index, bytes);
    }
    void Remove(int index) override {
        items.erase(items.begin() + index);
        // Like a real list, the next item takes the selection.
        if (selected >= Count())
            selected = Count() - 1;
    }
    void Clear() override {
        items.clear();
        selected = -1;
    }
    int SelectedIndex() const override { return selected; }
    void ClearSelection() override { selected = -1; }
};

struct FakeComboBox : forms::ComboBox {
    std::string text;
    std::vector<std::string> items;
    std::string Text() const override { return text; }
    void SetText(const std::string& bytes) override { text = bytes; }
    void MoveCaretToEnd() override {}
    std::vector<std::string> Items() const override { return items; }
    void SetItems(const std::vector<std::string>& i) override { items = i; }
};

struct FakeDatePicker : forms::DatePicker {
    std::chrono::year_month_day date{};
    std::chrono::year_month_day Date() const override { return date; }
    void SetDate(std::chrono::year_month_day d) override { date = d; }
};

struct FakeSpinner : forms::Spinner {
    int low, high, position;
    FakeSpinner(int lo, int hi, int at) : low(lo), high(hi), position(at) {}
    int Position() const override { return position; }
    void SetPosition(int p) override { position = p; }
    int Min() const override { return low; }
    int Max() const override { return high; }
};

// A number box's field as the person left it: the number typed (none for no digits), and
// whether it can be used.
struct FakeNumberBox : forms::NumberBox {
    int low, high;
    std::optional<int> number;
    bool enabled = true;
    FakeNumberBox(int lo, int hi, int at) : low(lo), high(hi), number(at) {}
    std::optional<int> Number() const override { return number; }
    void SetNumber(int n) override { number = n; }
    int Min() const override { return low; }
    int Max() const override { return high; }
    void SetEnabled(bool e) override { enabled = e; }
};

struct FakePanel : forms::Panel {
    bool visible = false;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
};

struct FakeStatusPanels : forms::StatusPanels {
    std::vector<std::string> texts{"Alarms:", "Alarms due today:", ""};
    std::string PanelText(int panel) const override {
        return texts.at(static_cast<std::size_t>(panel));
    }
    void SetPanelText(int panel, const std::string& bytes) override {
        texts.at(static_cast<std::size_t>(panel)) = bytes;
    }
};

struct FakeWindow : forms::Window {
    bool visible = false;
    int broughtToFront = 0;
    bool Visible() const override { return visible; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    void BringToFront() override { ++broughtToFront; }
};

struct ShownBox {
    forms::Window* owner;
    std::string text;
    std::string caption;
    forms::BoxIcon icon;
    forms::BoxButtons buttons;
};

// Answers boxes from a script: a question takes the next answer (No when it runs out), an Ok box
// answers Ok. whileOpen runs as the next box's own event loop would run other events;
// whileEachOpen runs in every box (a toolkit's tests let it handle the waiting events).
struct FakeBoxes : forms::MessageBoxService {
    std::vector<ShownBox> shown;
    std::deque<forms::BoxAnswer> answers;
    std::function<void()> whileOpen;
    std::function<void()> whileEachOpen;
    int depth = 0;    // boxes open at this moment
    int deepest = 0;  // the most boxes ever open at once
    forms::BoxAnswer Show(forms::Window* owner, const std::string& text, const std::string& caption,
                          forms::BoxIcon icon, forms::BoxButtons buttons) override {
        shown.push_back({owner, text, caption, icon, buttons});
        deepest = std::max(deepest, ++depth);
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        if (whileEachOpen)
            whileEachOpen();
        --depth;
        if (buttons == forms::BoxButtons::Ok)
            return forms::BoxAnswer::Ok;
        if (answers.empty())
            return forms::BoxAnswer::No;
        const forms::BoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const ShownBox& box : shown)
            texts.push_back(box.text);
        return texts;
    }
};

struct FakeFileDialog : forms::FileDialogService {
    struct Call {
        forms::Window* owner;
        std::string title, folder;
        std::vector<FileFilter> filter;
    };
    std::vector<Call> calls;
    std::string answer;               // empty: the user cancels
    std::function<void()> whileOpen;  // runs while the next dialog is open
    std::string BrowseForFile(forms::Window* owner, const std::string& title,
                              const std::string& folder,
                              const std::vector<FileFilter>& filter) override {
        calls.push_back({owner, title, folder, filter});
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        return answer;
    }
};

// The log-on entry as one flag; every use is recorded by its mode.
struct FakeLogOnEntry : forms::LogOnEntry {
    bool exists = false;
    std::vector<int> modes;
    bool RunAtStartup(int mode) override {
        modes.push_back(mode);
        switch (mode) {
            case 0:
                return exists;
            case 1:
                exists = true;
                return false;
            case 2:
                exists = false;
                return false;
            default:
                return false;
        }
    }
};

struct FakeAddressOpener : forms::AddressOpener {
    std::vector<std::string> opened;
    void OpenAddress(const std::string& address) override { opened.push_back(address); }
};

struct FakeRecentList : forms::RecentList {
    std::vector<std::string> files;
    std::vector<std::string> RecentFiles() const override { return files; }
    void ClearRecentFiles() override { files.clear(); }
};

struct FakeMissedAlarms : forms::MissedAlarmsOption {
    bool on = false;
    int hours = 2;
    int MissedHours() const override { return on ? hours : 0; }
    int ChosenMissedHours() const override { return hours; }
    void SetMissedAlarms(bool o, int h) override {
        on = o;
        hours = h;
    }
};

}  // namespace vantrel::testing
