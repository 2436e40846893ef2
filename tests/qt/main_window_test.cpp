// The main window driven through its real widgets, with a fake clock, a recording launcher and
// scripted message boxes.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <deque>
#include <set>

#include "caption_fit.h"
#include "qt/cells.h"
#include "qt/untMain.h"
#include "qt/untOpenWith.h"
#include "support/open_with_services.h"
#include "window_fixture.h"

using namespace vantrel;
using namespace std::chrono;

using namespace vantrel::testing;

class MainWindowTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    RecordingLauncher launcher;
    FakeBoxes boxes;
    Associations associations;
    std::set<std::string> files{"/home/u/notes.txt", "/home/u/song.mp3", "/home/u/b.txt"};
    FakeFileDialog browse;
    std::unique_ptr<TfrmOpenWith> openWith;
    std::unique_ptr<TfrmMain> w;

    void Type(QWidget* field, const QString& text) { QTest::keyClicks(field, text); }
    void ChooseFile(const std::string& path) {
        w->CmbFile->lineEdit()->clear();
        Type(w->CmbFile->lineEdit(), QString::fromStdString(path));
    }
    void SetTime(const QString& hour, const QString& minute, bool pm) {
        w->EdtHour->setText(hour);
        w->EdtMin->setText(minute);
        (pm ? w->RdoPm : w->RdoAm)->setChecked(true);
    }
    AlarmRow RowAt(int i) { return w->Rows().Rows().at(static_cast<std::size_t>(i)); }
    // The rows as the list shows them, counted by its model.
    int ListRows() { return w->LstAlarm->model()->rowCount(); }
    QModelIndex ListIndex(int row) { return w->LstAlarm->model()->index(row, 0); }
    void Select(int row) { w->LstAlarm->setCurrentIndex(ListIndex(row)); }
    bool AnySelected() { return w->LstAlarm->selectionModel()->hasSelection(); }
    void ProcessQueued() { QCoreApplication::processEvents(); }
    void Activate() {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // The chosen buttons of the schedule and the AM/PM groups, joined by '+'.
    QString Chosen() {
        QString chosen;
        for (QRadioButton* b : {w->RdoDaily, w->RdoDays, w->RdoDate, w->RdoAm, w->RdoPm}) {
            if (b->isChecked())
                chosen += (chosen.isEmpty() ? "" : "+") + b->objectName();
        }
        return chosen;
    }
    std::vector<std::string> Dates() {
        std::vector<std::string> d;
        for (int i = 0; i < w->LstDate->count(); ++i)
            d.push_back(w->LstDate->item(i)->text().toStdString());
        return d;
    }

  private slots:
    void init() {
        boxes = {};
        launcher.started.clear();
        browse = {};
        openWith = std::make_unique<TfrmOpenWith>(NoDesktopOpenWithServices());
        MainServices services{clock,
                              launcher,
                              boxes,
                              associations,
                              [this](const std::string& p) { return files.count(p) > 0; },
                              browse};
        w = std::make_unique<TfrmMain>(services, *openWith);
        w->show();
        w->PrefillEditor();
    }
    void cleanup() {
        w.reset();
        openWith.reset();
    }

    void addsDailyWeekdayAndDateAlarms() {
        ChooseFile("/home/u/notes.txt");
        QCOMPARE(w->OpenText(), std::string("/usr/bin/editor"));
        SetTime("07", "30", false);
        w->BtnAddClick();

        ChooseFile("/home/u/notes.txt");
        w->RdoDays->setChecked(true);
        w->ChkDays[6]->setChecked(true);
        w->ChkDays[0]->setChecked(true);
        w->ChkDays[3]->setChecked(true);
        SetTime("7", "5", true);  // typed texts are stored unchanged
        w->BtnAddClick();

        ChooseFile("/home/u/notes.txt");
        w->RdoDate->setChecked(true);
        w->DateAdd->setDate(QDate(2025, 3, 12));
        w->BtnAddDateClick();
        w->DateAdd->setDate(QDate(2025, 3, 5));
        w->BtnAddDateClick();
        SetTime("09", "00", false);
        w->BtnAddClick();

        QCOMPARE(ListRows(), 3);
        QCOMPARE(RowAt(0), (AlarmRow{"DAILY", "07:30:AM", "/home/u/notes.txt", "/usr/bin/editor"}));
        QCOMPARE(RowAt(1).Schedule, std::string("DAYS(Sun, Wed, Sat)"));
        QCOMPARE(RowAt(1).Time, std::string("7:5:PM"));
        QCOMPARE(RowAt(2).Schedule, std::string("DATES(05/03/2025, 12/03/2025)"));
        QCOMPARE(w->RecentFiles(), std::vector<std::string>{"/home/u/notes.txt"});
        QVERIFY(boxes.shown.empty());
        // Reset after each Add: Daily, PM, nothing ticked, no dates, empty file, "?".
        QVERIFY(w->RdoDaily->isChecked() && w->RdoPm->isChecked());
        QVERIFY(Dates().empty());
        QCOMPARE(w->FileText(), std::string());
        QCOMPARE(w->OpenText(), std::string("?"));

        // The second Add in a row finds the file field emptied.
        w->BtnAddClick();
        QCOMPARE(boxes.shown.back().text, std::string("No file to open selected"));
        QCOMPARE(boxes.shown.back().caption, std::string("Error"));
        QCOMPARE(ListRows(), 3);
    }

    void unknownApplicationAsksAndBarIsRefusedFirst() {
        ChooseFile("/home/u/song.mp3");
        QCOMPARE(w->OpenText(), std::string("?"));
        boxes.answers = {forms::BoxAnswer::No};
        w->BtnAddClick();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text,
                 std::string("Unable to determine default application for this file\n\rIt might "
                             "not run correctly, Continue?"));
        QCOMPARE(boxes.shown[0].buttons, forms::BoxButtons::YesNo);
        QCOMPARE(ListRows(), 0);
        QCOMPARE(w->FileText(), std::string("/home/u/song.mp3"));

        boxes.answers = {forms::BoxAnswer::Yes};
        w->BtnAddClick();
        QCOMPARE(ListRows(), 1);
        QCOMPARE(RowAt(0).OpenWith, std::string("?"));

        ChooseFile("/home/u/a|b.mp3");  // missing, so "?" too: the bar is refused before asking
        boxes.shown.clear();
        w->BtnAddClick();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text,
                 std::string("The character '|' cannot be used in a path or an extension"));
        QCOMPARE(boxes.shown[0].caption, std::string("Error"));
        QCOMPARE(ListRows(), 1);
    }

    void editResetAddReplacesAndFailedChecksKeepTheRow() {
        w->ShowLists({{{"DAILY", "07:30:AM", "/home/u/notes.txt", "/usr/bin/editor"},
                       {"DAYS(Mon, Fri)", "07:05:pm", "/home/u/b.txt", "/usr/bin/editor"}},
                      {},
                      {},
                      0,
                      {}});
        Select(1);
        w->BtnEditClick();
        QVERIFY(w->RdoDays->isChecked());
        QVERIFY(w->ChkDays[1]->isChecked() && w->ChkDays[5]->isChecked());
        QVERIFY(!w->ChkDays[0]->isChecked());
        QVERIFY(!w->PnlDay->isVisible());
        QCOMPARE(w->EdtHour->text(), QString("07"));
        QCOMPARE(w->EdtMin->text(), QString("05"));
        QVERIFY(w->RdoPm->isChecked());  // anything but AM is PM
        QCOMPARE(w->FileText(), std::string("/home/u/b.txt"));

        // Days chosen with none ticked: refused, the edited row keeps its cells.
        for (QCheckBox* box : w->ChkDays)
            box->setChecked(false);
        w->BtnAddClick();
        QCOMPARE(boxes.shown.back().text, std::string("No days selected"));
        QCOMPARE(RowAt(1).Schedule, std::string("DAYS(Mon, Fri)"));

        // Reset does not end the edit: Add replaces the row in place.
        w->BtnResetClick();
        ChooseFile("/home/u/notes.txt");
        SetTime("08", "15", false);
        w->BtnAddClick();
        QCOMPARE(ListRows(), 2);
        QCOMPARE(RowAt(1), (AlarmRow{"DAILY", "08:15:AM", "/home/u/notes.txt", "/usr/bin/editor"}));
        QCOMPARE(w->EditItem(), -1);
    }

    void editedRowThatGoesMakesAddAppend() {
        w->ShowLists({{{"DAILY", "07:30:AM", "/home/u/notes.txt", "/usr/bin/editor"},
                       {"DATES(05/03/2025)", "09:00:AM", "/home/u/b.txt", "/usr/bin/editor"}},
                      {},
                      {},
                      0,
                      {}});
        // Deleted by the user.
        Select(0);
        w->BtnEditClick();
        boxes.answers = {forms::BoxAnswer::Yes};
        w->BtnDelClick();
        QCOMPARE(w->EditItem(), -1);
        QCOMPARE(ListRows(), 1);

        // Removed by the check: the dates row comes due on its last date at 09:00.
        Select(0);
        w->BtnEditClick();
        QCOMPARE(w->EditItem(), 0);
        QCOMPARE(Dates(), std::vector<std::string>{"05/03/2025"});
        w->TmrAlarmTimer();
        QCOMPARE(launcher.started, std::vector<std::string>{"/home/u/b.txt"});
        QCOMPARE(ListRows(), 0);
        QCOMPARE(w->EditItem(), -1);
        w->BtnAddClick();
        QCOMPARE(ListRows(), 1);
        QCOMPARE(w->StatusText(0), std::string("Alarms: 1"));
    }

    void theEditedAndSelectedRowFollowTheirAlarmWhenTheCheckRemovesRowsAbove() {
        w->ShowLists({{{"DATES(05/03/2025)", "09:00:AM", "due", "x"},
                       {"DAILY", "07:30:AM", "a", "x"},
                       {"DAILY", "08:00:AM", "c", "x"}},
                      {},
                      {},
                      0,
                      {}});
        Select(2);
        w->BtnEditClick();
        QCOMPARE(w->EditItem(), 2);
        w->TmrAlarmTimer();
        QCOMPARE(ListRows(), 2);
        QCOMPARE(w->EditItem(), 1);
        QVERIFY(w->LstAlarm->selectionModel()->isRowSelected(1, {}));

        // Add replaces the edited alarm where it is now; Delete takes the alarm still selected.
        ChooseFile("/home/u/notes.txt");
        SetTime("08", "15", false);
        w->BtnAddClick();
        QCOMPARE(ListRows(), 2);
        QCOMPARE(RowAt(0).File, std::string("a"));
        QCOMPARE(RowAt(1), (AlarmRow{"DAILY", "08:15:AM", "/home/u/notes.txt", "/usr/bin/editor"}));
        boxes.answers = {forms::BoxAnswer::Yes};
        w->BtnDelClick();
        QCOMPARE(ListRows(), 1);
        QCOMPARE(RowAt(0).File, std::string("a"));
    }

    void editOfDamagedTimes() {
        w->ShowLists({{{"DAILY", ":05:PM", "/home/u/notes.txt", "/usr/bin/editor"},
                       {"DAILY", "45:61:AM", "/home/u/b.txt", "/usr/bin/editor"},
                       {"DAILY", "00:30:AM", "/home/u/b.txt", "/usr/bin/editor"}},
                      {},
                      {},
                      0,
                      {}});
        w->EdtMin->setText("17");
        Select(0);
        w->BtnEditClick();
        QVERIFY(boxes.shown.empty());  // reported after the handler
        ProcessQueued();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, std::string("'' is not a valid integer value."));
        QCOMPARE(boxes.shown[0].caption, std::string("Vantrel"));
        QCOMPARE(w->EdtHour->text(), QString());
        QCOMPARE(w->EdtMin->text(), QString("17"));
        QVERIFY(w->RdoPm->isChecked());
        QCOMPARE(w->FileText(), std::string());
        QCOMPARE(w->EditItem(), 0);

        // Out-of-range numbers keep the row's texts; the spinners stay in range.
        for (int row : {1, 2}) {
            Select(row);
            w->BtnEditClick();
            QCOMPARE(w->EdtHour->text(), row == 1 ? QString("45") : QString("00"));
            QVERIFY(w->UpHour->position() >= 1 && w->UpHour->position() <= 12);
            QVERIFY(w->UpMin->position() >= 0 && w->UpMin->position() <= 59);
        }
        QCOMPARE(w->EdtMin->text(), QString("30"));
        QVERIFY(w->RdoAm->isChecked());
    }

    void spinnersWrapAtBothEnds() {
        struct Case {
            UpDown* spinner;
            QLineEdit* field;
            int from;
            bool up;
            QString text;
            int position;
        };
        const Case cases[] = {
            {w->UpHour, w->EdtHour, 12, true, "01", 1}, {w->UpHour, w->EdtHour, 1, false, "12", 12},
            {w->UpHour, w->EdtHour, 5, true, "06", 6},  {w->UpHour, w->EdtHour, 10, false, "09", 9},
            {w->UpMin, w->EdtMin, 59, true, "00", 0},   {w->UpMin, w->EdtMin, 0, false, "59", 59},
            {w->UpMin, w->EdtMin, 5, true, "06", 6}};
        for (const Case& c : cases) {
            c.spinner->forcePosition(c.from);
            QTest::mouseClick(c.up ? c.spinner->upButton() : c.spinner->downButton(),
                              Qt::LeftButton);
            QCOMPARE(c.field->text(), c.text);
            QCOMPARE(c.spinner->position(), c.position);
        }
    }

    void hourAndMinuteTakeDigitsOnly() {
        Activate();
        for (QLineEdit* field : {w->EdtHour, w->EdtMin}) {
            field->setText("1");
            field->setFocus();
            field->end(false);
            QTest::keyClicks(field, "a-x ");
            QCOMPARE(field->text(), QString("1"));
            QTest::keyClick(field, '7');
            QCOMPARE(field->text(), QString("17"));
            // Keys that type no character edit as usual, Backspace included.
            QTest::keyClick(field, Qt::Key_Left);
            QTest::keyClick(field, Qt::Key_Delete);
            QCOMPARE(field->text(), QString("1"));
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, '2');
            QTest::keyClick(field, Qt::Key_Home);
            QTest::keyClick(field, '0');
            QCOMPARE(field->text(), QString("012"));
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Backspace);
            QCOMPARE(field->text(), QString("01"));
        }
    }

    void pastedAndDroppedTextKeepsOnlyItsDigits() {
        Activate();
        struct Way {
            const char* name;
            std::function<void(QLineEdit*)> paste;
        };
        const Way ways[] = {
            {"Ctrl+V", [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier); }},
            {"Shift+Insert",
             [](QLineEdit* f) { QTest::keyClick(f, Qt::Key_Insert, Qt::ShiftModifier); }},
            {"the context menu's Paste", [](QLineEdit* f) { f->paste(); }},
            {"a drop",
             [](QLineEdit* f) {
                 QMimeData data;
                 data.setText(QGuiApplication::clipboard()->text());
                 const QPointF at(f->width() - 2, f->height() / 2);
                 QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                       Qt::NoModifier);
                 QApplication::sendEvent(f, &enter);
                 QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(f, &drop);
             }},
        };
        for (const Way& way : ways) {
            for (QLineEdit* field : {w->EdtHour, w->EdtMin}) {
                field->clear();
                field->setFocus();
                QGuiApplication::clipboard()->setText("7|");
                way.paste(field);
                QVERIFY2(field->text() == "7", way.name);
                QGuiApplication::clipboard()->setText("a 3-x5\n");
                way.paste(field);
                QVERIFY2(field->text() == "735", way.name);
            }
        }
        // Text that code writes stays as it is: Edit shows a damaged row's time unchanged.
        w->ShowLists(
            {{{"DAILY", "4x:05:AM", "/home/u/notes.txt", "/usr/bin/editor"}}, {}, {}, 0, {}});
        Select(0);
        w->BtnEditClick();
        ProcessQueued();
        QCOMPARE(w->EdtHour->text(), QString("4x"));
        QCOMPARE(boxes.shown.back().text, std::string("'4x' is not a valid integer value."));
    }

    void addRefusesABarInTheTimeBeforeAnyQuestion() {
        const std::pair<const char*, const char*> times[] = {{"7|", "30"}, {"07", "3|0"}};
        for (auto [hour, minute] : times) {
            boxes = {};
            ChooseFile("/home/u/song.mp3");  // "?": Add would ask before going on
            SetFieldBytes(w->EdtHour, hour);
            SetFieldBytes(w->EdtMin, minute);
            boxes.answers = {forms::BoxAnswer::Yes};
            w->BtnAddClick();
            QCOMPARE(boxes.shown.size(), std::size_t(1));
            QCOMPARE(boxes.shown[0].text,
                     std::string("The character '|' cannot be used in a path or an extension"));
            QCOMPARE(boxes.shown[0].caption, std::string("Error"));
            QCOMPARE(ListRows(), 0);
            QCOMPARE(w->FileText(), std::string("/home/u/song.mp3"));
        }
    }

    void tabWalksThroughEveryFieldButNotTheBrowseButtons() {
        Activate();
        w->BtnAdd->setFocus();
        QList<QWidget*> walk{w->BtnAdd};
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == w->BtnAdd)
                break;
            walk << now;
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->BtnAdd));
        const qsizetype hour = walk.indexOf(w->EdtHour);
        QVERIFY(hour >= 0);
        QCOMPARE(walk.value(hour + 1), static_cast<QWidget*>(w->EdtMin));
        for (QWidget* stop : {static_cast<QWidget*>(w->CmbFile), static_cast<QWidget*>(w->BtnEdit)})
            QVERIFY(walk.contains(stop));
        QVERIFY(!walk.contains(w->SpdOpen) && !walk.contains(w->SpdOpen2));
        QCOMPARE(w->SpdOpen->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w->SpdOpen2->focusPolicy(), Qt::NoFocus);
        // And back.
        w->EdtMin->setFocus();
        QTest::keyClick(w->EdtMin, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->EdtHour));
        QTest::keyClick(w->EdtHour, Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget() != w->EdtHour);
    }

    void chosenScheduleAndHalfOfTheDayStayChosen() {
        Activate();
        // Edit a weekdays row, look at its days, tick one more, Add: still a weekdays row.
        w->ShowLists(
            {{{"DAYS(Mon, Fri)", "07:05:AM", "/home/u/b.txt", "/usr/bin/editor"}}, {}, {}, 0, {}});
        Select(0);
        Click(w->BtnEdit);
        QCOMPARE(Chosen(), QString("RdoDays+RdoAm"));
        Click(w->RdoDays);
        QVERIFY(w->PnlDay->isVisible());
        QCOMPARE(Chosen(), QString("RdoDays+RdoAm"));
        Click(w->ChkDays[3]);
        Click(w->BtnOk);
        Click(w->BtnAdd);
        QCOMPARE(RowAt(0).Schedule, std::string("DAYS(Mon, Wed, Fri)"));
        QCOMPARE(RowAt(0).Time, std::string("07:05:AM"));

        // Every way of choosing the chosen button again keeps it, and the other group as it
        // was; code can choose a button but not leave a group with none.
        struct Way {
            const char* name;
            std::function<void(QRadioButton*)> act;
        };
        const Way ways[] = {
            {"click", [this](QRadioButton* b) { Click(b); }},
            {"Space",
             [](QRadioButton* b) {
                 b->setFocus();
                 QTest::keyClick(b, Qt::Key_Space);
             }},
            {"code", [](QRadioButton* b) { b->setChecked(false); }},
        };
        const std::pair<QRadioButton*, QRadioButton*> choices[] = {{w->RdoDaily, w->RdoPm},
                                                                   {w->RdoDays, w->RdoAm},
                                                                   {w->RdoDate, w->RdoPm},
                                                                   {w->RdoDaily, w->RdoAm}};
        for (const Way& way : ways) {
            for (auto [schedule, half] : choices) {
                schedule->setChecked(true);
                half->setChecked(true);
                const QString before = Chosen();
                QCOMPARE(before, schedule->objectName() + "+" + half->objectName());
                way.act(schedule);
                QVERIFY2(Chosen() == before, qPrintable(QString(way.name) + ": " + Chosen()));
                way.act(half);
                QVERIFY2(Chosen() == before, qPrintable(QString(way.name) + ": " + Chosen()));
                w->PnlDay->hide();
                w->PnlDate->hide();
            }
        }
        // The arrow keys move the choice within a group only.
        w->RdoDaily->setChecked(true);
        w->RdoAm->setChecked(true);
        w->RdoDaily->setFocus();
        QTest::keyClick(w->RdoDaily, Qt::Key_Right);
        QCOMPARE(Chosen(), QString("RdoDays+RdoAm"));
        w->RdoAm->setFocus();
        QTest::keyClick(w->RdoAm, Qt::Key_Down);
        QCOMPARE(Chosen(), QString("RdoDays+RdoPm"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(Chosen().startsWith("RdoDays+"));
        QCOMPARE(Chosen().count('+'), 1);
    }

    void dateListKeepsCalendarOrderWithoutDuplicates() {
        for (QDate d : {QDate(2025, 1, 10), QDate(2025, 1, 2), QDate(2025, 2, 1),
                        QDate(2025, 1, 31), QDate(2024, 12, 31)}) {
            w->DateAdd->setDate(d);
            w->BtnAddDateClick();
        }
        QCOMPARE(Dates(), (std::vector<std::string>{"31/12/2024", "02/01/2025", "10/01/2025",
                                                    "31/01/2025", "01/02/2025"}));
        w->DateAdd->setDate(QDate(2025, 1, 2));
        w->BtnAddDateClick();
        QCOMPARE(boxes.shown.back().text, std::string("Date already in list"));
        QCOMPARE(boxes.shown.back().caption, std::string("Duplicate"));
        QCOMPARE(Dates().size(), std::size_t(5));
        w->BtnDelDateClick();  // nothing selected: nothing happens
        QCOMPARE(Dates().size(), std::size_t(5));
        w->LstDate->setCurrentRow(1);
        w->BtnDelDateClick();
        QCOMPARE(Dates()[1], std::string("10/01/2025"));
    }

    void aDeletedDateLeavesNoneSelected() {
        for (int day : {3, 4, 5}) {
            w->DateAdd->setDate(QDate(2025, 3, day));
            w->BtnAddDateClick();
        }
        w->RdoDateMouseUp();
        QListWidgetItem* middle = w->LstDate->item(1);
        QTest::mouseClick(w->LstDate->viewport(), Qt::LeftButton, {},
                          w->LstDate->visualItemRect(middle).center());
        QCOMPARE(w->LstDate->selectedItems(), QList<QListWidgetItem*>{middle});
        Click(w->BtnDelDate);
        QVERIFY(w->LstDate->selectedItems().isEmpty());
        Click(w->BtnDelDate);
        QCOMPARE(Dates(), (std::vector<std::string>{"03/03/2025", "05/03/2025"}));
    }

    void aRowTheCheckRemovesTakesNoSelectionAlong() {
        // Whether the removed row was selected or only the current one, its neighbour must not
        // become selected in its place, so a Delete answered afterwards removes nothing.
        const LocalDateTime start = clock.t;
        for (bool selected : {true, false}) {
            w->ShowLists({{{"DAILY", "07:30:AM", "a", "x"},
                           {"DATES(05/03/2025)", "09:00:AM", "due", "x"},
                           {"DAILY", "08:00:AM", "c", "x"}},
                          {},
                          {},
                          0,
                          {}});
            w->LstAlarm->selectionModel()->setCurrentIndex(
                ListIndex(1), selected
                                  ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                  : QItemSelectionModel::Clear);
            w->TmrAlarmTimer();
            QCOMPARE(ListRows(), 2);
            QVERIFY2(!AnySelected(), selected ? "selected" : "current");
            boxes.answers = {forms::BoxAnswer::Yes};
            w->BtnDelClick();
            QCOMPARE(ListRows(), 2);
            clock.t.date = sys_days{clock.t.date} + days{1};  // the next day: the date expired
        }
        clock.t = start;
    }

    void deleteAsksAndTakesTheRowSelectedWhenAnswered() {
        w->ShowLists({{{"DAILY", "07:30:AM", "a", "x"},
                       {"DATES(05/03/2025)", "09:00:AM", "due", "x"},
                       {"DAILY", "08:00:AM", "c", "x"}},
                      {},
                      {},
                      0,
                      {}});
        Select(0);
        boxes.answers = {forms::BoxAnswer::No};
        w->BtnDelClick();
        QCOMPARE(boxes.shown.back().caption, std::string("Check"));
        QCOMPARE(boxes.shown.back().icon, forms::BoxIcon::Information);
        QCOMPARE(ListRows(), 3);

        // The check removes the asked-about row while the question is open.
        Select(1);
        boxes.answers = {forms::BoxAnswer::Yes};
        boxes.whileOpen = [this] { w->TmrAlarmTimer(); };
        w->BtnDelClick();
        QCOMPARE(ListRows(), 2);
        QCOMPARE(RowAt(0).File, std::string("a"));
        QCOMPARE(RowAt(1).File, std::string("c"));

        w->LstAlarm->clearSelection();
        w->BtnDelClick();
        QCOMPARE(boxes.shown.back().text, std::string("No Alarm selected"));
        w->BtnEditClick();
        QCOMPARE(boxes.shown.back().text, std::string("No alarm selected"));
    }

    void fileFieldAddsNoItemOnReturnAndPanelsShowOnAnyRelease() {
        ChooseFile("/home/u/notes.txt");
        QTest::keyClick(w->CmbFile->lineEdit(), Qt::Key_Return);
        QCOMPARE(w->CmbFile->count(), 0);

        QTest::mouseRelease(w->RdoDays, Qt::RightButton);
        QVERIFY(w->PnlDay->isVisible());
        QVERIFY(w->RdoDaily->isChecked());
        w->BtnOkClick();
        QVERIFY(!w->PnlDay->isVisible());
        QTest::mouseClick(w->RdoDate, Qt::LeftButton);
        QVERIFY(w->PnlDate->isVisible());
        QVERIFY(w->RdoDate->isChecked());
    }

    void browseButtons() {
        browse.answer = "/home/u/notes.txt";
        w->SpdOpenClick();
        QCOMPARE(w->FileText(), std::string("/home/u/notes.txt"));
        QCOMPARE(w->OpenText(), std::string("/usr/bin/editor"));
        browse.answer = "";
        w->SpdOpen2Click();
        QCOMPARE(browse.calls.back().title + "|" + browse.calls.back().folder,
                 std::string("Default Application|/usr/bin/"));
        QCOMPARE(w->OpenText(), std::string());
        w->SetOpenText("Self");
        w->SpdOpen2Click();
        QCOMPARE(browse.calls.size(), std::size_t(2));
        w->SpdOpenClick();  // a cancel empties the file field
        QCOMPARE(w->FileText(), std::string());
        QCOMPARE(w->OpenText(), std::string("?"));
    }

    void bytesComeBackUnchanged() {
        const std::string file = "/home/u/caf\xE9-\xFF.txt";
        const std::string app = "/opt/\xE9\xFF/app";
        files.insert(file);
        w->ShowLists({{{"DAILY", "07:30:AM", file, app}}, {file}, {{".t\xE9", app}}, 0, {}});
        Select(0);
        w->BtnEditClick();
        QCOMPARE(w->FileText(), file);
        QCOMPARE(w->OpenText(), app);
        w->BtnAddClick();
        // The list shows the bytes decoded, as a file name is shown, and keeps them as they came.
        const QAbstractItemModel* list = w->LstAlarm->model();
        QCOMPARE(list->index(0, 2).data().toString(), QFile::decodeName(ToBytes(file)));
        QCOMPARE(list->index(0, 3).data().toString(), QFile::decodeName(ToBytes(app)));
        const StoredLists lists = w->CurrentLists();
        QCOMPARE(lists.Alarms.at(0), (AlarmRow{"DAILY", "07:30:AM", file, app}));
        QCOMPARE(lists.Recent, std::vector<std::string>{file});
        QCOMPARE(lists.Defaults.at(0).Ext, std::string(".t\xE9"));
    }

    void checkErrorsComeInOneBoxAndNeverInsideAnother() {
        std::vector<AlarmRow> damaged;
        for (int i = 0; i < 6000; ++i)
            damaged.push_back(
                {"DATES(31/02/2025)", "09:00:AM", "/home/u/" + std::to_string(i), "x"});
        w->ShowLists({damaged, {}, {}, 0, {}});
        boxes.whileEachOpen = [] { QCoreApplication::processEvents(); };
        // The check runs while a question is open; its report waits for the answer.
        Select(0);
        boxes.answers = {forms::BoxAnswer::No};
        boxes.whileOpen = [this] { w->TmrAlarmTimer(); };
        w->BtnDelClick();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QTRY_COMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(boxes.shown[1].text,
                 std::string("Invalid argument to date encode. 5999 more alarms have a final date "
                             "that cannot be read."));
        QCOMPARE(boxes.shown[1].caption, std::string("Vantrel"));
        // Reports made while a report is open follow it, one after another.
        boxes.whileOpen = [this] {
            w->ReportError("first");
            w->ReportError("second");
        };
        w->ReportError("zero");
        QTRY_COMPARE(boxes.shown.size(), std::size_t(5));
        QCOMPARE(boxes.shown[2].text, std::string("zero."));
        QCOMPARE(boxes.shown[3].text, std::string("first."));
        QCOMPARE(boxes.shown[4].text, std::string("second."));
        QCOMPARE(boxes.deepest, 1);
        ProcessQueued();
        QCOMPARE(boxes.shown.size(), std::size_t(5));
    }

    // The tray tip's text, whole, is checked where the tray is (tipShowsTheTwoCounts); here the
    // menus as they open and the count panels at the largest counts.
    void menusAndStatusPanelsShowWhole() {
        QStringList cut = MenuItemsCut(w->menuBar());
        for (QMenu* menu : {w->File1, w->Tools1, w->PopTray}) {
            // The menus open in the bar's text size, not the larger one desktops give popups.
            QCOMPARE(QFontInfo(menu->font()).pixelSize(),
                     QFontInfo(w->menuBar()->font()).pixelSize());
            menu->popup(w->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            cut << MenuItemsCut(menu);
            menu->hide();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        const QString widest[2] = {"Alarms: 100000", "Alarms due today: 100000"};
        for (int p = 0; p < 2; ++p)
            w->StatPanels[p]->setText(widest[p]);
        const QStringList bad = CaptionsThatDoNotFit(w->Stat);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
    }

    void everyCaptionFitsItsControl() {
        w->PnlDay->show();
        w->PnlDate->show();
        // Group box titles and the alarm list's column captions among them.
        const QStringList bad = CaptionsThatDoNotFit(w.get());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
        const QStringList headers = {"Date\\s", "Time", "File", "Open With"};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(w->LstAlarm->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        QCOMPARE(w->centralWidget()->size(), QSize(433, 395));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
