/*
 * Puts Qt widgets behind the control interfaces that the forms' handlers use. Texts cross as byte
 * strings: the setters turn them into what the widget shows, and list and combo box items keep the
 * bytes themselves beside the shown text, so reading an item back does not depend on how it was
 * displayed. Several setters block the widget's signals, which lets a handler write to a control
 * without starting that control's own events. The alarm list holds no rows and passes notices of
 * row changes on to its model, while the number box tells the person's edits apart from values set
 * by code.
 */
#include "qt/form_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeView>
#include <QTreeWidget>
#include <utility>

#include "qt/alarm_list_model.h"
#include "qt/cells.h"
#include "qt/up_down.h"

namespace vantrel {

// ---- Windows ------------------------------------------------------------------------------

bool QtWindow::Visible() const {
    // The window is held by a QPointer, which turns null when the widget is destroyed, so every
    // method here tests it and a late call does nothing.
    return window_ != nullptr && window_->isVisible();
}

void QtWindow::Show() {
    if (window_ != nullptr)
        window_->show();
}

void QtWindow::Hide() {
    if (window_ != nullptr)
        window_->close();  // which only hides a window of this program
}

void QtWindow::BringToFront() {
    if (window_ == nullptr)
        return;
    // Raising changes the stacking order and activating asks for the keyboard; neither makes a
    // hidden window visible, so Show has to come first.
    window_->raise();
    window_->activateWindow();
}

QWidget* WidgetOf(forms::Window* window) {
    // The cast gives null both for a null window and for one that is not a QtWindow, so either
    // ends as nullptr.
    auto* qt = dynamic_cast<QtWindow*>(window);
    return qt == nullptr ? nullptr : qt->Widget();
}

// ---- Buttons and fields -------------------------------------------------------------------

bool QtCheckButton::Checked() const {
    return widget_->isChecked();
}
void QtCheckButton::SetChecked(bool checked) {
    const QSignalBlocker quiet(widget_);
    widget_->setChecked(checked);
}

std::string QtTextField::Text() const {
    return FieldBytes(widget_);
}
void QtTextField::SetText(const std::string& bytes) {
    SetFieldBytes(widget_, bytes);
}
void QtTextField::MoveCaretToEnd() {
    widget_->setCursorPosition(static_cast<int>(widget_->text().size()));
}

// ---- Labels -------------------------------------------------------------------------------

QtLabel::QtLabel(QLabel* label) : QtControl(label), plain_(label->palette()) {}

void QtLabel::SetText(const std::string& bytes) {
    widget_->setText(Shown(bytes));
}

void QtLabel::SetLook(forms::LabelLook look) {
    look_ = look;
    const bool link = look == forms::LabelLook::Link;
    QFont font = widget_->font();
    font.setUnderline(link);
    // Both looks drop bold, italic and strike-out, so only the family and size of the label's font
    // carry over.
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    widget_->setFont(font);
    if (link) {
        // Starts from the palette saved at construction, not the current one, so going back to
        // plain leaves no blue behind.
        QPalette palette = plain_;
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        widget_->setPalette(palette);
        widget_->setCursor(Qt::PointingHandCursor);
    } else {
        widget_->setPalette(plain_);
        widget_->unsetCursor();
    }
}

// ---- Report lists -------------------------------------------------------------------------

int QtReportList::RowCount() const {
    return widget_->topLevelItemCount();
}
std::string QtReportList::Cell(int row, int column) const {
    return CellBytes(widget_->topLevelItem(row), column);
}
void QtReportList::AppendRow(const std::vector<std::string>& cells) {
    // Building the item with the tree as its parent already appends it as the last top-level row.
    auto* item = new QTreeWidgetItem(widget_);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable_)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    for (std::size_t i = 0; i < cells.size(); ++i)
        vantrel::SetCell(item, static_cast<int>(i), cells[i]);
}
void QtReportList::SetCell(int row, int column, const std::string& bytes) {
    vantrel::SetCell(widget_->topLevelItem(row), column, bytes);
}
void QtReportList::RemoveRow(int row) {
    // Deleting an item takes it out of the tree, and the rows below move up by one. A row that
    // does not exist gives null, which delete ignores.
    delete widget_->topLevelItem(row);
}
void QtReportList::Clear() {
    widget_->clear();
}
int QtReportList::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = widget_->selectedItems();
    return selected.isEmpty() ? -1 : widget_->indexOfTopLevelItem(selected.first());
}
void QtReportList::ClearSelection() {
    // The current row goes as well as the selection.
    widget_->setCurrentItem(nullptr);
    widget_->clearSelection();
}

