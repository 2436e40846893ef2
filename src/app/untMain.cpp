/*
 * Builds the main window and runs its alarm list and editor. Signals and the event filter lead to
 * handlers that read the fields, check them and change the rows kept in the list's model. TmrAlarm
 * is started anew after each check and hands those rows to check_. Errors go to report_, whose
 * callback queues ShowReports, while questions open through Box, during which rows may disappear.
 * Paths are kept as bytes beside the text shown, so they are read and written through the field
 * helpers and kBytesRole.
 */
#include "app/untMain.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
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

#include "app/alarm_list_model.h"
#include "app/cells.h"
#include "app/digit_field.h"
#include "app/fit_font.h"
#include "app/pictures.h"
#include "app/untAbout.h"
#include "app/untOp.h"
#include "app/untOpenWith.h"
#include "core/editor.h"
#include "core/file_path.h"

namespace vantrel {

namespace {

// UpDownChangingEx serves both spinners and finds the text field that belongs to the sender by
// these tags.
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

// Hands the widget back with its own type, so that it can be named within the assignment that
// creates it.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

TfrmMain::TfrmMain(MainServices services, TfrmOpenWith& openWith, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      report_(reportBoxes_,
              [this] {
                  // Queued, so that a report is shown from the event loop and not in the middle of
                  // the handler that met the error.
                  QMetaObject::invokeMethod(this, &TfrmMain::ShowReports, Qt::QueuedConnection);
              }),
      frmOpenWith_(openWith),
      check_(services_.clock, services_.launcher, *this) {
    report_.SetOwner(&reportOwner_);
    BuildWindow();
    // The lambda holds this window's pointer: the Open-with window must not report through it once
    // this window is gone.
    frmOpenWith_.SetErrorReport([this](const std::string& message) { ReportError(message); });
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
    connect(Exit2, &QAction::triggered, this, &TfrmMain::Exit1Click);
    // frmOp_ is read at the click, not here, so the Options window may be set after this window is
    // built; until then the entry does nothing. The About entry works the same way through
    // ShowWindowFront.
    connect(Options2, &QAction::triggered, this, [this] {
        if (frmOp_ != nullptr)
            frmOp_->ShowFromMenu();
    });
    connect(Openwithlist1, &QAction::triggered, this, [this] { ShowWindowFront(&frmOpenWith_); });
    connect(About1, &QAction::triggered, this, [this] { ShowWindowFront(frmAbout_); });

    alarmModel_ = new AlarmListModel(this);
    // Connected before the view takes the model, so this runs before the selection model moves
    // the current row: a question about the removed row must not fall on its neighbour, which
    // would otherwise become current, and so selected, when the current row goes.
    connect(
        alarmModel_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex&, int first, int last) {
            // With nothing selected or current the row is -1, which lies below any first, so
            // nothing is cleared. If row 2 goes while row 5 is selected, the selection stays with
            // its alarm, which then is row 4. The lambda uses LstAlarm, so no row may be removed
            // before the view is made below.
            const int selected = SelectedAlarmRow();
            const int current = LstAlarm->currentIndex().row();
            if ((selected >= first && selected <= last) || (current >= first && current <= last))
                LstAlarm->selectionModel()->clear();
        });
    LstAlarm = Named(new QTreeView(client), "LstAlarm");
    LstAlarm->setModel(alarmModel_);
    LstAlarm->setGeometry(8, 8, 417, 185);
    LstAlarm->setRootIsDecorated(false);
    LstAlarm->setItemsExpandable(false);
    // Lets the view measure one row for all of them, which matters with a long list.
    LstAlarm->setUniformRowHeights(true);
    LstAlarm->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstAlarm->setSelectionMode(QAbstractItemView::SingleSelection);
    LstAlarm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstAlarm->header()->setStretchLastSection(false);
    LstAlarm->header()->setSectionsMovable(false);
    // The columns take 410 of the view's 417 pixels.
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
    for (UpDown* spinner : {UpHour, UpMin}) {
        spinner->setOnChangingEx([this](UpDown* sender, int value, StepDirection direction) {
            return UpDownChangingEx(sender, value, direction);
        });
    }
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
    // The panels open on the mouse's release, seen in eventFilter, and not on a change of the
    // button's state. So BtnEditClick and BtnResetClick can set these buttons without opening a
    // panel, and a click on the button already chosen opens its panel again.
    RdoDays->installEventFilter(this);
    RdoDate->installEventFilter(this);

    // The file and its application.
    GroupBox2 = Named(new QGroupBox("File to open on Alarm", client), "GroupBox2");
    GroupBox2->setGeometry(8, 264, 417, 73);
    MakeLabel(GroupBox2, "File to open:", 8, 20);
    CmbFile = Named(new QComboBox(GroupBox2), "CmbFile");
    CmbFile->setGeometry(72, 16, 313, 21);
    CmbFile->setEditable(true);
    // Enter in the field would otherwise add the typed text to the items, which serve as the list
    // of recent files; BtnAddClick is what adds to them.
    CmbFile->setInsertPolicy(QComboBox::NoInsert);
    CmbFile->setMaxVisibleItems(10);
    // An editable combo box completes typed text from its items by default, which would change a
    // path while it is being typed.
    CmbFile->setCompleter(nullptr);
    CmbFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // textEdited comes for the user's edits and not for text set by code. Handlers that set the
    // file themselves call EdtFileChange where the application is to be looked up again.
    connect(CmbFile->lineEdit(), &QLineEdit::textEdited, this, &TfrmMain::EdtFileChange);
    connect(CmbFile, &QComboBox::activated, this, [this](int index) {
        // The item's text is only for display; the path is taken from the bytes stored with the
        // item, which then replace what the combo box put in its field.
        SetFileText(FromBytes(CmbFile->itemData(index, kBytesRole).toByteArray()));
        EdtFileChange();
    });
    const QIcon folder = FolderArrowIcon();
    SpdOpen = Named(new QToolButton(GroupBox2), "SpdOpen");
    SpdOpen->setGeometry(384, 16, 21, 21);
    SpdOpen->setAutoRaise(true);
    SpdOpen->setFocusPolicy(Qt::NoFocus);  // a flat picture button, reached by the mouse
    SpdOpen->setIcon(folder);
    connect(SpdOpen, &QToolButton::clicked, this, &TfrmMain::SpdOpenClick);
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
    connect(SpdOpen2, &QToolButton::clicked, this, &TfrmMain::SpdOpen2Click);

    BtnAdd = Named(MakeButton(client, "Add", 110, 344), "BtnAdd");
    BtnEdit = Named(MakeButton(client, "Edit", 190, 344), "BtnEdit");
    BtnDel = Named(MakeButton(client, "Delete", 270, 344), "BtnDel");
    BtnReset = Named(MakeButton(client, "Reset", 350, 344), "BtnReset");
    connect(BtnAdd, &QPushButton::clicked, this, &TfrmMain::BtnAddClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TfrmMain::BtnEditClick);
    connect(BtnDel, &QPushButton::clicked, this, &TfrmMain::BtnDelClick);
    connect(BtnReset, &QPushButton::clicked, this, &TfrmMain::BtnResetClick);

    // The day panel and the date panel cover the editor while they are shown.
    PnlDay = Named(new QFrame(client), "PnlDay");
    PnlDay->setGeometry(8, 200, 417, 169);
    PnlDay->setFrameShape(QFrame::StyledPanel);
    // A child widget does not paint its background by itself; unfilled, the panel would let the
    // editor's controls show through.
    PnlDay->setAutoFillBackground(true);
    // The position in this table is the day's index everywhere in the editor: ChkDays[0] is Sunday
    // and ChkDays[6] is Saturday. BtnAddClick and BtnEditClick pass the same index to and from the
    // schedule, so reordering the rows would change which day a box stands for.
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
    connect(BtnOk, &QPushButton::clicked, this, &TfrmMain::BtnOkClick);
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
    // Only the display follows the user's locale; the entry added to the list is built from the
    // date itself by DateEntryText.
    DateAdd->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    BtnAddDate = Named(MakeButton(PnlDate, "Add", 216, 96), "BtnAddDate");
    BtnDelDate = Named(MakeButton(PnlDate, "Delete", 296, 96), "BtnDelDate");
    MakeLine(PnlDate, 8, 128, 401, 2);
    BtnOk2 = Named(MakeButton(PnlDate, "Ok", 336, 136), "BtnOk2");
    connect(BtnAddDate, &QPushButton::clicked, this, &TfrmMain::BtnAddDateClick);
    connect(BtnDelDate, &QPushButton::clicked, this, &TfrmMain::BtnDelDateClick);
    connect(BtnOk2, &QPushButton::clicked, this, &TfrmMain::BtnOk2Click);
    PnlDate->hide();

    Stat = Named(new QStatusBar(client), "Stat");
    // The bar is a child of the client area and placed by hand, not the main window's own: 376 +
    // 19 gives 395, the client's height.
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
    // One wait at a time, started again only after the check has returned, so a slow check cannot
    // let ticks pile up.
    TmrAlarm->setSingleShot(true);
    TmrAlarm->setTimerType(Qt::PreciseTimer);
    connect(TmrAlarm, &QTimer::timeout, this, [this] {
        TmrAlarmTimer();
        ScheduleNextTick();
    });

    // Add has the focus when the window opens; the rest follows the editor's order.
    QWidget* order[] = {BtnAdd, LstAlarm, RdoDaily, RdoDays, EdtHour,  EdtMin, RdoAm,
                        RdoPm,  RdoDate,  EdtOpen,  CmbFile, BtnReset, BtnDel, BtnEdit};
    // Links each widget to its successor, 13 links for the 14 widgets; the bound i + 1 keeps the
    // last one from reading past the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    BtnAdd->setFocus();

    // Polls while a modal window of another kind is open; ShowReports starts it again as long as
    // reports have to wait.
    reportRetry_ = new QTimer(this);
    reportRetry_->setObjectName("ReportRetry");
    reportRetry_->setSingleShot(true);
    reportRetry_->setInterval(250);
    connect(reportRetry_, &QTimer::timeout, this, &TfrmMain::ShowReports);

    // Has to come after the status panels, whose texts the tray tip reads, and before the loop
    // below, which uses PopTray.
    BuildTray();
    // Any change of font belongs before the count panels are measured, as their size hints depend
    // on it.
    FitCaptionFont(this);
    ClearGroupBoxTitles(this);
    // The menus open in the menu bar's font, not the larger one the desktop gives popups.
    for (QMenu* menu : {File1, Tools1, PopTray})
        menu->setFont(menuBar()->font());
    // The count panels take the largest counts whole.
    const QString widest[2] = {"Alarms: 100000", "Alarms due today: 100000"};
    for (int p = 0; p < 2; ++p) {
        // The wide text is put in only to measure it, frame included, and then taken out again.
        // The panel keeps its first width, 70 or 124, unless the measured one is larger. The label
        // is set directly, because SetStatusText would announce a change.
        const QString shown = StatPanels[p]->text();
        StatPanels[p]->setText(widest[p]);
        StatPanels[p]->setFixedWidth(
            std::max(StatPanels[p]->width(), StatPanels[p]->sizeHint().width()));
        StatPanels[p]->setText(shown);
    }
    // Ties the window's size to its contents, so the user cannot resize it. The size is settled
    // before centring, which would otherwise work from the wrong one.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    CentreOnScreen(this);
}

// ---- Lists --------------------------------------------------------------------------------

void TfrmMain::ShowLists(StoredLists lists) {
    // Ends any edit in progress: the next Add then appends a row instead of replacing one of those
    // loaded here.
    editItem_ = QPersistentModelIndex();
    // Counted before the move below, after which lists.Alarms no longer holds the rows.
    const std::size_t count = lists.Alarms.size();
    Rows().Assign(std::move(lists.Alarms));
    SetRecentItems(lists.Recent);
    frmOpenWith_.LoadDefaultsTable(lists.Defaults);
    check_.SetLastCount(count);
}

StoredLists TfrmMain::CurrentLists() const {
    return {Rows().Rows(), RecentFiles(), frmOpenWith_.DefaultsTable()};
}

AlarmRows& TfrmMain::Rows() {
    return alarmModel_->Rows();
}

const AlarmRows& TfrmMain::Rows() const {
    return alarmModel_->Rows();
}

// Returns -1 when nothing is selected. A selected row gives an index for each of its columns, but
// selection is by whole rows and one at a time, so the first index is enough.
int TfrmMain::SelectedAlarmRow() const {
    const QModelIndexList selected = LstAlarm->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// The combo box items are the list itself, in their order; no second copy is kept in the window.
std::vector<std::string> TfrmMain::RecentFiles() const {
    std::vector<std::string> files;
    for (int i = 0; i < CmbFile->count(); ++i) {
        files.push_back(FromBytes(CmbFile->itemData(i, kBytesRole).toByteArray()));
    }
    return files;
}

void TfrmMain::ClearRecentFiles() {
    SetRecentItems({});
}

void TfrmMain::SetRecentItems(const std::vector<std::string>& files) {
    // Replacing the items keeps the text of the file field, bytes and all.
    const std::string text = FileText();
    CmbFile->clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Each item has two forms: the text for the eye, and the path's bytes, which RecentFiles
        // and a choice from the list read back.
        CmbFile->addItem(Shown(files[i]));
        CmbFile->setItemData(static_cast<int>(i), ToBytes(files[i]), kBytesRole);
    }
    // clear() also empties the field of an editable combo box, so the text saved above is put
    // back.
    SetFileText(text);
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

void TfrmMain::RemoveAlarmRow(int index) {
    // The edit ends with its row (its index becomes invalid), and the selection goes with it.
    if (index >= 0)
        Rows().RemoveRow(static_cast<std::size_t>(index));
}

// ---- The alarm timer ----------------------------------------------------------------------

void TfrmMain::SetStatusText(int panel, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Setting the same text again must not emit statusTextsChanged, which rebuilds the tray tip.
    if (StatPanels[panel]->text() == shown)
        return;
    StatPanels[panel]->setText(shown);
    emit statusTextsChanged();
}

void TfrmMain::TmrAlarmTimer() {
    // The check gets the model's own rows, not a copy, so a row it removes also leaves the view
    // and ends an edit of that row.
    TickResult result = check_.Tick(Rows());
    if (!result.errors.empty())
        ReportError(CheckErrorsReport(result.errors));
}

void TfrmMain::StartAlarmTimer() {
    ScheduleNextTick();
}

// Waits 1001 less the milliseconds already passed in this second. At .250 that is 751 ms, which
// ends at .001 of the next second; at .999 it is 2 ms. The wait is never zero, and because it is
// worked out anew each time, small delays do not add up.
void TfrmMain::ScheduleNextTick() {
    // Each tick falls just after the start of a wall-clock second, so a due alarm starts within
    // a few milliseconds of its minute.
    TmrAlarm->start(1001 - QTime::currentTime().msec());
}

void TfrmMain::ReportError(const std::string& message) {
    report_.ReportError(message);
}

// Runs from the queued call and from reportRetry_. When report_ returns true, the single-shot
// timer calls this again after 250 ms, and so on until the result is false.
void TfrmMain::ShowReports() {
    // A box or dialog that did not go through Box (another window's) makes the reports wait
    // until it has closed: a box opened now would run inside its event loop.
    if (report_.ShowReports(QApplication::activeModalWidget() != nullptr))
        reportRetry_->start();
}

MessageAnswer TfrmMain::Box(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) {
    // The event loop goes on while the box is open, so the alarm check may remove rows. A caller
    // must not use a row number read before the box; it has to read the selection again or hold a
    // persistent index.
    const forms::BoxAnswer answer = report_.Box(
        &reportOwner_, text, caption,
        icon == MessageIcon::Error ? forms::BoxIcon::Error : forms::BoxIcon::Information,
        buttons == MessageButtons::Ok ? forms::BoxButtons::Ok : forms::BoxButtons::YesNo);
    // Without a default case, a compiler that checks enum switches can point out an answer added
    // later. Callers compare with Yes, so any other answer means no.
    switch (answer) {
        case forms::BoxAnswer::Yes:
            return MessageAnswer::Yes;
        case forms::BoxAnswer::No:
            return MessageAnswer::No;
        case forms::BoxAnswer::Ok:
            break;
    }
    return MessageAnswer::Ok;
}

void TfrmMain::ShowWindowFront(QWidget* window) {
    if (window == nullptr)
        return;
    // show() leaves a window that is already open where it is, possibly behind others, so it is
    // also raised and activated.
    window->show();
    window->raise();
    window->activateWindow();
}

// ---- The editor ---------------------------------------------------------------------------

void TfrmMain::BtnAddClick() {
    // The checks run in the order file, '|', application, schedule. Each refusal returns before a
    // row is touched and leaves the editor as it was, so the user can correct it and press Add
    // again.
    const std::string file = FileText();
    const std::string app = OpenText();
    const std::string hour = FieldBytes(EdtHour);
    const std::string minute = FieldBytes(EdtMin);
    if (file.empty()) {
        Box("No file to open selected", kErrorCaption, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // '|' ends a stored cell: no text that Add stores may hold one.
    const std::vector<std::string> dates =
        RdoDate->isChecked() ? DateEntries() : std::vector<std::string>{};
    if (HoldsBar(file) || HoldsBar(app) || HoldsBar(hour) || HoldsBar(minute) ||
        std::any_of(dates.begin(), dates.end(), HoldsBar)) {
        Box(std::string(kBarRefusedMessage), kErrorCaption, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    if (app == kNoApplication &&
        Box("Unable to determine default application for this file\n\r"
            "It might not run correctly, Continue?",
            kErrorCaption, MessageIcon::Error, MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }

    std::string schedule;
    if (RdoDays->isChecked()) {
        std::array<bool, 7> days{};
        bool any = false;
        // The assignment is done first and its value is then or-ed into any, so one pass fills the
        // array and notes whether a day is ticked.
        for (int d = 0; d < 7; ++d)
            any |= days[static_cast<std::size_t>(d)] = ChkDays[d]->isChecked();
        if (!any) {
            Box("No days selected", kErrorCaption, MessageIcon::Error, MessageButtons::Ok);
            return;
        }
        schedule = BuildWeekdaysSchedule(days);
    } else if (RdoDate->isChecked()) {
        // These are the entries read before the question, so they are the ones tested for '|'
        // above.
        if (dates.empty()) {
            Box("No dates selected", kErrorCaption, MessageIcon::Error, MessageButtons::Ok);
            return;
        }
        schedule = BuildDatesSchedule(dates);
    } else {
        schedule = std::string(kDailySchedule);
    }
    const std::string time = BuildTimeText(hour, minute, RdoPm->isChecked());
    // The file and application were read before the question; the check may have changed
    // nothing of them, but the edited row may have gone meanwhile.
    AlarmRow row{std::move(schedule), time, file, app};
    // editItem_ is a persistent index and follows its row: an edit of row 5 points to row 4 once
    // row 2 is removed. When the edited row itself is removed it becomes invalid, and the alarm is
    // appended as a new one instead of overwriting a neighbour.
    if (editItem_.isValid()) {
        Rows().Replace(static_cast<std::size_t>(editItem_.row()), std::move(row));
    } else {
        Rows().Append(std::move(row));
    }

    std::vector<std::string> recent = RecentFiles();
    RememberRecentFile(recent, file);
    // Rebuilding the items keeps the field's text; BtnResetClick empties it afterwards.
    SetRecentItems(recent);
    BtnResetClick();
    // BtnResetClick leaves the edit open, so it is ended here; otherwise the next Add would
    // replace the same row again.
    editItem_ = QPersistentModelIndex();
}

void TfrmMain::BtnEditClick() {
    const int selected = SelectedAlarmRow();
    if (selected < 0) {
        Box("No alarm selected", kErrorCaption, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The cases below only tick day boxes and insert dates, so what the previous alarm left there
    // has to be cleared first. The selection in the list is not touched by this.
    BtnResetClick();
    editItem_ = alarmModel_->index(selected, 0);
    // A copy of the row: the texts used below do not depend on the list any more.
    const AlarmRow row = Rows().RowAt(static_cast<std::size_t>(selected));

    const LoadedSchedule schedule = ReadSchedule(row.Schedule);
    switch (schedule.kind) {
        case ScheduleKind::Daily:
            RdoDaily->setChecked(true);
            break;
        case ScheduleKind::Days:
            RdoDays->setChecked(true);
            for (int d = 0; d < 7; ++d) {
                if (schedule.days[static_cast<std::size_t>(d)])
                    ChkDays[d]->setChecked(true);
            }
            break;
        case ScheduleKind::Dates:
            RdoDate->setChecked(true);
            for (const std::string& entry : schedule.dates)
                InsertDate(entry);
            break;
    }

    try {
        // The time is split at its colons: in "07:30:PM" field 0 is 07, field 1 is 30 and field 2
        // is PM. Each text is put in its field before it is converted, so an hour that is no
        // number still shows; the minute, AM or PM, file and application are then not reached.
        const std::string hour = GetField(row.Time, 0, ':');
        SetFieldBytes(EdtHour, hour);
        UpHour->setPosition(StrToInt(hour));
        const std::string minute = GetField(row.Time, 1, ':');
        SetFieldBytes(EdtMin, minute);
        UpMin->setPosition(StrToInt(minute));
    } catch (const Error& e) {
        // Edit stops here; what it did so far stays.
        ReportError(e.what());
        return;
    }
    // The added colon closes the third field, which is the last in the text. Anything but AM, a
    // missing part included, is taken as PM.
    if (GetField(row.Time + ":", 2, ':') == "AM") {
        RdoAm->setChecked(true);
    } else {
        RdoPm->setChecked(true);
    }
    // Setting the file here does not run EdtFileChange, so the application stored with the alarm
    // is shown and not a newly looked-up one.
    SetFileText(row.File);
    SetOpenText(row.OpenWith);
}

void TfrmMain::BtnDelClick() {
    if (SelectedAlarmRow() < 0) {
        Box("No Alarm selected", kErrorCaption, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // If the chosen row is removed while the question is open, the handler in BuildWindow has
    // cleared the selection. SelectedAlarmRow then gives -1, which RemoveAlarmRow ignores, so a
    // Yes does not delete another alarm.
    if (Box("Are you sure you want to delete this alarm", "Check", MessageIcon::Information,
            MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // The check may have removed rows while the question was open: take the row selected now.
    RemoveAlarmRow(SelectedAlarmRow());
}

void TfrmMain::BtnResetClick() {
    // Checking one button unchecks the others of its group. The hour, the minute and editItem_ are
    // left alone: Reset during an edit empties the editor, and Add still goes to the edited row.
    RdoDaily->setChecked(true);
    RdoPm->setChecked(true);
    for (QCheckBox* box : ChkDays)
        box->setChecked(false);
    LstDate->clear();
    // Emptying the file field is an edit like the user's: the change handler runs when there
    // was a text to empty.
    if (!FileText().empty()) {
        SetFileText({});
        EdtFileChange();
    }
}

void TfrmMain::RdoDaysMouseUp() {
    PnlDay->show();
    PnlDay->raise();
}

void TfrmMain::RdoDateMouseUp() {
    // Both panels take the same place over the editor, so the one asked for is raised above the
    // other controls.
    PnlDate->show();
    PnlDate->raise();
}

void TfrmMain::BtnOkClick() {
    // Hiding keeps the ticks; BtnAddClick reads the boxes from the hidden panel. The date panel
    // works the same way.
    PnlDay->hide();
}

void TfrmMain::BtnOk2Click() {
    PnlDate->hide();
}

std::vector<std::string> TfrmMain::DateEntries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < LstDate->count(); ++i) {
        entries.push_back(FromBytes(LstDate->item(i)->data(kBytesRole).toByteArray()));
    }
    return entries;
}

void TfrmMain::InsertDate(const std::string& entry) {
    // The place comes from the entries already listed. Repeats are not refused here:
    // BtnAddDateClick tests for them first, while BtnEditClick inserts what the schedule holds.
    const std::size_t at = DateListPosition(DateEntries(), entry);
    auto* item = new QListWidgetItem(Shown(entry));
    item->setData(kBytesRole, ToBytes(entry));
    LstDate->insertItem(static_cast<int>(at), item);
}

void TfrmMain::BtnAddDateClick() {
    const QDate picked = DateAdd->date();
    const std::string entry = DateEntryText(std::chrono::year_month_day{
        std::chrono::year{picked.year()}, std::chrono::month{static_cast<unsigned>(picked.month())},
        std::chrono::day{static_cast<unsigned>(picked.day())}});
    const std::vector<std::string> entries = DateEntries();
    // Entries are compared as stored text, so the picked date has to be put through DateEntryText
    // before the search.
    if (std::find(entries.begin(), entries.end(), entry) != entries.end()) {
        Box("Date already in list", "Duplicate", MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    InsertDate(entry);
}

void TfrmMain::BtnDelDateClick() {
    const QList<QListWidgetItem*> selected = LstDate->selectedItems();
    if (selected.isEmpty())
        return;
    // Cleared first, so that the list does not select the next date in its place and a second
    // Delete removes nothing.
    LstDate->selectionModel()->clear();
    // Deleting an item also takes it out of its list. The pointer was fetched before the selection
    // was cleared and stays valid, since clearing does not touch the items.
    delete selected.first();
}

bool TfrmMain::UpDownChangingEx(UpDown* sender, int value, StepDirection direction) {
    QLineEdit* field = sender->tag() == kHourTag ? EdtHour : EdtMin;
    // StepRule decides and this handler carries it out. The outcome's text and position are
    // optional and applied only where given, and allow goes back to the spinner as the answer for
    // its own step.
    const StepOutcome outcome = StepRule(value, sender->minimum(), sender->maximum(), direction);
    if (outcome.text)
        SetFieldBytes(field, *outcome.text);
    if (outcome.position)
        sender->forcePosition(*outcome.position);
    return outcome.allow;
}

void TfrmMain::PrefillEditor() {
    // Runs at the window's first show and not in the constructor, so a program started hidden gets
    // the time at which its editor is first seen.
    const LocalDateTime now = services_.clock.Now();
    const TimePrefill prefill = PrefillTime(now);
    SetFieldBytes(EdtHour, TwoDigits(prefill.hour12));
    // The field and its spinner hold the number separately; both are set, so that the next step
    // starts from the number shown.
    UpHour->setPosition(prefill.hour12);
    SetFieldBytes(EdtMin, TwoDigits(prefill.minute));
    UpMin->setPosition(prefill.minute);
    (prefill.pm ? RdoPm : RdoAm)->setChecked(true);
    // A chrono month or day converts to unsigned only, hence the two casts on the way to QDate's
    // int.
    DateAdd->setDate(QDate(static_cast<int>(now.date.year()),
                           static_cast<int>(static_cast<unsigned>(now.date.month())),
                           static_cast<int>(static_cast<unsigned>(now.date.day()))));
}

// ---- The file choice ----------------------------------------------------------------------

void TfrmMain::EdtFileChange() {
    const std::string path = FileText();
    try {
        // Runs on each typed character, so the path is often incomplete; whether the file exists
        // is passed along. The Open-with table is read afresh each time, so changes made in that
        // window count at once.
        SetOpenText(ResolveOpenWith(path, services_.fileExists(path), frmOpenWith_.DefaultsTable(),
                                    services_.associations));
    } catch (const Error& e) {
        ReportError(e.what());  // the application field keeps its text
    }
}

void TfrmMain::SpdOpenClick() {
    SetFileText(services_.browseForFile(this, "Add File", "", kAllFilesFilter));
    // Text set by code does not emit textEdited, so the application is looked up by this call.
    EdtFileChange();
}

void TfrmMain::SpdOpen2Click() {
    const std::string app = OpenText();
    // An entry of kSelfApplication is not open to change here, so no dialog is shown for it.
    if (app == kSelfApplication)
        return;
    // The dialog starts in the present application's folder. EdtFileChange is not called
    // afterwards: it would look the application up again and overwrite the choice.
    SetOpenText(services_.browseForFile(this, "Default Application", ExtractFilePath(app),
                                        kProgramsFilter));
}

void TfrmMain::EdtOpenDblClick() {
    // What counts is what the two fields show now; the texts stay in the Open-with window's
    // fields after a refusal, where the user finds them when the window is next shown.
    frmOpenWith_.SetExtText(ExtractFileExt(FileText()));
    // Both texts have to be set before AddFromFields, which works from those fields.
    frmOpenWith_.SetDefText(OpenText());
    frmOpenWith_.AddFromFields(this);
}

// ---- Events -------------------------------------------------------------------------------

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == EdtHour || watched == EdtMin) && event->type() == QEvent::KeyPress) {
        // A typed character other than a digit is discarded; keys that type none (Tab, the
        // arrows, Backspace, Ctrl+V ...) go on, and what they paste is filtered by the field.
        return !DigitFieldTakesKey(*static_cast<QKeyEvent*>(event));
    }
    // The release is not swallowed: the filter runs before the button handles it, so the panel
    // opens first and the button is then checked in its usual way.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == RdoDays)
            RdoDaysMouseUp();
        if (watched == RdoDate)
            RdoDateMouseUp();
    }
    // EdtOpen is read-only, so a double-click is free to serve as the command that stores its
    // application for the file's extension.
    if (watched == EdtOpen && event->type() == QEvent::MouseButtonDblClick) {
        EdtOpenDblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vantrel
