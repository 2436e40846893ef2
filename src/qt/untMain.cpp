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
#include "qt/minute_wake.h"
#include "qt/pictures.h"
#include "qt/tray.h"
#include "qt/untAbout.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"

namespace vantrel {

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

    File1 = menuBar()->addMenu("File");
    Exit2 = File1->addAction("Exit");
    Tools1 = menuBar()->addMenu("Tools");
    Options2 = Tools1->addAction("Options");
    Openwithlist1 = Tools1->addAction("Open with list");
    About1 = menuBar()->addAction("About");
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

    const auto find = [client]<typename T>(T*& control, const char* name) {
        control = client->findChild<T*>(name);
        Q_ASSERT(control != nullptr);
    };
    find(LstAlarm, "LstAlarm");
    find(GroupBox1, "GroupBox1");
    find(GroupBox2, "GroupBox2");
    find(BtnAdd, "BtnAdd");
    find(BtnEdit, "BtnEdit");
    find(BtnDel, "BtnDel");
    find(BtnReset, "BtnReset");
    find(PnlDate, "PnlDate");
    find(PnlDay, "PnlDay");
    find(Stat, "Stat");
    for (int p = 0; p < 3; ++p)
        find(StatPanels[p], QString("StatPanel%1").arg(p).toLatin1().constData());
    find(RdoDaily, "RdoDaily");
    find(RdoDays, "RdoDays");
    find(RdoDate, "RdoDate");
    find(EdtHour, "EdtHour");
    find(UpHour, "UpHour");
    find(EdtMin, "EdtMin");
    find(UpMin, "UpMin");
    find(PnlAmPm, "PnlAmPm");
    find(RdoAm, "RdoAm");
    find(RdoPm, "RdoPm");
    for (std::size_t d = 0; d < forms::kDayBoxes.size(); ++d)
        find(ChkDays[d], std::string(forms::kDayBoxes[d]).c_str());
    find(LstDate, "LstDate");
    find(DateAdd, "DateAdd");
    find(BtnAddDate, "BtnAddDate");
    find(BtnDelDate, "BtnDelDate");
    find(BtnOk, "BtnOk");
    find(BtnOk2, "BtnOk2");
    find(CmbFile, "CmbFile");
    find(SpdOpen, "SpdOpen");
    find(LblOpenWith, "LblOpenWith");
    find(EdtOpen, "EdtOpen");
    find(SpdOpen2, "SpdOpen2");

    // What the table leaves to the toolkit.
    for (QLineEdit* field : {EdtHour, EdtMin}) {
        field->installEventFilter(this);
        KeepDigitsOnly(field);
    }
    // Explicit groups: Qt's automatic grouping would search GroupBox1 through PnlAmPm, take AM
    // or PM for the schedule's chosen button and let a click on the chosen button clear it.
    ScheduleGroup = new QButtonGroup(this);
    ScheduleGroup->setObjectName("ScheduleGroup");
    for (QRadioButton* b : {RdoDaily, RdoDays, RdoDate})
        ScheduleGroup->addButton(b);
    AmPmGroup = new QButtonGroup(this);
    AmPmGroup->setObjectName("AmPmGroup");
    for (QRadioButton* b : {RdoAm, RdoPm})
        AmPmGroup->addButton(b);
    CmbFile->setMaxVisibleItems(10);
    CmbFile->setCompleter(nullptr);
    CmbFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const QIcon folder = FolderArrowIcon();
    SpdOpen->setIcon(folder);
    SpdOpen2->setIcon(folder);
    DateAdd->setCalendarPopup(true);
    DateAdd->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));

    TmrAlarm = new MinuteWake(this);
    TmrAlarm->setObjectName("TmrAlarm");

    BtnAdd->setFocus();

    reportRetry_ = new QTimer(this);
    reportRetry_->setObjectName("ReportRetry");
    reportRetry_->setSingleShot(true);
    reportRetry_->setInterval(250);
    connect(reportRetry_, &QTimer::timeout, this, &TfrmMain::ShowReports);

    setWindowIcon(VantrelIcon());
    shell_ = std::make_unique<MainShell>(
        this, MainShell::Desktop{services_.statusAreaAvailable, services_.trayKind});
    TrayIcon = shell_->TrayIcon();
    connect(shell_.get(), &MainShell::trayIconMade, this,
            [this](QSystemTrayIcon* icon) { TrayIcon = icon; });
    PopTray = shell_->PopTray();
    HideShow1 = PopTray->actions().at(0);
    N1 = PopTray->actions().at(1);
    Exit1 = PopTray->actions().at(2);
    connect(shell_.get(), &MainShell::quitRequested, this, &TfrmMain::quitRequested);
    FitCaptionFont(this);
    ClearGroupBoxTitles(this);
    // The menus open in the menu bar's font, not the larger one the desktop gives popups.
    for (QMenu* menu : {File1, Tools1, PopTray})
        menu->setFont(menuBar()->font());
    // The count panels take the largest counts whole.
    const QString widest[2] = {"Alarms: 100000", "Alarms due today: 100000"};
    for (int p = 0; p < 2; ++p) {
        const QString shown = StatPanels[p]->text();
        StatPanels[p]->setText(widest[p]);
        StatPanels[p]->setFixedWidth(
            std::max(StatPanels[p]->width(), StatPanels[p]->sizeHint().width()));
        StatPanels[p]->setText(shown);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(this);
}

// ---- The handlers' controls ------------------------------------------------------------

void TfrmMain::BuildForm() {
    adapters_ = MakeAdapters(centralWidget(), forms::MainLayout());
    list_ = std::make_unique<QtAlarmList>(LstAlarm);
    stat_ = std::make_unique<QtStatusPanels>(
        std::vector<QLabel*>{StatPanels[0], StatPanels[1], StatPanels[2]});
    form_ = std::make_unique<forms::TfrmMain>(
        forms::MainControlsOf(window_, *list_, *stat_, adapters_.Lookup()),
        forms::MainServices{services_.clock, services_.launcher, services_.associations, services_.files,
                            services_.fileExists, services_.settings},
        report_, frmOpenWith_.Form(), *shell_);
    alarmModel_ = std::make_unique<AlarmListModel>(form_->Rows());
    list_->SetModel(alarmModel_.get());
    const forms::ControlLayout* columns = forms::FindControl(forms::MainLayout(), "LstAlarm");
    for (std::size_t i = 0; i < columns->columns.size(); ++i)
        LstAlarm->setColumnWidth(static_cast<int>(i), columns->columns[i].width);
    shell_->Connect(*form_);
    shell_->SetOtherWindows({&frmOpenWith_});
    // Every box of the windows goes through the general error report, the Open-with window's
    // too: a report never opens inside one of them.
    frmOpenWith_.ReportBoxesThrough(report_);

    // The events, carried to the handlers.
    forms::TfrmMain& form = *form_;
    ConnectEvents(centralWidget(), form, forms::MainEvents(), adapters_);
    connect(TmrAlarm, &MinuteWake::due, this, [&form] {
        form.TmrAlarmTimer();
        // Where the desktop gives no notice of a status area going or coming, the minute's
        // wake looks.
        form.WatchStatusArea();
    });
}

void TfrmMain::SetOtherWindows(TfrmOp* options, TfrmAbout* about) {
    shell_->SetOtherWindows({options, about, &frmOpenWith_});
    disconnect(Options2, nullptr, this, nullptr);
    disconnect(About1, nullptr, this, nullptr);
    if (options != nullptr)
        connect(Options2, &QAction::triggered, this, [options] { options->ShowFromMenu(); });
    if (about != nullptr)
        connect(About1, &QAction::triggered, this, [about] { about->ShowFromMenu(); });
}

std::string TfrmMain::FileText() const {
    return FieldBytes(CmbFile->lineEdit());
}

std::string TfrmMain::OpenText() const {
    return FieldBytes(EdtOpen);
}

void TfrmMain::SetFileText(const std::string& bytes) {
    SetFieldBytes(CmbFile->lineEdit(), bytes);
}

void TfrmMain::SetOpenText(const std::string& bytes) {
    SetFieldBytes(EdtOpen, bytes);
}

std::string TfrmMain::StatusText(int panel) const {
    return FromBytes(StatPanels[panel]->text().toUtf8());
}

QString TfrmMain::TrayTipText() const {
    const std::string tip = form_->TrayTipText();
    return QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
}

void TfrmMain::FormCreate(bool hiddenStart) {
    form_->FormCreate(hiddenStart);
}

void TfrmMain::EndSession(int signal) {
    form_->EndSession("at signal " + std::to_string(signal));
}

void TfrmMain::StartAlarmTimer() {
    // The first check at once: the status panels count the rows and a row due in this minute
    // starts now, not a minute late.
    TmrAlarm->Start();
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
    if ((watched == EdtHour || watched == EdtMin) && event->type() == QEvent::KeyPress) {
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
