#include "app/untOp.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

#include "app/fit_font.h"
#include "app/untMain.h"
#include "platform/run_at_startup.h"

namespace vantrel {

namespace {
constexpr int kQuery = 0;
constexpr int kRegister = 1;
constexpr int kRemove = 2;
}  // namespace

TfrmOp::TfrmOp(TfrmMain& main, std::function<bool(int)> runAtStartup, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      frmMain_(main),
      runAtStartup_(runAtStartup ? std::move(runAtStartup)
                                 : [](int mode) { return RunAtStartup(mode); }) {
    setObjectName("frmOp");
    setWindowTitle("Options");
    setFixedSize(129, 65);

    ChkStart = new QCheckBox("Start with Windows", this);
    ChkStart->setObjectName("ChkStart");
    ChkStart->setGeometry(8, 8, 113, 17);
    // A change of state from code is a change like a click: FormShow relies on it.
    connect(ChkStart, &QCheckBox::toggled, this, &TfrmOp::ChkStartClick);
    Button1 = new QPushButton("Empty recent file list", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(8, 32, 113, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfrmOp::Button1Click);

    FitCaptionFont(this);
    WidenForTheTitleBar();
    CentreAtEveryShow(this);
}

void TfrmOp::WidenForTheTitleBar() {
    // The window manager's title bar holds the icon and its buttons beside the caption, whatever
    // flags the window gives (openbox draws minimize and maximize for any window), and at 129
    // pixels it leaves room for one letter of "Options". The window is made as wide as the
    // caption in a bold desktop font and four buttons of about the bar's height need; the
    // controls keep their margins of 8 pixels.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int button = metrics.height() + 10;
    const int width = std::max(129, metrics.horizontalAdvance(windowTitle()) + 4 * button + 16);
    setFixedSize(width, 65);
    ChkStart->resize(width - 16, ChkStart->height());
    Button1->resize(width - 16, Button1->height());
}

void TfrmOp::ShowFromMenu() {
    if (!isVisible()) {
        FormShow();
        show();
    }
    raise();
    activateWindow();
}

void TfrmOp::FormShow() {
    // The entry is the setting: the box shows what the desktop holds now. Checking a box that
    // was unchecked writes the entry again, with this program's path.
    ChkStart->setChecked(runAtStartup_(kQuery));
}

void TfrmOp::ChkStartClick() {
    runAtStartup_(ChkStart->isChecked() ? kRegister : kRemove);
}

void TfrmOp::Button1Click() {
    frmMain_.ClearRecentFiles();
}

}  // namespace vantrel
