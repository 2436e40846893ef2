#include "qt/untOp.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "forms/layout.h"
#include "forms/untOp.h"
#include "platform/run_at_startup.h"
#include "qt/fit_font.h"
#include "qt/form_builder.h"

namespace vantrel {

class TfrmOp::Entry final : public forms::LogOnEntry {
  public:
    explicit Entry(std::function<bool(int)> run) : run_(std::move(run)) {}
    bool RunAtStartup(int mode) override { return run_(mode); }

  private:
    std::function<bool(int)> run_;
};

TfrmOp::TfrmOp(forms::RecentList& recent, forms::MissedAlarmsOption& missed,
               std::function<bool(int)> runAtStartup, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      entry_(std::make_unique<Entry>(runAtStartup ? std::move(runAtStartup) : [](int mode) {
          return vantrel::RunAtStartup(mode);
      })) {
    BuildFromLayout(this, forms::OptionsLayout());
    CloseOnEscape(this);
    ChkStart = findChild<QCheckBox*>("ChkStart");
    ChkMissed = findChild<QCheckBox*>("ChkMissed");
    UpMissed = findChild<QSpinBox*>("UpMissed");
    Button1 = findChild<QPushButton*>("Button1");

    window_ = std::make_unique<QtWindow>(this);
    adapters_ = MakeAdapters(this, forms::OptionsLayout());
    form_ = std::make_unique<forms::TfrmOp>(*window_, adapters_.Get<forms::CheckButton>("ChkStart"),
                                            adapters_.Get<forms::CheckButton>("ChkMissed"),
                                            adapters_.Get<forms::NumberBox>("UpMissed"), *entry_,
                                            recent, missed);
    // The user's changes; a change from code is carried by the form itself.
    ConnectEvents(this, *form_, forms::OptionsEvents(), adapters_);

    FitCaptionFont(this);
    WidenForTheTitleBar();
    CentreAtEveryShow(this);
}

TfrmOp::~TfrmOp() {
    // The widget closes only after the handlers are gone, and the hours losing the keyboard to
    // that close runs one: the window is hidden while they still live.
    hide();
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
    const forms::WindowLayout& layout = forms::OptionsLayout();
    const int width =
        std::max(layout.clientWidth, metrics.horizontalAdvance(windowTitle()) + 4 * button + 16);
    setFixedSize(width, layout.clientHeight);
    for (QWidget* wide : {static_cast<QWidget*>(ChkStart), static_cast<QWidget*>(ChkMissed),
                          static_cast<QWidget*>(Button1)})
        wide->resize(width - 16, wide->height());
}

void TfrmOp::ShowFromMenu() {
    form_->ShowFromMenu();
}

}  // namespace vantrel
