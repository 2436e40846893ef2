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
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "qt/alarm_list_model.h"
#include "qt/cells.h"
#include "qt/digit_field.h"
#include "qt/fit_font.h"
#include "qt/pictures.h"
#include "qt/tray.h"
#include "qt/untAbout.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"
#include "core/editor.h"
#include "core/file_path.h"
#include "forms/untOpenWith.h"

namespace vantrel {

namespace {

constexpr int kHourTag = 0;
constexpr int kMinuteTag = 1;
constexpr const char* kErrorCaption = "Error";
constexpr const char* kAppTitle = "Vantrel";

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QFrame* MakeLine(QWidget* parent, int x, int y, int w, int h) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, y, w, h);
    return line;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, 75, 25);
    button->setAutoDefault(false);
    return button;
}

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

TfrmMain::TfrmMain(MainServices services, TfrmOpenWith& openWith, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      frmOpenWith_(openWith),
      report_(reportBoxes_,
              [this] {
                  QMetaObject::invokeMethod(this, &TfrmMain::ShowReports, Qt::QueuedConnection);
              }),
      files_(services_.browseForFile) {
    BuildWindow();
    BuildForm();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::BuildWindow() {
    setObjectName("frmMain");
    setWindowTitle(kAppTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(433, 395);
    setCentralWidget(client);

    File1 = menuBar()->addMenu("File");
    Exit2 = File1->addAction("Exit");
    Tools1 = menuBar()->addMenu("Tools");
    Options2 = Tools1->addAction("Options");
    Openwithlist1 = Tools1->addAction("Open with list");
    About1 = menuBar()->addAction("About");
    connect(Exit2, &QAction::triggered, this, [this] { form_->Exit1Click(); });
    connect(Openwithlist1, &QAction::triggered, this,
            [this] { frmOpenWith_.Form().ShowFromMenu(); });

    LstAlarm = Named(new QTreeView(client), "LstAlarm");
    LstAlarm->setGeometry(8, 8, 417, 185);
    LstAlarm->setRootIsDecorated(false);
    LstAlarm->setItemsExpandable(false);
    LstAlarm->setUniformRowHeights(true);
    LstAlarm->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstAlarm->setSelectionMode(QAbstractItemView::SingleSelection);
    LstAlarm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstAlarm->header()->setStretchLastSection(false);
    LstAlarm->header()->setSectionsMovable(false);
    const int widths[] = {80, 60, 200, 70};
    for (int c = 0; c < 4; ++c)
        LstAlarm->setColumnWidth(c, widths[c]);

    // The schedule and the time.
    GroupBox1 = Named(new QGroupBox("Alarm Time and Date\\s", client), "GroupBox1");
    GroupBox1->setGeometry(8, 200, 417, 57);
    RdoDaily = Named(new QRadioButton("Daily", GroupBox1), "RdoDaily");
    RdoDaily->setGeometry(8, 16, 89, 17);
    RdoDaily->setChecked(true);
    RdoDays = Named(new QRadioButton("Select Day\\s", GroupBox1), "RdoDays");
    RdoDays->setGeometry(96, 16, 81, 17);
    RdoDate = Named(new QRadioButton("Select Date\\s", GroupBox1), "RdoDate");
    RdoDate->setGeometry(8, 32, 88, 17);
    MakeLabel(GroupBox1, "Hour:", 184, 28);
    EdtHour = Named(new QLineEdit(GroupBox1), "EdtHour");
    EdtHour->setGeometry(216, 24, 33, 21);
    EdtHour->setProperty("Tag", kHourMax);
    UpHour = Named(new UpDown(GroupBox1), "UpHour");
    UpHour->setGeometry(249, 24, 17, 21);
    UpHour->setTag(kHourTag);
    UpHour->setRange(kHourMin, kHourMax);
    UpHour->forcePosition(kHourMax);  // 12 is the start of the 12-hour clock
    MakeLabel(GroupBox1, "Minute:", 272, 28);
    EdtMin = Named(new QLineEdit(GroupBox1), "EdtMin");
    EdtMin->setGeometry(312, 24, 33, 21);
    EdtMin->setProperty("Tag", kMinuteMax);
    UpMin = Named(new UpDown(GroupBox1), "UpMin");
    UpMin->setGeometry(345, 24, 17, 21);
    UpMin->setTag(kMinuteTag);
    UpMin->setRange(kMinuteMin, kMinuteMax);
    for (QLineEdit* field : {EdtHour, EdtMin}) {
        field->installEventFilter(this);
        KeepDigitsOnly(field);
    }
    PnlAmPm = Named(new QWidget(GroupBox1), "PnlAmPm");
    PnlAmPm->setGeometry(360, 16, 49, 33);
    RdoAm = Named(new QRadioButton("AM", PnlAmPm), "RdoAm");
    RdoAm->setGeometry(8, 0, 41, 17);
    RdoPm = Named(new QRadioButton("PM", PnlAmPm), "RdoPm");
    RdoPm->setGeometry(8, 16, 41, 17);
    RdoPm->setChecked(true);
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
    RdoDays->installEventFilter(this);
    RdoDate->installEventFilter(this);

    // The file and its application.
    GroupBox2 = Named(new QGroupBox("File to open on Alarm", client), "GroupBox2");
    GroupBox2->setGeometry(8, 264, 417, 73);
    MakeLabel(GroupBox2, "File to open:", 8, 20);
    CmbFile = Named(new QComboBox(GroupBox2), "CmbFile");
    CmbFile->setGeometry(72, 16, 313, 21);
    CmbFile->setEditable(true);
    CmbFile->setInsertPolicy(QComboBox::NoInsert);
    CmbFile->setMaxVisibleItems(10);
    CmbFile->setCompleter(nullptr);
    CmbFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const QIcon folder = FolderArrowIcon();
    SpdOpen = Named(new QToolButton(GroupBox2), "SpdOpen");
    SpdOpen->setGeometry(384, 16, 21, 21);
    SpdOpen->setAutoRaise(true);
    SpdOpen->setFocusPolicy(Qt::NoFocus);  // a flat picture button, reached by the mouse
    SpdOpen->setIcon(folder);
    LblOpenWith = Named(MakeLabel(GroupBox2, "Opens with:", 8, 44), "LblOpenWith");
    EdtOpen = Named(new QLineEdit(GroupBox2), "EdtOpen");
    EdtOpen->setGeometry(72, 40, 313, 21);
    EdtOpen->setReadOnly(true);
    EdtOpen->installEventFilter(this);
    SpdOpen2 = Named(new QToolButton(GroupBox2), "SpdOpen2");
    SpdOpen2->setGeometry(384, 40, 21, 22);
    SpdOpen2->setAutoRaise(true);
    SpdOpen2->setFocusPolicy(Qt::NoFocus);
    SpdOpen2->setIcon(folder);

    BtnAdd = Named(MakeButton(client, "Add", 110, 344), "BtnAdd");
    BtnEdit = Named(MakeButton(client, "Edit", 190, 344), "BtnEdit");
    BtnDel = Named(MakeButton(client, "Delete", 270, 344), "BtnDel");
    BtnReset = Named(MakeButton(client, "Reset", 350, 344), "BtnReset");

    // The day panel and the date panel cover the editor while they are shown.
    PnlDay = Named(new QFrame(client), "PnlDay");
    PnlDay->setGeometry(8, 200, 417, 169);
    PnlDay->setFrameShape(QFrame::StyledPanel);
    PnlDay->setAutoFillBackground(true);
    struct DayBox {
        const char* name;
        const char* caption;
        int x, y, w;
    } const dayBoxes[7] = {
        {"ChkSun", "Sunday", 128, 56, 81},   {"ChkMon", "Monday", 128, 72, 81},
        {"ChkTue", "Tuesday", 128, 88, 81},  {"ChkWed", "Wednesday", 128, 104, 80},
        {"ChkThu", "Thursday", 216, 56, 81}, {"ChkFri", "Friday", 216, 72, 81},
        {"ChkSat", "Saturday", 216, 88, 81}};
    for (int d = 0; d < 7; ++d) {
        ChkDays[d] = Named(new QCheckBox(dayBoxes[d].caption, PnlDay), dayBoxes[d].name);
        ChkDays[d]->setGeometry(dayBoxes[d].x, dayBoxes[d].y, dayBoxes[d].w, 17);
    }
    MakeLine(PnlDay, 8, 128, 402, 2);
    BtnOk = Named(MakeButton(PnlDay, "Ok", 336, 136), "BtnOk");
    PnlDay->hide();

    PnlDate = Named(new QFrame(client), "PnlDate");
    PnlDate->setGeometry(8, 200, 417, 169);
    PnlDate->setFrameShape(QFrame::StyledPanel);
    PnlDate->setAutoFillBackground(true);
    LstDate = Named(new QListWidget(PnlDate), "LstDate");
    LstDate->setGeometry(56, 16, 153, 105);
    DateAdd = Named(new QDateEdit(PnlDate), "DateAdd");
    DateAdd->setGeometry(216, 16, 158, 21);
    DateAdd->setCalendarPopup(true);
    DateAdd->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    BtnAddDate = Named(MakeButton(PnlDate, "Add", 216, 96), "BtnAddDate");
    BtnDelDate = Named(MakeButton(PnlDate, "Delete", 296, 96), "BtnDelDate");
    MakeLine(PnlDate, 8, 128, 401, 2);
    BtnOk2 = Named(MakeButton(PnlDate, "Ok", 336, 136), "BtnOk2");
    PnlDate->hide();

    Stat = Named(new QStatusBar(client), "Stat");
    Stat->setGeometry(0, 376, 433, 19);
    Stat->setSizeGripEnabled(false);
    const char* const panelTexts[3] = {"Alarms:", "Alarms due today:", ""};
    const int panelWidths[3] = {70, 124, 50};
    for (int p = 0; p < 3; ++p) {
        StatPanels[p] = new QLabel(panelTexts[p], Stat);
        StatPanels[p]->setObjectName(QString("StatPanel%1").arg(p));
        StatPanels[p]->setFixedWidth(panelWidths[p]);
        StatPanels[p]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Stat->addWidget(StatPanels[p]);
    }

    TmrAlarm = new QTimer(this);
    TmrAlarm->setObjectName("TmrAlarm");
    TmrAlarm->setSingleShot(true);
    TmrAlarm->setTimerType(Qt::PreciseTimer);

    // Add has the focus when the window opens; the rest follows the editor's order.
    QWidget* order[] = {BtnAdd, LstAlarm, RdoDaily, RdoDays, EdtHour,  EdtMin, RdoAm,
                        RdoPm,  RdoDate,  EdtOpen,  CmbFile, BtnReset, BtnDel, BtnEdit};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    BtnAdd->setFocus();

    reportRetry_ = new QTimer(this);
    reportRetry_->setObjectName("ReportRetry");
    reportRetry_->setSingleShot(true);
    reportRetry_->setInterval(250);
    connect(reportRetry_, &QTimer::timeout, this, &TfrmMain::ShowReports);

    setWindowIcon(VantrelIcon());
    shell_ = std::make_unique<MainShell>(
        this, MainShell::Desktop{services_.statusAreaAvailable, services_.statusNotifierHost});
    TrayIcon = shell_->TrayIcon();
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

namespace {
template <typename T>
T& Keep(std::vector<std::unique_ptr<forms::Control>>& kept, std::unique_ptr<T> control) {
    T& ref = *control;
    kept.push_back(std::move(control));
    return ref;
}
}  // namespace

void TfrmMain::BuildForm() {
    auto& list = Keep(controls_, std::make_unique<QtAlarmList>(LstAlarm));
    auto check = [this](QAbstractButton* button) -> forms::CheckButton& {
        return Keep(controls_, std::make_unique<QtCheckButton>(button));
    };
    auto field = [this](QLineEdit* edit) -> forms::TextField& {
        return Keep(controls_, std::make_unique<QtTextField>(edit));
    };
    auto& upHour = Keep(controls_, std::make_unique<QtSpinner>(UpHour));
    auto& upMin = Keep(controls_, std::make_unique<QtSpinner>(UpMin));
    auto& cmbFile = Keep(controls_, std::make_unique<QtComboBox>(CmbFile));
    std::array<forms::CheckButton*, 7> days{};
    for (std::size_t d = 0; d < days.size(); ++d)
        days[d] = &check(ChkDays[d]);
    pnlDay_ = std::make_unique<QtPanel>(PnlDay);
    pnlDate_ = std::make_unique<QtPanel>(PnlDate);
    stat_ = std::make_unique<QtStatusPanels>(
        std::vector<QLabel*>{StatPanels[0], StatPanels[1], StatPanels[2]});
    forms::MainControls controls{window_,
                                 list,
                                 check(RdoDaily),
                                 check(RdoDays),
                                 check(RdoDate),
                                 field(EdtHour),
                                 upHour,
                                 field(EdtMin),
                                 upMin,
                                 check(RdoAm),
                                 check(RdoPm),
                                 cmbFile,
                                 field(EdtOpen),
                                 *pnlDay_,
                                 days,
                                 *pnlDate_,
                                 Keep(controls_, std::make_unique<QtListBox>(LstDate)),
                                 Keep(controls_, std::make_unique<QtDatePicker>(DateAdd)),
                                 *stat_};
    form_ = std::make_unique<forms::TfrmMain>(
        controls,
        forms::MainServices{services_.clock, services_.launcher, services_.associations, files_,
                            services_.fileExists, services_.settings},
        report_, frmOpenWith_.Form(), *shell_);
    alarmModel_ = std::make_unique<AlarmListModel>(form_->Rows());
    list.SetModel(alarmModel_.get());
    shell_->Connect(*form_);
    shell_->SetOtherWindows({&frmOpenWith_});

    // The events, carried to the handlers.
    forms::TfrmMain& form = *form_;
    for (auto [spinner, adapter] : {std::pair{UpHour, &upHour}, std::pair{UpMin, &upMin}}) {
        spinner->setOnChangingEx(
            [&form, adapter = adapter](UpDown*, int value, StepDirection direction) {
                return form.UpDownChangingEx(*adapter, value, direction);
            });
    }
    connect(CmbFile->lineEdit(), &QLineEdit::textEdited, this, [&form] { form.EdtFileChange(); });
    connect(CmbFile, &QComboBox::activated, this,
            [&form](int index) { form.CmbFileSelect(index); });
    const std::pair<QAbstractButton*, void (forms::TfrmMain::*)()> clicks[] = {
        {SpdOpen, &forms::TfrmMain::SpdOpenClick},
        {SpdOpen2, &forms::TfrmMain::SpdOpen2Click},
        {BtnAdd, &forms::TfrmMain::BtnAddClick},
        {BtnEdit, &forms::TfrmMain::BtnEditClick},
        {BtnDel, &forms::TfrmMain::BtnDelClick},
        {BtnReset, &forms::TfrmMain::BtnResetClick},
        {BtnOk, &forms::TfrmMain::BtnOkClick},
        {BtnAddDate, &forms::TfrmMain::BtnAddDateClick},
        {BtnDelDate, &forms::TfrmMain::BtnDelDateClick},
        {BtnOk2, &forms::TfrmMain::BtnOk2Click},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, [&form, h = handler] { (form.*h)(); });
    connect(TmrAlarm, &QTimer::timeout, this, [this] {
        form_->TmrAlarmTimer();
        ScheduleNextTick();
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
    ScheduleNextTick();
}

void TfrmMain::ScheduleNextTick() {
    // Each tick falls just after the start of a wall-clock second, so a due alarm starts within
    // a few milliseconds of its minute.
    TmrAlarm->start(1001 - QTime::currentTime().msec());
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
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == RdoDays)
            form_->RdoDaysMouseUp();
        if (watched == RdoDate)
            form_->RdoDateMouseUp();
    }
    if (watched == EdtOpen && event->type() == QEvent::MouseButtonDblClick)
        form_->EdtOpenDblClick();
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
