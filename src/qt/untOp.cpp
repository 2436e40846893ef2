#include "qt/untOp.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

#include "qt/fit_font.h"
#include "qt/form_controls.h"
#include "forms/layout.h"
#include "forms/untOp.h"
#include "platform/run_at_startup.h"

namespace vantrel {

class TfrmOp::Entry final : public forms::LogOnEntry {
  public:
    explicit Entry(std::function<bool(int)> run) : run_(std::move(run)) {}
    bool RunAtStartup(int mode) override { return run_(mode); }

  private:
    std::function<bool(int)> run_;
};

TfrmOp::TfrmOp(forms::RecentList& recent, std::function<bool(int)> runAtStartup, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      entry_(std::make_unique<Entry>(runAtStartup ? std::move(runAtStartup) : [](int mode) {
          return vantrel::RunAtStartup(mode);
      })) {
    BuildFromLayout(this, forms::OptionsLayout());
    CloseOnEscape(this);
    ChkStart = findChild<QCheckBox*>("ChkStart");
    Button1 = findChild<QPushButton*>("Button1");

    window_ = std::make_unique<QtWindow>(this);
    chkStart_ = std::make_unique<QtCheckButton>(ChkStart);
    form_ = std::make_unique<forms::TfrmOp>(*window_, *chkStart_, *entry_, recent);

    // The user's change of the box; a change from code is carried by the form itself.
    connect(ChkStart, &QCheckBox::toggled, this, &TfrmOp::ChkStartClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmOp::Button1Click);

    FitCaptionFont(this);
    WidenForTheTitleBar();
    CentreAtEveryShow(this);
}

TfrmOp::~TfrmOp() = default;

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
    form_->ShowFromMenu();
}

void TfrmOp::FormShow() {
    form_->FormShow();
}

void TfrmOp::ChkStartClick() {
    form_->ChkStartClick();
}

void TfrmOp::Button1Click() {
    form_->Button1Click();
}

}  // namespace vantrel
