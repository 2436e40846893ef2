#include "qt/form_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <vector>

#include "qt/alarm_list_model.h"
#include "qt/cells.h"
#include "qt/fit_font.h"
#include "qt/up_down.h"

namespace vantrel {

namespace {

// Runs an action for a key pressed over the watched widget, and keeps the key from it.
class KeyAction final : public QObject {
  public:
    KeyAction(QObject* parent, std::initializer_list<int> keys, std::function<void()> action)
        : QObject(parent), keys_(keys), action_(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
            std::find(keys_.begin(), keys_.end(), key->key()) == keys_.end()) {
            return false;
        }
        action_();
        return true;
    }

  private:
    std::vector<int> keys_;
    std::function<void()> action_;
};

QString Caption(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* MakeControl(QWidget* parent, const forms::ControlLayout& c) {
    using K = forms::ControlKind;
    switch (c.kind) {
        case K::Label:
        case K::Picture:
            return new QLabel(Caption(c.caption), parent);
        case K::Edit:
            return new QLineEdit(parent);
        case K::ReadOnlyEdit: {
            auto* field = new QLineEdit(parent);
            field->setReadOnly(true);
            return field;
        }
        case K::Memo: {
            auto* memo = new QPlainTextEdit(parent);
            memo->setReadOnly(true);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            memo->setPlainText(Caption(c.caption));
            return memo;
        }
        case K::Button: {
            auto* button = new QPushButton(Caption(c.caption), parent);
            // Not a dialog's default button, which would take a frame of its own; Return on the
            // button with the keyboard presses it all the same, as Space does.
            button->setAutoDefault(false);
            button->installEventFilter(new KeyAction(button, {Qt::Key_Return, Qt::Key_Enter},
                                                     [button] { button->click(); }));
            return button;
        }
        case K::FlatButton: {
            auto* button = new QToolButton(parent);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            return button;
        }
        case K::CheckBox: {
            auto* box = new QCheckBox(Caption(c.caption), parent);
            box->setChecked(c.checked);
            return box;
        }
        case K::RadioButton: {
            auto* button = new QRadioButton(Caption(c.caption), parent);
            button->setChecked(c.checked);
            return button;
        }
        case K::GroupBox:
            return new QGroupBox(Caption(c.caption), parent);
        case K::Panel: {
            auto* panel = new QFrame(parent);
            panel->setFrameShape(QFrame::StyledPanel);
            panel->setAutoFillBackground(true);  // it covers what lies beneath
            return panel;
        }
        case K::BorderlessPanel:
            return new QWidget(parent);
        case K::Spinner: {
            auto* spinner = new UpDown(parent);
            spinner->setRange(c.min, c.max);
            spinner->forcePosition(c.position);
            return spinner;
        }
        case K::NumberBox: {
            auto* box = new QSpinBox(parent);
            box->setRange(c.min, c.max);
            box->setValue(c.position);
            return box;
        }
        case K::StatusBar: {
            auto* bar = new QStatusBar(parent);
            bar->setSizeGripEnabled(false);
            for (std::size_t i = 0; i < c.columns.size(); ++i) {
                auto* panel = new QLabel(Caption(c.columns[i].caption), bar);
                panel->setObjectName(QString("StatPanel%1").arg(i));
                panel->setFixedWidth(c.columns[i].width);
                panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                bar->addWidget(panel);
            }
            return bar;
        }
        case K::ReportList: {
            auto* list = new QTreeWidget(parent);
            list->setRootIsDecorated(false);
            list->setItemsExpandable(false);
            list->setUniformRowHeights(true);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            QStringList captions;
            for (const forms::ColumnLayout& column : c.columns)
                captions << Caption(column.caption);
            list->setHeaderLabels(captions);
            list->header()->setStretchLastSection(false);
            list->header()->setSectionsMovable(false);
            for (std::size_t i = 0; i < c.columns.size(); ++i)
                list->setColumnWidth(static_cast<int>(i), c.columns[i].width);
            return list;
        }
        case K::ListBox:
            return new QListWidget(parent);
        case K::ComboBox: {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            return box;
        }
        case K::DatePicker:
            return new QDateEdit(parent);
        case K::Separator: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
    }
    return new QWidget(parent);
}

}  // namespace

namespace {
bool IsContainer(forms::ControlKind kind) {
    return kind == forms::ControlKind::GroupBox || kind == forms::ControlKind::Panel ||
           kind == forms::ControlKind::BorderlessPanel;
}
}  // namespace

void BuildFromLayout(QWidget* window, const forms::WindowLayout& layout, const ControlMaker& make) {
    window->setObjectName(Caption(layout.name));
    window->setWindowTitle(Caption(layout.caption));
    window->setFixedSize(layout.clientWidth, layout.clientHeight);

    std::map<std::string_view, QWidget*> built;
    std::map<std::string_view, std::vector<std::pair<int, const forms::ControlLayout*>>> stops;
    for (const forms::ControlLayout& c : layout.controls) {
        const auto parent = built.find(c.parent);
        QWidget* on = parent == built.end() ? window : parent->second;
        QWidget* widget = make ? make(on, c) : nullptr;
        if (widget == nullptr)
            widget = MakeControl(on, c);
        widget->setObjectName(Caption(c.name));
        if (c.kind == forms::ControlKind::Label) {
            widget->move(c.left, c.top);  // sized to its text once the font is fitted
        } else {
            widget->setGeometry(c.left, c.top, c.width, c.height);
        }
        if (c.kind == forms::ControlKind::Picture)
            widget->setFixedSize(c.width, c.height);  // also before its picture is read
        if (!c.visible)
            widget->hide();
        built[c.name] = widget;
        if (c.tabOrder != forms::kNoTabStop)
            stops[c.parent].emplace_back(c.tabOrder, &c);
    }
    for (auto& [parent, order] : stops) {
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The Tab key walks the window's stops in their order, and into a group or panel where it
    // stands among them; a panel that is no stop has its own walk.
    std::map<std::string_view, bool> walked;
    std::function<void(std::string_view, std::vector<QWidget*>&)> walk =
        [&](std::string_view parent, std::vector<QWidget*>& out) {
            walked[parent] = true;
            for (const auto& [order, c] : stops[parent]) {
                if (IsContainer(c->kind)) {
                    walk(c->name, out);
                } else {
                    out.push_back(built[c->name]);
                }
            }
        };
    std::vector<std::string_view> parents{std::string_view{}};
    for (const auto& [parent, order] : stops)
        parents.push_back(parent);
    for (std::string_view parent : parents) {
        if (walked[parent])
            continue;
        std::vector<QWidget*> chain;
        walk(parent, chain);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            QWidget::setTabOrder(chain[i], chain[i + 1]);
    }
}

// ---- Windows ------------------------------------------------------------------------------

bool QtWindow::Visible() const {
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

void QtWindow::SetEnabled(bool enabled) {
    if (window_ != nullptr)
        window_->setEnabled(enabled);
}

void QtWindow::Centre() {
    if (window_ != nullptr)
        CentreOnScreen(window_);
}

void QtWindow::BringToFront() {
    if (window_ == nullptr)
        return;
    window_->raise();
    window_->activateWindow();
}

QWidget* WidgetOf(forms::Window* window) {
    auto* qt = dynamic_cast<QtWindow*>(window);
    return qt == nullptr ? nullptr : qt->Widget();
}

// ---- Buttons and fields -------------------------------------------------------------------

bool QtCheckButton::Enabled() const {
    return button_->isEnabled();
}
void QtCheckButton::SetEnabled(bool enabled) {
    button_->setEnabled(enabled);
}
bool QtCheckButton::Checked() const {
    return button_->isChecked();
}
void QtCheckButton::SetChecked(bool checked) {
    const QSignalBlocker quiet(button_);
    button_->setChecked(checked);
}

bool QtTextField::Enabled() const {
    return field_->isEnabled();
}
void QtTextField::SetEnabled(bool enabled) {
    field_->setEnabled(enabled);
}
std::string QtTextField::Text() const {
    return FieldBytes(field_);
}
void QtTextField::SetText(const std::string& bytes) {
    SetFieldBytes(field_, bytes);
}
void QtTextField::MoveCaretToEnd() {
    field_->setCursorPosition(static_cast<int>(field_->text().size()));
}

// ---- Labels -------------------------------------------------------------------------------

QtLabel::QtLabel(QLabel* label) : label_(label), plain_(label->palette()) {}

bool QtLabel::Enabled() const {
    return label_->isEnabled();
}
void QtLabel::SetEnabled(bool enabled) {
    label_->setEnabled(enabled);
}
std::string QtLabel::Text() const {
    return FromBytes(QFile::encodeName(label_->text()));
}
void QtLabel::SetText(const std::string& bytes) {
    label_->setText(Shown(bytes));
}

void QtLabel::SetLook(forms::LabelLook look) {
    look_ = look;
    const bool link = look == forms::LabelLook::Link;
    QFont font = label_->font();
    font.setUnderline(link);
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    label_->setFont(font);
    if (link) {
        QPalette palette = plain_;
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label_->setPalette(palette);
        label_->setCursor(Qt::PointingHandCursor);
    } else {
        label_->setPalette(plain_);
        label_->unsetCursor();
    }
}

// ---- Report lists -------------------------------------------------------------------------

bool QtReportList::Enabled() const {
    return list_->isEnabled();
}
void QtReportList::SetEnabled(bool enabled) {
    list_->setEnabled(enabled);
}
int QtReportList::RowCount() const {
    return list_->topLevelItemCount();
}
std::string QtReportList::Cell(int row, int column) const {
    return CellBytes(list_->topLevelItem(row), column);
}
void QtReportList::AppendRow(const std::vector<std::string>& cells) {
    auto* item = new QTreeWidgetItem(list_);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable_)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    for (std::size_t i = 0; i < cells.size(); ++i)
        SetCell(item, static_cast<int>(i), cells[i]);
}
void QtReportList::RemoveRow(int row) {
    delete list_->topLevelItem(row);
}
void QtReportList::Clear() {
    list_->clear();
}
int QtReportList::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}
void QtReportList::ClearSelection() {
    list_->setCurrentItem(nullptr);
    list_->clearSelection();
}

// ---- The alarm list ----------------------------------------------------------------------

void QtAlarmList::SetModel(AlarmListModel* model) {
    model_ = model;
    view_->setModel(model);
}
bool QtAlarmList::Enabled() const {
    return view_->isEnabled();
}
void QtAlarmList::SetEnabled(bool enabled) {
    view_->setEnabled(enabled);
}
int QtAlarmList::SelectedRow() const {
    const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}
void QtAlarmList::SelectRow(int row) {
    view_->setCurrentIndex(model_->index(row, 0));
}
void QtAlarmList::ClearSelection() {
    view_->selectionModel()->clear();
}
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
    if (view_->currentIndex().row() == static_cast<int>(index))
        ClearSelection();
    model_->RowAboutToBeRemoved(index);
}
void QtAlarmList::RowRemoved() {
    model_->RowRemoved();
}
void QtAlarmList::RowChanged(std::size_t index) {
    model_->RowChanged(index);
}

// ---- List boxes, combo boxes, date pickers, spinners, panels ------------------------------

bool QtListBox::Enabled() const {
    return list_->isEnabled();
}
void QtListBox::SetEnabled(bool enabled) {
    list_->setEnabled(enabled);
}
int QtListBox::Count() const {
    return list_->count();
}
std::string QtListBox::Item(int index) const {
    return FromBytes(list_->item(index)->data(kBytesRole).toByteArray());
}
void QtListBox::Insert(int index, const std::string& bytes) {
    auto* item = new QListWidgetItem(Shown(bytes));
    item->setData(kBytesRole, ToBytes(bytes));
    list_->insertItem(index, item);
}
void QtListBox::Remove(int index) {
    delete list_->item(index);
}
void QtListBox::Clear() {
    list_->clear();
}
int QtListBox::SelectedIndex() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}
void QtListBox::ClearSelection() {
    list_->selectionModel()->clear();
}

bool QtComboBox::Enabled() const {
    return box_->isEnabled();
}
void QtComboBox::SetEnabled(bool enabled) {
    box_->setEnabled(enabled);
}
std::string QtComboBox::Text() const {
    return FieldBytes(box_->lineEdit());
}
void QtComboBox::SetText(const std::string& bytes) {
    SetFieldBytes(box_->lineEdit(), bytes);
}
void QtComboBox::MoveCaretToEnd() {
    box_->lineEdit()->setCursorPosition(static_cast<int>(box_->lineEdit()->text().size()));
}
std::vector<std::string> QtComboBox::Items() const {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(box_->count()));
    for (int i = 0; i < box_->count(); ++i)
        items.push_back(FromBytes(box_->itemData(i, kBytesRole).toByteArray()));
    return items;
}
void QtComboBox::SetItems(const std::vector<std::string>& items) {
    const QSignalBlocker quiet(box_);
    box_->clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        box_->addItem(Shown(items[i]));
        box_->setItemData(static_cast<int>(i), ToBytes(items[i]), kBytesRole);
    }
}

bool QtDatePicker::Enabled() const {
    return picker_->isEnabled();
}
void QtDatePicker::SetEnabled(bool enabled) {
    picker_->setEnabled(enabled);
}
std::chrono::year_month_day QtDatePicker::Date() const {
    const QDate date = picker_->date();
    return {std::chrono::year{date.year()}, std::chrono::month{static_cast<unsigned>(date.month())},
            std::chrono::day{static_cast<unsigned>(date.day())}};
}
void QtDatePicker::SetDate(std::chrono::year_month_day date) {
    const QSignalBlocker quiet(picker_);
    picker_->setDate(QDate(static_cast<int>(date.year()),
                           static_cast<int>(static_cast<unsigned>(date.month())),
                           static_cast<int>(static_cast<unsigned>(date.day()))));
}

bool QtSpinner::Enabled() const {
    return spinner_->isEnabled();
}
void QtSpinner::SetEnabled(bool enabled) {
    spinner_->setEnabled(enabled);
}
int QtSpinner::Position() const {
    return spinner_->position();
}
void QtSpinner::SetPosition(int position) {
    spinner_->forcePosition(position);
}
int QtSpinner::Min() const {
    return spinner_->minimum();
}
int QtSpinner::Max() const {
    return spinner_->maximum();
}

bool QtNumberBox::Enabled() const {
    return box_->isEnabled();
}
void QtNumberBox::SetEnabled(bool enabled) {
    box_->setEnabled(enabled);
}
int QtNumberBox::Position() const {
    return box_->value();
}
void QtNumberBox::SetPosition(int position) {
    const QSignalBlocker quiet(box_);
    box_->setValue(position);
}
int QtNumberBox::Min() const {
    return box_->minimum();
}
int QtNumberBox::Max() const {
    return box_->maximum();
}

bool QtPanel::Visible() const {
    return panel_->isVisible();
}
void QtPanel::Show() {
    panel_->show();
    panel_->raise();
}
void QtPanel::Hide() {
    panel_->hide();
}

std::string QtStatusPanels::PanelText(int panel) const {
    return FromBytes(panels_.at(static_cast<std::size_t>(panel))->text().toUtf8());
}
void QtStatusPanels::SetPanelText(int panel, const std::string& bytes) {
    QLabel* label = panels_.at(static_cast<std::size_t>(panel));
    const QString shown = Shown(bytes);
    if (label->text() == shown)
        return;
    label->setText(shown);
    if (changed_)
        changed_();
}

void CloseOnEscape(QWidget* window) {
    // The window sees the key only when the focused control has let it pass on.
    window->installEventFilter(
        new KeyAction(window, {Qt::Key_Escape}, [window] { window->close(); }));
}

}  // namespace vantrel
