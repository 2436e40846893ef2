#include "qt/untAbout.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <utility>

#include "forms/layout.h"
#include "forms/untAbout.h"
#include "qt/fit_font.h"
#include "qt/form_builder.h"
#include "qt/pictures.h"

namespace vantrel {

const char* const DeveloperPageAddress = VANTREL_DEVELOPER_PAGE;

namespace {

// The room that a line of the memo has before it wraps.
int MemoLineRoom(const QPlainTextEdit* memo) {
    return memo->width() - 2 * memo->frameWidth() -
           2 * static_cast<int>(memo->document()->documentMargin()) - memo->cursorWidth();
}

// The memo shows its lines whole, at the window's size or, where the desktop's font is wider,
// at the largest size down to 8 pixels at which they fit.
void FitMemoFont(QPlainTextEdit* memo) {
    const QStringList lines = memo->toPlainText().split('\n');
    QFont font = memo->font();
    for (int pixels = font.pixelSize(); pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
                return metrics.horizontalAdvance(line) <= MemoLineRoom(memo);
            })) {
            break;
        }
    }
    memo->setFont(font);
}

}  // namespace

class TfrmAbout::Opener final : public forms::AddressOpener {
  public:
    explicit Opener(std::function<void(const std::string&)> open) : open_(std::move(open)) {}
    void OpenAddress(const std::string& address) override { open_(address); }

  private:
    std::function<void(const std::string&)> open_;
};

TfrmAbout::TfrmAbout(std::function<void(const std::string&)> openAddress, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      opener_(std::make_unique<Opener>(
          openAddress ? std::move(openAddress) : [](const std::string& address) {
              QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(address)));
          })) {
    BuildFromLayout(this, forms::AboutLayout());
    CloseOnEscape(this);
    // Moves over the bare surface arrive without a button held.
    setMouseTracking(true);

    Label1 = findChild<QLabel*>("Label1");
    Label2 = findChild<QLabel*>("Label2");
    LblDev = findChild<QLabel*>("LblDev");
    MemAbout = findChild<QPlainTextEdit*>("MemAbout");
    Image1 = findChild<QLabel*>("Image1");
    Bevel1 = findChild<QWidget*>("Bevel1");
    Button1 = findChild<QPushButton*>("Button1");
    LblDev->setMouseTracking(true);
    LblDev->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TfrmAbout::Button1Click);
    MemAbout->setFocus();

    window_ = std::make_unique<QtWindow>(this);
    label2_ = std::make_unique<QtLabel>(Label2);
    lblDev_ = std::make_unique<QtLabel>(LblDev);
    // Before the font is fitted: the labels take the size of their texts, the version's too.
    form_ = std::make_unique<forms::TfrmAbout>(*window_, *label2_, *lblDev_, *opener_,
                                               DeveloperPageAddress, VANTREL_VERSION);
    FitCaptionFont(this);
    FitMemoFont(MemAbout);
    CentreAtEveryShow(this);
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::showEvent(QShowEvent* event) {
    if (Image1->pixmap().isNull())
        Image1->setPixmap(AboutPicture());
    QWidget::showEvent(event);
}

void TfrmAbout::ShowFromMenu() {
    form_->ShowFromMenu();
}

void TfrmAbout::Button1Click() {
    form_->Button1Click();
}

void TfrmAbout::LblDevClick() {
    form_->LblDevClick();
}

void TfrmAbout::LblDevMouseMove() {
    form_->LblDevMouseMove();
}

void TfrmAbout::FormMouseMove() {
    form_->FormMouseMove();
}

void TfrmAbout::mouseMoveEvent(QMouseEvent* event) {
    // A move over a control that does not follow the pointer comes here too; only the bare
    // surface gives the developer line its plain look back.
    if (childAt(event->position().toPoint()) == nullptr)
        FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LblDev) {
        if (event->type() == QEvent::MouseMove) {
            LblDevMouseMove();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress)
            return true;  // so that the release comes here too
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                LblDev->rect().contains(mouse->position().toPoint())) {
                LblDevClick();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantrel
