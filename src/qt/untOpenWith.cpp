#include "qt/untOpenWith.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include "qt/cells.h"
#include "qt/fit_font.h"
#include "qt/form_controls.h"
#include "qt/pictures.h"
#include "core/defaults_table.h"
#include "core/error.h"
#include "forms/layout.h"
#include "forms/untOpenWith.h"

namespace vantrel {

namespace {

constexpr const char* kAppTitle = "Vantrel";

// Only the extension can be edited in place, and an extension holding '|' is not taken: the
// row keeps its old text.
class DefaultsDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != 0)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line != nullptr && HoldsBar(FromBytes(QFile::encodeName(line->text())))) {
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}  // namespace

// The open-file dialog as the services hand it in, for the forms' window.
class TfrmOpenWith::Files final : public forms::FileDialogService {
  public:
    explicit Files(OpenWithServices& services) : services_(services) {}
    std::string BrowseForFile(forms::Window* owner, const std::string& title,
                              const std::string& folder,
                              const std::vector<FileFilter>& filter) override {
        return services_.browseForFile(WidgetOf(owner), title, folder, filter);
    }

  private:
    OpenWithServices& services_;
};

TfrmOpenWith::TfrmOpenWith(OpenWithServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      boxes_(std::make_unique<QtBoxes>(services_.boxes)),
      files_(std::make_unique<Files>(services_)) {
    BuildWindow();
    window_ = std::make_unique<QtWindow>(this);
    list_ = std::make_unique<QtReportList>(LstOpenWith, /*editable=*/true);
    ext_ = std::make_unique<QtTextField>(EdtExt);
    def_ = std::make_unique<QtTextField>(EdtDef);
    // Until the main window hands in the application's report, a box of this window's, shown
    // after the running handler.
    auto report = [this](const std::string& message) {
        QMetaObject::invokeMethod(
            this,
            [this, message] {
                services_.boxes.Show(this, GeneralReportText(message), kAppTitle,
                                     MessageIcon::Error, MessageButtons::Ok);
            },
            Qt::QueuedConnection);
    };
    form_ = std::make_unique<forms::TfrmOpenWith>(
        forms::OpenWithControls{*window_, *list_, *ext_, *def_},
        forms::OpenWithServices{services_.associations, *boxes_, *files_, report});
}

TfrmOpenWith::~TfrmOpenWith() = default;

void TfrmOpenWith::BuildWindow() {
    BuildFromLayout(this, forms::OpenWithLayout());
    LstOpenWith = findChild<QTreeWidget*>("LstOpenWith");
    Label1 = findChild<QLabel*>("Label1");
    EdtExt = findChild<QLineEdit*>("EdtExt");
    Label2 = findChild<QLabel*>("Label2");
    EdtDef = findChild<QLineEdit*>("EdtDef");
    SpdOpen = findChild<QToolButton*>("SpdOpen");
    BtnAdd = findChild<QPushButton*>("BtnAdd");
    BtnDel = findChild<QPushButton*>("BtnDel");
    Bevel1 = findChild<QWidget*>("Bevel1");
    BtnOk = findChild<QPushButton*>("BtnOk");

    LstOpenWith->setEditTriggers(QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed);
    LstOpenWith->setItemDelegate(new DefaultsDelegate(LstOpenWith));
    LstOpenWith->installEventFilter(this);
    ShowSelection(false);
    SetCaptionRoom(Label1, 70);  // up to the extension field
    SetCaptionRoom(Label2, 38);  // up to the application field
    EdtExt->installEventFilter(this);
    SpdOpen->setIcon(FolderArrowIcon());

    connect(SpdOpen, &QToolButton::clicked, this, &TfrmOpenWith::SpdOpenClick);
    connect(BtnAdd, &QPushButton::clicked, this, &TfrmOpenWith::BtnAddClick);
    connect(BtnDel, &QPushButton::clicked, this, &TfrmOpenWith::BtnDelClick);
    connect(BtnOk, &QPushButton::clicked, this, &TfrmOpenWith::BtnOkClick);
    LstOpenWith->setFocus();

    FitCaptionFont(this);
    CentreAtEveryShow(this);
}

// ---- The table ----------------------------------------------------------------------------

std::vector<DefaultsRow> TfrmOpenWith::DefaultsTable() const {
    return form_->DefaultsTable();
}

void TfrmOpenWith::LoadDefaultsTable(const std::vector<DefaultsRow>& rows) {
    form_->LoadDefaultsTable(rows);
}

void TfrmOpenWith::AppendDefaultsRow(const DefaultsRow& row) {
    form_->AppendDefaultsRow(row);
}

void TfrmOpenWith::ShowSelection(bool shown) {
    // The selected row is marked only while the list has the focus.
    QPalette palette = LstOpenWith->palette();
    const QPalette normal = QApplication::palette(LstOpenWith);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         normal.color(group, shown ? QPalette::Highlight : QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText,
                         normal.color(group, shown ? QPalette::HighlightedText : QPalette::Text));
    }
    LstOpenWith->setPalette(palette);
}

// ---- The fields ---------------------------------------------------------------------------

void TfrmOpenWith::SetErrorReport(std::function<void(const std::string&)> report) {
    form_->SetErrorReport(std::move(report));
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

// ---- Handlers: the forms' window holds the rules ------------------------------------------

void TfrmOpenWith::EdtExtKeyUp() {
    form_->EdtExtKeyUp();
}

void TfrmOpenWith::SpdOpenClick() {
    form_->SpdOpenClick();
}

void TfrmOpenWith::BtnAddClick() {
    form_->BtnAddClick();
}

void TfrmOpenWith::AddFromFields(QWidget* owner) {
    QtWindow ownerWindow(owner);
    form_->AddFromFields(&ownerWindow);
}

void TfrmOpenWith::BtnDelClick() {
    form_->BtnDelClick();
}

void TfrmOpenWith::BtnOkClick() {
    form_->BtnOkClick();
}

bool TfrmOpenWith::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtExt && event->type() == QEvent::KeyRelease) {
        EdtExtKeyUp();
    } else if (watched == LstOpenWith && event->type() == QEvent::FocusIn) {
        ShowSelection(true);
    } else if (watched == LstOpenWith && event->type() == QEvent::FocusOut) {
        ShowSelection(false);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantrel
