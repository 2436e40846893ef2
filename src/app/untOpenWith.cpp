/*
 * Builds a small fixed-size tool window in which the user keeps a table of file extensions and
 * their default applications. The tree widget is the only store: rows are appended to it, edited
 * in it and read back from it, so there is no separate list to keep in step. A new row starts in
 * the two fields below, where each key released in the extension field looks up a suggested
 * application, and adding checks the pair against the current rows before it is appended. An event
 * filter on the list and the extension field drives both that lookup and the selection's colours.
 */
#include "app/untOpenWith.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include "app/cells.h"
#include "app/fit_font.h"
#include "app/pictures.h"
#include "core/defaults_table.h"
#include "core/error.h"

namespace vantrel {

namespace {

constexpr const char* kErrorCaption = "Error";
constexpr const char* kAppTitle = "Vantrel";

// Only the extension can be edited in place, and an extension holding '|' is not taken: the
// row keeps its old text.
class DefaultsDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Item flags cover a whole row, so AppendDefaultsRow cannot make just one column editable.
        // Returning no editor here is what keeps the application column read-only.
        if (index.column() != 0)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Runs when an edit is committed. Returning before the base call leaves the model
        // untouched, which is how the old text survives. The text is tested as file-name bytes
        // rather than as a QString.
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line != nullptr && HoldsBar(FromBytes(QFile::encodeName(line->text())))) {
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

TfrmOpenWith::TfrmOpenWith(OpenWithServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)) {
    // The default report is queued, so the box opens from the event loop after the key handler has
    // returned, not in the middle of the event filter. The message is captured by value because
    // the caller's string is gone by then, and with this window as context object the call is
    // dropped if the window is destroyed first.
    reportError_ = [this](const std::string& message) {
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                services_.boxes.Show(this, GeneralReportText(message), kAppTitle,
                                     MessageIcon::Error, MessageButtons::Ok);
            },
            Qt::QueuedConnection);
    };
    BuildWindow();
}

void TfrmOpenWith::BuildWindow() {
    setObjectName("frmOpenWith");
    setWindowTitle("Open with defaults");
    setFixedSize(393, 265);

    LstOpenWith = new QTreeWidget(this);
    LstOpenWith->setObjectName("LstOpenWith");
    LstOpenWith->setGeometry(8, 8, 377, 150);
    LstOpenWith->setRootIsDecorated(false);
    LstOpenWith->setItemsExpandable(false);
    LstOpenWith->setUniformRowHeights(true);
    LstOpenWith->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstOpenWith->setSelectionMode(QAbstractItemView::SingleSelection);
    LstOpenWith->setEditTriggers(QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed);
    // A view does not take ownership of its delegate, so the list is also made its parent and
    // deletes it.
    LstOpenWith->setItemDelegate(new DefaultsDelegate(LstOpenWith));
    LstOpenWith->setHeaderLabels({"Ext", "Default Application"});
    LstOpenWith->header()->setStretchLastSection(false);
    LstOpenWith->header()->setSectionsMovable(false);
    LstOpenWith->setColumnWidth(0, 50);
    LstOpenWith->setColumnWidth(1, 320);
    LstOpenWith->installEventFilter(this);
    // The list must exist before this call. The selection starts unmarked, and the FocusIn event
    // turns the marking on.
    ShowSelection(false);

    Label1 = new QLabel("File Extension:", this);
    Label1->setObjectName("Label1");
    Label1->move(8, 168);
    SetCaptionRoom(Label1, 70);  // up to the extension field
    EdtExt = new QLineEdit(this);
    EdtExt->setObjectName("EdtExt");
    EdtExt->setGeometry(80, 160, 41, 21);
    EdtExt->installEventFilter(this);
    Label2 = new QLabel("Default:", this);
    Label2->setObjectName("Label2");
    Label2->move(128, 168);
    SetCaptionRoom(Label2, 38);  // up to the application field
    EdtDef = new QLineEdit(this);
    EdtDef->setObjectName("EdtDef");
    EdtDef->setGeometry(168, 160, 196, 21);
    SpdOpen = new QToolButton(this);
    SpdOpen->setObjectName("SpdOpen");
    SpdOpen->setGeometry(363, 160, 21, 21);
    SpdOpen->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, which is also why this button is missing
    // from the tab order below.
    SpdOpen->setFocusPolicy(Qt::NoFocus);
    SpdOpen->setIcon(FolderArrowIcon());
    connect(SpdOpen, &QToolButton::clicked, this, &TfrmOpenWith::SpdOpenClick);

    auto makeButton = [this](const char* name, const char* text, int x, int y) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setGeometry(x, y, 75, 25);
        button->setAutoDefault(false);
        return button;
    };
    BtnAdd = makeButton("BtnAdd", "Add", 8, 192);
    BtnDel = makeButton("BtnDel", "Delete", 88, 192);
    auto* line = new QFrame(this);
    line->setObjectName("Bevel1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 224, 377, 2);
    Bevel1 = line;
    BtnOk = makeButton("BtnOk", "Ok", 312, 232);
    connect(BtnAdd, &QPushButton::clicked, this, &TfrmOpenWith::BtnAddClick);
    connect(BtnDel, &QPushButton::clicked, this, &TfrmOpenWith::BtnDelClick);
    connect(BtnOk, &QPushButton::clicked, this, &TfrmOpenWith::BtnOkClick);

    QWidget* order[] = {LstOpenWith, EdtExt, EdtDef, BtnAdd, BtnDel, BtnOk};
    // Links neighbouring pairs: six widgets give five calls, and i + 1 keeps the last index within
    // the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    LstOpenWith->setFocus();

    FitCaptionFont(this);
    CentreAtEveryShow(this);
}

// ---- The table ----------------------------------------------------------------------------

std::vector<DefaultsRow> TfrmOpenWith::DefaultsTable() const {
    // Built afresh from the cells at each call, top row first, so in-place edits of an extension
    // are included.
    std::vector<DefaultsRow> rows;
    for (int i = 0; i < LstOpenWith->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LstOpenWith->topLevelItem(i);
        rows.push_back({CellBytes(item, 0), CellBytes(item, 1)});
    }
    return rows;
}

void TfrmOpenWith::LoadDefaultsTable(const std::vector<DefaultsRow>& rows) {
    // Deletes the old items, so the new rows replace the table instead of extending it. Rows are
    // taken as given, without the check that AddFromFields makes.
    LstOpenWith->clear();
    for (const DefaultsRow& row : rows)
        AppendDefaultsRow(row);
}

void TfrmOpenWith::AppendDefaultsRow(const DefaultsRow& row) {
    // Constructing the item with the tree as parent appends it as the last top-level row and gives
    // the tree ownership.
    auto* item = new QTreeWidgetItem(LstOpenWith);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    SetCell(item, 0, row.Ext);
    SetCell(item, 1, row.App);
}

void TfrmOpenWith::ShowSelection(bool shown) {
    // The selected row is marked only while the list has the focus.
    QPalette palette = LstOpenWith->palette();
    // Taken from the application, not from the list: an earlier call may have overwritten the
    // list's own highlight colours, and they could not be restored from there.
    const QPalette normal = QApplication::palette(LstOpenWith);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // When hidden, the highlight takes the plain background and text colours. The row stays
        // selected, so BtnDelClick still finds it after the focus has moved to the Delete button.
        palette.setColor(group, QPalette::Highlight,
                         normal.color(group, shown ? QPalette::Highlight : QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText,
                         normal.color(group, shown ? QPalette::HighlightedText : QPalette::Text));
    }
    LstOpenWith->setPalette(palette);
}

// ---- The fields ---------------------------------------------------------------------------

void TfrmOpenWith::SetErrorReport(std::function<void(const std::string&)> report) {
    // Replaces the queued message box set by the constructor. EdtExtKeyUp calls it without a test,
    // so it must hold a callable.
    reportError_ = std::move(report);
}

std::string TfrmOpenWith::ExtText() const {
    return FieldBytes(EdtExt);
}

std::string TfrmOpenWith::DefText() const {
    return FieldBytes(EdtDef);
}

void TfrmOpenWith::SetExtText(const std::string& bytes) {
    SetFieldBytes(EdtExt, bytes);
}

void TfrmOpenWith::SetDefText(const std::string& bytes) {
    SetFieldBytes(EdtDef, bytes);
}

// ---- Handlers -----------------------------------------------------------------------------

void TfrmOpenWith::EdtExtKeyUp() {
    const std::string typed = ExtText();
    const std::string ext = WithLeadingDot(typed);
    // Written back only when the text differs, because setText moves the cursor to the end and
    // clears the undo history, which would disturb editing in the middle of the text.
    if (ext != typed) {
        SetExtText(ext);
        EdtExt->setCursorPosition(static_cast<int>(EdtExt->text().size()));
    }
    // The extension comes first and the application after it: every key here replaces the
    // application, also one the user chose.
    try {
        // A failed lookup is caught here because this runs inside eventFilter, and exceptions must
        // not pass through Qt's event delivery.
        SetDefText(SuggestedApplication(services_.associations, ext));
    } catch (const Error& e) {
        reportError_(e.what());  // the application field keeps its text
    }
}

void TfrmOpenWith::SpdOpenClick() {
    SetDefText(services_.browseForFile(this, "Choose Default Application", "", kProgramsFilter));
}

void TfrmOpenWith::BtnAddClick() {
    AddFromFields(this);
}

// The owner is the parent for the message boxes, so a caller can have them open over a window
// other than this one.
void TfrmOpenWith::AddFromFields(QWidget* owner) {
    const std::string ext = ExtText();
    const std::string app = DefText();
    switch (CheckDefaultsAdd(DefaultsTable(), ext, app)) {
        case DefaultsAddOutcome::Ignored:
            return;
        case DefaultsAddOutcome::BarRefused:
            services_.boxes.Show(owner, std::string(kBarRefusedMessage), kErrorCaption,
                                 MessageIcon::Error, MessageButtons::Ok);
            return;
        case DefaultsAddOutcome::Duplicate:
            // Both fields keep their texts, so that the user can correct them.
            services_.boxes.Show(owner, std::string(kDuplicateExtensionMessage), kErrorCaption,
                                 MessageIcon::Error, MessageButtons::Ok);
            return;
        case DefaultsAddOutcome::Added:
            // Both texts were copied out of the fields above, so clearing the fields cannot affect
            // the new row. Clearing also sends no key event, so no new suggestion is looked up.
            AppendDefaultsRow({ext, app});
            SetExtText({});
            SetDefText({});
            return;
    }
}

void TfrmOpenWith::BtnDelClick() {
    const QList<QTreeWidgetItem*> selected = LstOpenWith->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting an item also takes it out of the tree. Single selection mode means there is at most
    // one to delete.
    delete selected.first();
    // The list would make the next row current and select it, unseen while the list has no
    // focus, and a second Delete would take a row nobody chose.
    LstOpenWith->setCurrentItem(nullptr);
    LstOpenWith->clearSelection();
}

void TfrmOpenWith::BtnOkClick() {
    // Nothing is committed here: adds, edits and deletions are already in the list, and
    // DefaultsTable still returns them once the window is hidden.
    close();  // which only hides the window
}

bool TfrmOpenWith::eventFilter(QObject* watched, QEvent* event) {
    // The release is used rather than the press because a filter sees an event before its widget
    // does: at the press, the field would still hold the old text.
    if (watched == EdtExt && event->type() == QEvent::KeyRelease) {
        EdtExtKeyUp();
    } else if (watched == LstOpenWith && event->type() == QEvent::FocusIn) {
        ShowSelection(true);
    } else if (watched == LstOpenWith && event->type() == QEvent::FocusOut) {
        ShowSelection(false);
    }
    // The events are only observed. The base class returns false, so the list and the field go on
    // to handle them as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantrel
