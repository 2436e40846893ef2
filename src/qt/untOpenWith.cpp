#include "qt/untOpenWith.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <set>

#include "forms/error_report.h"
#include "forms/layout.h"
#include "forms/untOpenWith.h"
#include "forms/watched_dialogs.h"
#include "qt/cells.h"
#include "qt/fit_font.h"
#include "qt/form_builder.h"
#include "qt/pictures.h"

namespace vantrel {

namespace {

// Only the extension can be edited in place; the window's handler takes the text or refuses it,
// and then the row keeps its old text.
class DefaultsDelegate final : public QStyledItemDelegate {
  public:
    DefaultsDelegate(QObject* parent, std::function<bool(int row, const std::string& text)> edited)
        : QStyledItemDelegate(parent), edited_(std::move(edited)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != 0)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            edited_(index.row(), FromBytes(QFile::encodeName(line->text())));
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

  private:
    std::function<bool(int row, const std::string& text)> edited_;
};

}  // namespace

// The keys still held down when a dialog or box of this window closes. The key that closes it
// (Escape, Return) goes down in the dialog, but its release comes to the control that has the
// keyboard afterwards, often the extension field, whose every key release would write the
// suggestion again over what the dialog gave: that release belongs to the dialog.
class TfrmOpenWith::DialogKeys final : public QObject {
  public:
    // Runs a dialog, watching the keys of the whole program while it is open.
    template <class Run>
    auto During(Run run) {
        struct Watch {
            DialogKeys& keys;
            explicit Watch(DialogKeys& k) : keys(k) {
                if (keys.open_++ == 0)
                    qApp->installEventFilter(&keys);
            }
            ~Watch() {
                if (--keys.open_ == 0)
                    qApp->removeEventFilter(&keys);
            }
        } watch(*this);
        return run();
    }

    // A key goes down in the field: its release is the field's again.
    void Pressed(const QKeyEvent* event) { held_.erase(Id(event)); }

    // Whether this release belongs to a key held down from a closed dialog (then forgotten).
    bool ReleasedFromDialog(const QKeyEvent* event) { return held_.erase(Id(event)) > 0; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A key event may pass through here more than once on its way up to a parent.
        if (event->type() == QEvent::KeyPress)
            held_.insert(Id(static_cast<QKeyEvent*>(event)));
        else if (event->type() == QEvent::KeyRelease)
            held_.erase(Id(static_cast<QKeyEvent*>(event)));
        return false;
    }

  private:
    // The physical key where the platform says it (a release may carry another symbol than its
    // press once a modifier was let go), else the key's symbol.
    static quint64 Id(const QKeyEvent* event) {
        return event->nativeScanCode() != 0 ? (quint64(1) << 32) | event->nativeScanCode()
                                            : quint64(unsigned(event->key()));
    }

    std::set<quint64> held_;
    int open_ = 0;  // dialogs open, one over another
};

TfrmOpenWith::TfrmOpenWith(OpenWithServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      dialogKeys_(std::make_unique<DialogKeys>()),
      dialogs_(std::make_unique<forms::WatchedDialogs>(
          services_.boxes, services_.files,
          [keys = dialogKeys_.get()](const std::function<void()>& dialog) {
              keys->During(dialog);
          })) {
    BuildWindow();
    window_ = std::make_unique<QtWindow>(this);
    list_ = std::make_unique<QtReportList>(LstOpenWith_, /*editable=*/true);
    adapters_ = MakeAdapters(this, forms::OpenWithLayout());
    // The error report is the main window's, which hands it in when it is made.
    form_ = std::make_unique<forms::TfrmOpenWith>(
        forms::OpenWithControls{*window_, *list_, adapters_.Get<forms::TextField>("EdtExt"),
                                adapters_.Get<forms::TextField>("EdtDef")},
        forms::OpenWithServices{services_.associations, *dialogs_, *dialogs_, {}});
    ConnectEvents(this, *form_, forms::OpenWithEvents(), adapters_);
}

TfrmOpenWith::~TfrmOpenWith() = default;

void TfrmOpenWith::ReportBoxesThrough(forms::ErrorReport& report) {
    dialogs_->SetBoxes(report);
}

void TfrmOpenWith::BuildWindow() {
    BuildFromLayout(this, forms::OpenWithLayout());
    CloseOnEscape(this);
    LstOpenWith_ = findChild<QTreeWidget*>("LstOpenWith");
    EdtExt_ = findChild<QLineEdit*>("EdtExt");

    LstOpenWith_->setEditTriggers(QAbstractItemView::SelectedClicked |
                                  QAbstractItemView::EditKeyPressed);
    LstOpenWith_->setItemDelegate(new DefaultsDelegate(
        LstOpenWith_,
        [this](int row, const std::string& text) { return form_->LstOpenWithEdited(row, text); }));
    LstOpenWith_->installEventFilter(this);
    ShowSelection(false);
    // A label's caption has the room up to the field beside it.
    const forms::WindowLayout& layout = forms::OpenWithLayout();
    for (const forms::ControlLayout& c : layout.controls) {
        if (c.kind == forms::ControlKind::Label) {
            SetCaptionRoom(findChild<QLabel*>(TableText(c.name)), forms::LabelRoom(layout, c));
        }
    }
    EdtExt_->installEventFilter(this);
    findChild<QToolButton*>("SpdOpen")->setIcon(FolderArrowIcon());
    LstOpenWith_->setFocus();

    FitCaptionFont(this);
    CentreAtEveryShow(this);
}

void TfrmOpenWith::ShowSelection(bool shown) {
    // The selected row is marked only while the list has the focus.
    QPalette palette = LstOpenWith_->palette();
    const QPalette normal = QApplication::palette(LstOpenWith_);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         normal.color(group, shown ? QPalette::Highlight : QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText,
                         normal.color(group, shown ? QPalette::HighlightedText : QPalette::Text));
    }
    LstOpenWith_->setPalette(palette);
}

bool TfrmOpenWith::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtExt_ && event->type() == QEvent::KeyPress) {
        dialogKeys_->Pressed(static_cast<QKeyEvent*>(event));
    } else if (watched == EdtExt_ && event->type() == QEvent::KeyRelease) {
        if (!dialogKeys_->ReleasedFromDialog(static_cast<QKeyEvent*>(event)))
            form_->EdtExtKeyUp();
    } else if (watched == LstOpenWith_ && event->type() == QEvent::FocusIn) {
        ShowSelection(true);
    } else if (watched == LstOpenWith_ && event->type() == QEvent::FocusOut) {
        ShowSelection(false);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantrel
