/*
 * Turns a layout table into the widgets of a window, wraps those widgets in adapters for the forms
 * layer and ties their events to actions. BuildFromLayout has to run first, because it gives each
 * widget the object name by which MakeAdapters finds it again. ConnectEvent then works on one
 * widget, and for a spinner's Changing event on its adapter too. Event filters carry the actions
 * for which a signal is not used, and each filter is a child of the widget it watches.
 */
#include "qt/form_builder.h"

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
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <vector>

#include "qt/cells.h"
#include "qt/up_down.h"

namespace vantrel {

namespace {

// Runs an action for a key pressed over the watched widget, and keeps the key from it.
class KeyAction final : public QObject {
  public:
    // The parent owns the filter. Here the parent is also the watched widget, so an action may
    // hold a bare pointer to it: the filter is gone once the widget is.
    KeyAction(QObject* parent, std::initializer_list<int> keys, std::function<void()> action)
        : QObject(parent), keys_(keys), action_(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift and the keypad flag are left out of the mask on purpose: Key_Enter from the number
        // pad carries the keypad flag and must still match, and Shift+Return acts like Return.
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

// Makes the standard widget of a kind with only the settings that belong to the kind. Name, place
// and visibility are left to BuildFromLayout, which sets them alike for widgets from a
// ControlMaker. The parent owns the result.
QWidget* MakeControl(QWidget* parent, const forms::ControlLayout& c) {
    using K = forms::ControlKind;
    switch (c.kind) {
        case K::Label:
        case K::Picture:
            return new QLabel(TableText(c.caption), parent);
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
            memo->setPlainText(TableText(c.caption));
            return memo;
        }
        case K::Button: {
            auto* button = new QPushButton(TableText(c.caption), parent);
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
            // A click leaves the keyboard focus in the field where the user was, and Tab passes
            // the button by.
            button->setFocusPolicy(Qt::NoFocus);
            return button;
        }
        case K::CheckBox: {
            auto* box = new QCheckBox(TableText(c.caption), parent);
            box->setChecked(c.checked);
            return box;
        }
        case K::RadioButton: {
            auto* button = new QRadioButton(TableText(c.caption), parent);
            button->setChecked(c.checked);
            return button;
        }
        case K::GroupBox:
            return new QGroupBox(TableText(c.caption), parent);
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
            auto* box = new NumberField(parent);
            // The range has to come before the value. A spin box clips a value to its range, which
            // is 0 to 99 until it is set, so a position of 500 set first would end as 99.
            box->setRange(c.min, c.max);
            box->setValue(c.position);
            return box;
        }
        case K::StatusBar: {
            auto* bar = new QStatusBar(parent);
            bar->setSizeGripEnabled(false);
            for (std::size_t i = 0; i < c.columns.size(); ++i) {
                auto* panel = new QLabel(TableText(c.columns[i].caption), bar);
                // Panels are numbered from 0, so the third one is found as "StatPanel2".
                panel->setObjectName(QString("StatPanel%1").arg(i));
                // Without a fixed width a panel would grow and shrink with its text and push its
                // neighbours along.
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
            // Lets the view measure one row and take its height for the rest, which keeps long
            // lists quick.
            list->setUniformRowHeights(true);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            QStringList captions;
            for (const forms::ColumnLayout& column : c.columns)
                captions << TableText(column.caption);
            list->setHeaderLabels(captions);
            // A stretched last column would ignore the width that the table gives it.
            list->header()->setStretchLastSection(false);
            list->header()->setSectionsMovable(false);
            // Widths come after the labels, because the labels create the columns: a new tree has
            // just one, and a width for a column that is not there yet would be lost.
            for (std::size_t i = 0; i < c.columns.size(); ++i)
                list->setColumnWidth(static_cast<int>(i), c.columns[i].width);
            return list;
        }
        case K::ListBox:
            return new QListWidget(parent);
        case K::ComboBox: {
            auto* box = new QComboBox(parent);
            // An editable box has a line edit inside, which ConnectEvent needs for EditChange;
            // otherwise lineEdit() gives null.
            box->setEditable(true);
            // Return in the field would otherwise add the typed text to the list.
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
    // Reached by a kind that no case names; the caller gets an empty widget and never null.
    return new QWidget(parent);
}

// The kinds that the Tab walk goes into; they take no place in the chain themselves.
bool IsContainer(forms::ControlKind kind) {
    return kind == forms::ControlKind::GroupBox || kind == forms::ControlKind::Panel ||
           kind == forms::ControlKind::BorderlessPanel;
}

}  // namespace

// The layout must list a parent before the controls on it, and a later sibling lies above an
// earlier one. The maker may be empty.
void BuildFromLayout(QWidget* window, const forms::WindowLayout& layout, const ControlMaker& make) {
    window->setObjectName(TableText(layout.name));
    window->setWindowTitle(TableText(layout.caption));
    window->setFixedSize(layout.clientWidth, layout.clientHeight);

    // The keys here and the pointers in the stops refer into the layout without copying it, so
    // they are good only while it lives; none of them outlasts this call.
    std::map<std::string_view, QWidget*> built;
    std::map<std::string_view, std::vector<std::pair<int, const forms::ControlLayout*>>> stops;
    for (const forms::ControlLayout& c : layout.controls) {
        const auto parent = built.find(c.parent);
        // An empty parent name means the window. A name not built yet is not found either, and its
        // control lands on the window too.
        QWidget* on = parent == built.end() ? window : parent->second;
        // The maker is asked first and answers null for a control that it leaves to the standard
        // widget.
        QWidget* widget = make ? make(on, c) : nullptr;
        if (widget == nullptr)
            widget = MakeControl(on, c);
        // MakeAdapters looks the widget up by this name, so it has to be unique within the window.
        widget->setObjectName(TableText(c.name));
        if (c.kind == forms::ControlKind::Label) {
            widget->move(c.left, c.top);  // sized to its text once the font is fitted
        } else {
            widget->setGeometry(c.left, c.top, c.width, c.height);
        }
        if (c.kind == forms::ControlKind::Picture)
            widget->setFixedSize(c.width, c.height);  // also before its picture is read
        // An explicit hide is remembered, so the control stays hidden when the window is shown.
        if (!c.visible)
            widget->hide();
        built[c.name] = widget;
        if (c.tabOrder != forms::kNoTabStop)
            stops[c.parent].emplace_back(c.tabOrder, &c);
    }
    for (auto& [parent, order] : stops) {
        // Only the numbers are compared: two stops of one parent with the same number may come in
        // either order.
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // The Tab key walks the window's stops in their order, and into a group or panel where it
    // stands among them; a panel that is no stop has its own walk.
    std::map<std::string_view, bool> walked;
    // Goes depth first. With the stops A, G, B on the window and X, Y in the group G, the chain
    // becomes A, X, Y, B.
    std::function<void(std::string_view, std::vector<QWidget*>&)> walk =
        [&](std::string_view parent, std::vector<QWidget*>& out) {
            walked[parent] = true;
            // For a group without stops this lookup adds an empty entry, which is harmless in
            // mid-loop: a map's other entries stay where they are when one is added.
            for (const auto& [order, c] : stops[parent]) {
                if (IsContainer(c->kind)) {
                    walk(c->name, out);
                } else {
                    out.push_back(built[c->name]);
                }
            }
        };
    // The window, whose name as a parent is empty, goes first. That marks the groups and panels it
    // reaches as walked, so the loop below does not chain them again apart from their
    // surroundings.
    std::vector<std::string_view> parents{std::string_view{}};
    // The names are gathered beforehand because the walk itself can add entries to the stops.
    for (const auto& [parent, order] : stops)
        parents.push_back(parent);
    for (std::string_view parent : parents) {
        if (walked[parent])
            continue;
        std::vector<QWidget*> chain;
        walk(parent, chain);
        // Links neighbours from front to back, as setTabOrder expects: A, X, Y, B takes three
        // calls. Writing i + 1 < size keeps an empty chain out, where size - 1 would wrap round to
        // a huge number.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            QWidget::setTabOrder(chain[i], chain[i + 1]);
    }
}

namespace {

// Each cast names the class that MakeControl creates for the kind. A ControlMaker that supplies
// its own widget must return that class or one derived from it, since the cast gives null for
// anything else.
std::unique_ptr<forms::Control> MakeAdapter(QWidget* widget, forms::ControlKind kind) {
    using K = forms::ControlKind;
    switch (kind) {
        case K::Edit:
        case K::ReadOnlyEdit:
            return std::make_unique<QtTextField>(qobject_cast<QLineEdit*>(widget));
        case K::CheckBox:
        case K::RadioButton:
            return std::make_unique<QtCheckButton>(qobject_cast<QAbstractButton*>(widget));
        case K::ListBox:
            return std::make_unique<QtListBox>(qobject_cast<QListWidget*>(widget));
        case K::ComboBox:
            return std::make_unique<QtComboBox>(qobject_cast<QComboBox*>(widget));
        case K::DatePicker:
            return std::make_unique<QtDatePicker>(qobject_cast<QDateEdit*>(widget));
        case K::Spinner:
            return std::make_unique<QtSpinner>(qobject_cast<UpDown*>(widget));
        case K::NumberBox:
            return std::make_unique<QtNumberBox>(qobject_cast<QSpinBox*>(widget));
        case K::Panel:
            return std::make_unique<QtPanel>(widget);
        // Labels, buttons, group boxes and report lists are among the kinds that have no adapter.
        default:
            return nullptr;
    }
}

}  // namespace

// Call this after BuildFromLayout. The search by name goes through all levels, so controls inside
// groups and panels are found as well.
forms::Adapters MakeAdapters(QWidget* window, const forms::WindowLayout& layout) {
    return forms::AdaptTable(layout, [window](const forms::ControlLayout& c) {
        return MakeAdapter(window->findChild<QWidget*>(TableText(c.name)), c.kind);
    });
}

namespace {

// Runs an action for an event of the watched widget, which takes the event as well.
class EventAction final : public QObject {
  public:
    EventAction(QObject* parent, QEvent::Type type, std::function<void()> action)
        : QObject(parent), type_(type), action_(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The action runs before the widget has handled the event, so it sees the widget's state
        // from before. The base class then returns false, which lets the event through.
        if (event->type() == type_)
            action_();
        return QObject::eventFilter(watched, event);
    }

  private:
    QEvent::Type type_;
    std::function<void()> action_;
};

}  // namespace

// Uses the one member of the route that fits the event and moves it out, which is why the route is
// taken by value. The control must not be null; the adapter matters for Changing alone.
void ConnectEvent(QWidget* control, forms::ControlEvent event, forms::Control* adapter,
                  EventRoute route) {
    using E = forms::ControlEvent;
    Q_ASSERT(control != nullptr);
    switch (event) {
        case E::Click:
            // A check box's change by the user; its change from code raises none (the adapter
            // blocks it).
            if (auto* box = qobject_cast<QCheckBox*>(control)) {
                QObject::connect(box, &QCheckBox::toggled, box, std::move(route.run));
            } else {
                // Push, flat and radio buttons report clicked, which setChecked does not raise but
                // click() does. So the Return filter that MakeControl installs ends up in the same
                // action as the mouse.
                auto* button = qobject_cast<QAbstractButton*>(control);
                QObject::connect(button, &QAbstractButton::clicked, button, std::move(route.run));
            }
            break;
        case E::MouseUp:
            control->installEventFilter(
                new EventAction(control, QEvent::MouseButtonRelease, std::move(route.run)));
            break;
        case E::DoubleClick:
            control->installEventFilter(
                new EventAction(control, QEvent::MouseButtonDblClick, std::move(route.run)));
            break;
        case E::EditChange: {
            auto* box = qobject_cast<QComboBox*>(control);
            QLineEdit* field = box != nullptr ? box->lineEdit() : qobject_cast<QLineEdit*>(control);
            // textEdited is raised by the user's edits and not by setText, so filling the field
            // from code does not run the action. The lambda drops the text, which the action does
            // not take.
            QObject::connect(field, &QLineEdit::textEdited, field,
                             [run = std::move(route.run)] { run(); });
            break;
        }
        case E::Select: {
            auto* box = qobject_cast<QComboBox*>(control);
            // activated reports the index the user picked, even if that entry was already current;
            // a change from code raises nothing.
            QObject::connect(box, &QComboBox::activated, box, std::move(route.choose));
            break;
        }
        case E::Changing: {
            // The action is handed the adapter instead of the Qt widget. The callback keeps this
            // pointer, so the adapter has to live for as long as the control can still call it.
            auto* spinner = dynamic_cast<forms::Spinner*>(adapter);
            Q_ASSERT(spinner != nullptr);
            qobject_cast<UpDown*>(control)->setOnChangingEx(
                [spinner, step = std::move(route.step)](UpDown*, int value,
                                                        StepDirection direction) {
                    return step(*spinner, value, direction);
                });
            break;
        }
        case E::Change:
            // Casting to a reference makes a control of the wrong class throw std::bad_cast here,
            // where a pointer cast would give null.
            dynamic_cast<NumberField&>(*control).setOnChange(std::move(route.run));
            break;
        case E::Exit:
            // Qt sends FocusOut also when the whole window loses activation, so the action runs
            // then too and not just when the user moves to another control.
            control->installEventFilter(
                new EventAction(control, QEvent::FocusOut, std::move(route.run)));
            break;
    }
}

// close() first sends the window a close event, so the window can still refuse.
void CloseOnEscape(QWidget* window) {
    // The window sees the key only when the focused control has let it pass on.
    window->installEventFilter(
        new KeyAction(window, {Qt::Key_Escape}, [window] { window->close(); }));
}

}  // namespace vantrel