// ---- The alarm list ----------------------------------------------------------------------

void QtAlarmList::SetModel(AlarmListModel* model) {
    // Comes before the other calls, which use the model or the view's selection model without a
    // null test. The view makes a new selection model here, so connections to an earlier one do
    // not carry over.
    model_ = model;
    widget_->setModel(model);
}
int QtAlarmList::SelectedRow() const {
    // The list has one index for each selected cell; those of one row share its number, so the
    // first is enough.
    const QModelIndexList selected = widget_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}
void QtAlarmList::SelectRow(int row) {
    widget_->setCurrentIndex(model_->index(row, 0));
}
void QtAlarmList::ClearSelection() {
    widget_->selectionModel()->clear();
}
// The notices come in pairs: the first call before the window's rows change, the second after.
void QtAlarmList::RowsAboutToBeReplaced() {
    model_->RowsAboutToBeReplaced();
}
void QtAlarmList::RowsReplaced() {
    model_->RowsReplaced();
}
void QtAlarmList::RowAboutToBeInserted(std::size_t index) {
    model_->RowAboutToBeInserted(index);
}
void QtAlarmList::RowInserted() {
    model_->RowInserted();
}
void QtAlarmList::RowAboutToBeRemoved(std::size_t index) {
    // The view makes the neighbour of a current row that goes current, and so selected: a
    // question about the removed row must not fall on it.
    if (widget_->currentIndex().row() == static_cast<int>(index))
        ClearSelection();
    // With row 3 current, removing row 3 has cleared the selection by now, while removing row 1
    // leaves it alone.
    model_->RowAboutToBeRemoved(index);
}
void QtAlarmList::RowRemoved() {
    model_->RowRemoved();
}
void QtAlarmList::RowChanged(std::size_t index) {
    model_->RowChanged(index);
}

// ---- List boxes, combo boxes, date pickers, spinners, panels ------------------------------

int QtListBox::Count() const {
    return widget_->count();
}
std::string QtListBox::Item(int index) const {
    // The index must name an existing item, since the item is used without a null test.
    return FromBytes(widget_->item(index)->data(kBytesRole).toByteArray());
}
void QtListBox::Insert(int index, const std::string& bytes) {
    auto* item = new QListWidgetItem(Shown(bytes));
    item->setData(kBytesRole, ToBytes(bytes));
    widget_->insertItem(index, item);
}
void QtListBox::Remove(int index) {
    delete widget_->item(index);
}
void QtListBox::Clear() {
    widget_->clear();
}
int QtListBox::SelectedIndex() const {
    const QList<QListWidgetItem*> selected = widget_->selectedItems();
    return selected.isEmpty() ? -1 : widget_->row(selected.first());
}
void QtListBox::ClearSelection() {
    widget_->selectionModel()->clear();
}

std::string QtComboBox::Text() const {
    return FieldBytes(widget_->lineEdit());
}
void QtComboBox::SetText(const std::string& bytes) {
    SetFieldBytes(widget_->lineEdit(), bytes);
}
void QtComboBox::MoveCaretToEnd() {
    widget_->lineEdit()->setCursorPosition(static_cast<int>(widget_->lineEdit()->text().size()));
}
std::vector<std::string> QtComboBox::Items() const {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(widget_->count()));
    for (int i = 0; i < widget_->count(); ++i)
        items.push_back(FromBytes(widget_->itemData(i, kBytesRole).toByteArray()));
    return items;
}
void QtComboBox::SetItems(const std::vector<std::string>& items) {
    // Emptying the box and adding its first item can change the current item, and with it the
    // field's text. A text that must stay is therefore set after the items.
    const QSignalBlocker quiet(widget_);
    widget_->clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        widget_->addItem(Shown(items[i]));
        widget_->setItemData(static_cast<int>(i), ToBytes(items[i]), kBytesRole);
    }
}

std::chrono::year_month_day QtDatePicker::Date() const {
    const QDate date = widget_->date();
    return {std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
            std::chrono::day{static_cast<unsigned>(date.day())}};
}
void QtDatePicker::SetDate(std::chrono::year_month_day date) {
    const QSignalBlocker quiet(widget_);
    // A chrono month or day converts only to unsigned, hence the double cast. An impossible date
    // such as 30 February makes an invalid QDate, which the widget ignores, keeping its earlier
    // date.
    widget_->setDate(QDate(static_cast<int>(date.year()),
                           static_cast<int>(static_cast<unsigned>(date.month())),
                           static_cast<int>(static_cast<unsigned>(date.day()))));
}

int QtSpinner::Position() const {
    return widget_->position();
}
void QtSpinner::SetPosition(int position) {
    widget_->forcePosition(position);
}
int QtSpinner::Min() const {
    return widget_->minimum();
}
int QtSpinner::Max() const {
    return widget_->maximum();
}

NumberField::NumberField(QWidget* parent) : QSpinBox(parent) {
    // The spin box takes the field's text first (it was connected when the field was made): the
    // change is told once the box holds it.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { edited_ = true; });
    // An edit by the person raises textEdited and then textChanged, while a text set by code
    // raises textChanged alone and finds the flag false. The flag is cleared before the callback
    // runs, so a change made inside it does not count as another edit.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (std::exchange(edited_, false) && onChange_)
            onChange_();
    });
}

// Leaves the range out on purpose of the check: in a box of 0 to 59, "75" is acceptable and "7a"
// is refused. Empty text is intermediate, so that the person can delete the last digit before
// typing another.
QValidator::State NumberField::validate(QString& text, int&) const {
    if (text.isEmpty())
        return QValidator::Intermediate;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void NumberField::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    // A step writes the field from code, which raises no textEdited, so the callback is run here.
    // It also runs when the step meets a limit and the number stays the same.
    if (onChange_)
        onChange_();
}

std::optional<int> QtNumberBox::Number() const {
    // Reads the text because value() stays within the range: 75 typed into a box of 0 to 59 is
    // passed on as 75.
    return forms::FieldNumber(widget_->cleanText().toStdString());
}
void QtNumberBox::SetNumber(int number) {
    const QSignalBlocker quiet(widget_);
    // The spin box brings a number beyond its range to the nearer limit and rewrites the field,
    // replacing whatever was typed.
    widget_->setValue(number);
}
int QtNumberBox::Min() const {
    return widget_->minimum();
}
int QtNumberBox::Max() const {
    return widget_->maximum();
}
void QtNumberBox::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}

void QtPanel::Show() {
    widget_->show();
    // Puts the panel above sibling widgets that share its place.
    widget_->raise();
}
void QtPanel::Hide() {
    widget_->hide();
}

std::string QtStatusPanels::PanelText(int panel) const {
    // Returns the shown text as converted back, since no original bytes are kept for a panel. A
    // panel number out of range, negative ones included, makes at() throw.
    return FromBytes(panels_.at(static_cast<std::size_t>(panel))->text().toUtf8());
}
void QtStatusPanels::SetPanelText(int panel, const std::string& bytes) {
    QLabel* label = panels_.at(static_cast<std::size_t>(panel));
    const QString shown = Shown(bytes);
    // An unchanged text ends here, so the callback runs only for a real change, and by then the
    // label holds the new text.
    if (label->text() == shown)
        return;
    label->setText(shown);
    if (changed_)
        changed_();
}

}  // namespace vantrel
