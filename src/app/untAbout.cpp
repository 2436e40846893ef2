/*
 * Builds the small fixed-size About window and makes its developer line act as a link. Moves over
 * the bare window reach mouseMoveEvent and those over the line reach eventFilter: the first gives
 * the line its plain look, the second its link look, both from the palette saved at the end of the
 * constructor. A left click released on the line opens the page through openAddress_, which the
 * caller may supply.
 */
#include "app/untAbout.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "app/fit_font.h"
#include "app/pictures.h"

namespace vantrel {

const char* const DeveloperPageAddress = VANTREL_DEVELOPER_PAGE;

namespace {

// The room that a line of the memo has before it wraps.
int MemoLineRoom(const QPlainTextEdit* memo) {
    // Frame and document margin lie on both sides and count twice, the text cursor once. The
    // result depends on the memo's width, so its geometry has to be set before the font is fitted.
    return memo->width() - 2 * memo->frameWidth() -
           2 * static_cast<int>(memo->document()->documentMargin()) - memo->cursorWidth();
}

// The memo shows its lines whole, at the window's size or, where the desktop's font is wider,
// at the largest size down to 8 pixels at which they fit.
void FitMemoFont(QPlainTextEdit* memo) {
    const QStringList lines = memo->toPlainText().split('\n');
    QFont font = memo->font();
    // Counting down, the first size that fits is the largest one. If none fits, the font is left
    // at 8 pixels. A font set in points reports a pixel size of -1, so the loop does not run and
    // the font stays as it is.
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

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(x, y);
    return label;
}
}  // namespace

TfrmAbout::TfrmAbout(std::function<void(const std::string&)> openAddress, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      openAddress_(openAddress ? std::move(openAddress) : [](const std::string& address) {
          // fromEncoded takes the address as already percent-encoded.
          QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(address)));
      }) {
    setObjectName("frmAbout");
    setWindowTitle("About");
    setFixedSize(297, 201);
    // Moves over the bare surface arrive without a button held.
    setMouseTracking(true);

    Label1 = MakeLabel(this, "Label1", "Application:    Vantrel", 8, 8);
    Label2 = MakeLabel(this, "Label2", QString("Version:          ") + VANTREL_VERSION, 8, 24);
    LblDev = MakeLabel(this, "LblDev", "Developer:     Korvath", 8, 40);
    // Without tracking, the label would get moves only while a button is held, and the link look
    // would not appear on hovering.
    LblDev->setMouseTracking(true);
    LblDev->installEventFilter(this);

    MemAbout = new QPlainTextEdit(this);
    MemAbout->setObjectName("MemAbout");
    MemAbout->setGeometry(8, 56, 129, 81);
    MemAbout->setReadOnly(true);
    MemAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemAbout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The line breaks are part of the text; FitMemoFont splits at them and measures each line on
    // its own.
    MemAbout->setPlainText(
        "Just a small alarm tool,\nAllows you to open files\nusing the default \napplication.");

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(144, 8, 145, 145);
    Image1->setPixmap(AboutPicture());

    auto* line = new QFrame(this);
    line->setObjectName("Bevel1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 160, 281, 2);
    Bevel1 = line;

    Button1 = new QPushButton("Ok", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(216, 168, 75, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfrmAbout::Button1Click);

    setTabOrder(MemAbout, Button1);
    MemAbout->setFocus();

    FitCaptionFont(this);
    FitMemoFont(MemAbout);
    // Saved before any move can colour the line; both looks start from this copy.
    plainPalette_ = LblDev->palette();
    CentreAtEveryShow(this);
}

void TfrmAbout::Button1Click() {
    close();  // which only hides the window
}

void TfrmAbout::LblDevClick() {
    openAddress_(DeveloperPageAddress);
}

void TfrmAbout::LblDevMouseMove() {
    QFont font = LblDev->font();
    font.setUnderline(true);
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    LblDev->setFont(font);
    // Built from the plain palette, so that only the text colour differs and repeated moves add
    // nothing up.
    QPalette link = plainPalette_;
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    LblDev->setPalette(link);
    LblDev->setCursor(Qt::PointingHandCursor);
}

void TfrmAbout::FormMouseMove() {
    QFont font = LblDev->font();
    font.setUnderline(false);
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    LblDev->setFont(font);
    LblDev->setPalette(plainPalette_);
    // Gives the label its parent's cursor again in place of the hand.
    LblDev->unsetCursor();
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
            // The label holds the mouse from press to release, so the release may lie outside it:
            // dragging off the line before letting go cancels the click.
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
