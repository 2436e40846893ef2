#include "qt/untMain.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "core/editor.h"
#include "core/file_path.h"
#include "forms/untOpenWith.h"
#include "qt/alarm_list_model.h"
#include "qt/cells.h"
#include "qt/digit_field.h"
#include "qt/fit_font.h"
#include "qt/form_builder.h"
#include "qt/minute_wake.h"
#include "qt/pictures.h"
#include "qt/tray.h"
#include "qt/untAbout.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"

namespace vantrel {

namespace {

// The control of the window's table by its name.
template <typename T>
T* Named(QWidget* client, const char* name) {
    T* control = client->findChild<T*>(name);
    Q_ASSERT(control != nullptr);
    return control;
}

}  // namespace

TfrmMain::TfrmMain(MainServices services, TfrmOpenWith& openWith, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      frmOpenWith_(openWith),
      report_(services_.boxes, [this] {
          QMetaObject::invokeMethod(this, &TfrmMain::ShowReports, Qt::QueuedConnection);
      }) {
    BuildWindow();
    BuildForm();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::BuildWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    QMenu* File1 = menuBar()->addMenu("File");
    File1->setObjectName("File1");
    QAction* Exit2 = File1->addAction("Exit");
    Exit2->setObjectName("Exit2");
    QMenu* Tools1 = menuBar()->addMenu("Tools");
    Tools1->setObjectName("Tools1");
    Options2_ = Tools1->addAction("Options");
    Options2_->setObjectName("Options2");
    QAction* Openwithlist1 = Tools1->addAction("Open with list");
    Openwithlist1->setObjectName("Openwithlist1");
    About1_ = menuBar()->addAction("About");
    About1_->setObjectName("About1");
    connect(Exit2, &QAction::triggered, this, [this] { form_->Exit1Click(); });
    connect(Openwithlist1, &QAction::triggered, this,
            [this] { frmOpenWith_.Form().ShowFromMenu(); });

    auto* client = new QWidget(this);
    BuildFromLayout(client, forms::MainLayout(),
                    [](QWidget* parent, const forms::ControlLayout& c) -> QWidget* {
                        if (c.kind != forms::ControlKind::ReportList)
                            return nullptr;
                        // The alarm list is a view over the rows' model.
                        auto* list = new QTreeView(parent);
                        list->setRootIsDecorated(false);
                        list->setItemsExpandable(false);
                        list->setUniformRowHeights(true);
                        list->setSelectionBehavior(QAbstractItemView::SelectRows);
                        list->setSelectionMode(QAbstractItemView::SingleSelection);
                        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
                        list->header()->setStretchLastSection(false);
                        list->header()->setSectionsMovable(false);
                        return list;
                    });
    setObjectName(client->objectName());
    setWindowTitle(client->windowTitle());
    client->setObjectName("client");
    setCentralWidget(client);

    LstAlarm_ = Named<QTreeView>(client, "LstAlarm");
    for (int p = 0; p < 3; ++p)
        StatPanels_[p] =
            Named<QLabel>(client, QString("StatPanel%1").arg(p).toLatin1().constData());
    EdtHour_ = Named<QLineEdit>(client, "EdtHour");
    EdtMin_ = Named<QLineEdit>(client, "EdtMin");

    // What the table leaves to the toolkit.
    for (QLineEdit* field : {EdtHour_, EdtMin_}) {
        field->installEventFilter(this);
        KeepDigitsOnly(field);
    }
    // Explicit groups: Qt's automatic grouping would search GroupBox1 through PnlAmPm, take AM
    // or PM for the schedule's chosen button and let a click on the chosen button clear it.
    auto* scheduleGroup = new QButtonGroup(this);
    scheduleGroup->setObjectName("ScheduleGroup");
    for (const char* name : {"RdoDaily", "RdoDays", "RdoDate"})
        scheduleGroup->addButton(Named<QRadioButton>(client, name));
    auto* amPmGroup = new QButtonGroup(this);
    amPmGroup->setObjectName("AmPmGroup");
    for (const char* name : {"RdoAm", "RdoPm"})
        amPmGroup->addButton(Named<QRadioButton>(client, name));
    auto* CmbFile = Named<QComboBox>(client, "CmbFile");
    CmbFile->setMaxVisibleItems(10);
    CmbFile->setCompleter(nullptr);
    CmbFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const QIcon folder = FolderArrowIcon();
    for (const char* name : {"SpdOpen", "SpdOpen2"})
        Named<QToolButton>(client, name)->setIcon(folder);
    auto* DateAdd = Named<QDateEdit>(client, "DateAdd");
    DateAdd->setCalendarPopup(true);
    DateAdd->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));

    TmrAlarm_ = new MinuteWake(this);
    TmrAlarm_->setObjectName("TmrAlarm");

    Named<QPushButton>(client, "BtnAdd")->setFocus();

    reportRetry_ = new QTimer(this);
    reportRetry_->setObjectName("ReportRetry");
    reportRetry_->setSingleShot(true);
    reportRetry_->setInterval(250);
    connect(reportRetry_, &QTimer::timeout, this, &TfrmMain::ShowReports);

    setWindowIcon(VantrelIcon());
    shell_ = std::make_unique<MainShell>(
        this, MainShell::Desktop{services_.statusAreaAvailable, services_.trayKind});
    connect(shell_.get(), &MainShell::quitRequested, this, &TfrmMain::quitRequested);
    FitCaptionFont(this);
    ClearGroupBoxTitles(this);
    // The menus open in the menu bar's font, not the larger one the desktop gives popups.
    for (QMenu* menu : {File1, Tools1, shell_->PopTray()})
        menu->setFont(menuBar()->font());
    // The count panels take the largest counts whole.
    const QString widest[2] = {"Alarms: 100000", "Alarms due today: 100000"};
    for (int p = 0; p < 2; ++p) {
        const QString shown = StatPanels_[p]->text();
        StatPanels_[p]->setText(widest[p]);
        StatPanels_[p]->setFixedWidth(
            std::max(StatPanels_[p]->width(), StatPanels_[p]->sizeHint().width()));
        StatPanels_[p]->setText(shown);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(this);
}

// ---- The handlers' controls ------------------------------------------------------------

void TfrmMain::BuildForm() {
    adapters_ = MakeAdapters(centralWidget(), forms::MainLayout());
    list_ = std::make_unique<QtAlarmList>(LstAlarm_);
    stat_ = std::make_unique<QtStatusPanels>(
        std::vector<QLabel*>{StatPanels_[0], StatPanels_[1], StatPanels_[2]});
    form_ = std::make_unique<forms::TfrmMain>(
        forms::MainControlsOf(window_, *list_, *stat_, adapters_.Lookup()),
        forms::MainServices{services_.clock, services_.launcher, services_.associations,
                            services_.files, services_.fileExists, services_.settings},
        report_, frmOpenWith_.Form(), *shell_);
    alarmModel_ = std::make_unique<AlarmListModel>(form_->Rows());
    list_->SetModel(alarmModel_.get());
    const forms::ControlLayout* columns = forms::FindControl(forms::MainLayout(), "LstAlarm");
    for (std::size_t i = 0; i < columns->columns.size(); ++i)
        LstAlarm_->setColumnWidth(static_cast<int>(i), columns->columns[i].width);
    shell_->Connect(*form_);
    shell_->SetOtherWindows({&frmOpenWith_});
    // Every box of the windows goes through the general error report, the Open-with window's
    // too: a report never opens inside one of them.
    frmOpenWith_.ReportBoxesThrough(report_);

    // The events, carried to the handlers.
    forms::TfrmMain& form = *form_;
    ConnectEvents(centralWidget(), form, forms::MainEvents(), adapters_);
    connect(TmrAlarm_, &MinuteWake::due, this, [&form] {
        form.TmrAlarmTimer();
        // Where the desktop gives no notice of a status area going or coming, the minute's
        // wake looks.
        form.WatchStatusArea();
    });
}

void TfrmMain::SetOtherWindows(TfrmOp* options, TfrmAbout* about) {
    shell_->SetOtherWindows({options, about, &frmOpenWith_});
    disconnect(Options2_, nullptr, this, nullptr);
    disconnect(About1_, nullptr, this, nullptr);
    if (options != nullptr)
        connect(Options2_, &QAction::triggered, this, [options] { options->ShowFromMenu(); });
    if (about != nullptr)
        connect(About1_, &QAction::triggered, this, [about] { about->ShowFromMenu(); });
}

void TfrmMain::StartAlarmTimer() {
    // The first check at once: the status panels count the rows and a row due in this minute
    // starts now, not a minute late.
    TmrAlarm_->Start();
    form_->TmrAlarmTimer();
}

void TfrmMain::ShowReports() {
    // A box or dialog that did not go through the report (another window's) makes the reports
    // wait until it has closed: a box opened now would run inside its event loop.
    if (report_.ShowReports(QApplication::activeModalWidget() != nullptr))
        reportRetry_->start();
}

// ---- Events -------------------------------------------------------------------------------

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == EdtHour_ || watched == EdtMin_) && event->type() == QEvent::KeyPress) {
        // A typed character other than a digit is discarded; keys that type none (Tab, the
        // arrows, Backspace, Ctrl+V ...) go on, and what they paste is filtered by the field.
        return !DigitFieldTakesKey(*static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Closing only hides to the tray; nothing is saved.
    event->ignore();
    form_->HideToTray();
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        form_->WindowMinimised();
    } else if (isVisible()) {
        form_->WindowRestored();
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    form_->FormShow();
}

}  // namespace vantrel
