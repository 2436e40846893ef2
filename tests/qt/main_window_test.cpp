// The main window used as a person uses it: its controls found by their layout names, clicked
// and typed into, with a fake clock, a recording launcher and scripted message boxes. The rules
// behind the handlers are tested over fakes in tests/forms; here, that the window's widgets
// reach them and show what they leave.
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
#include "qt/up_down.h"
#include "support/open_with_services.h"
#include "window_fixture.h"

using namespace vantrel;
using namespace std::chrono;

using namespace vantrel::testing;

// init builds a new window for each test, while the object and its fakes live through the whole
// run. init resets boxes, browse and the launcher's record; clock, associations and files carry
// over, so a test that moves the clock puts it back. A test acts on widgets through W and the
// helpers below, then compares the widgets, the form's state and what the fakes recorded.
class MainWindowTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    RecordingLauncher launcher;
    FakeBoxes boxes;
    Associations associations;
    std::set<std::string> files{"/home/u/notes.txt", "/home/u/song.mp3", "/home/u/b.txt"};
    FakeFileDialog browse;
    // Declared before w, which is built on it, so that it is also destroyed after w.
    std::unique_ptr<TfrmOpenWith> openWith;
    std::unique_ptr<TfrmMain> w;

    template <typename T = QWidget>
    T* W(const char* name) {
        return Find<T>(w.get(), name);
    }
    QLineEdit* FileField() { return W<QComboBox>("CmbFile")->lineEdit(); }
    std::string FileText() { return FieldBytes(FileField()); }
    std::string OpenText() { return FieldBytes(W<QLineEdit>("EdtOpen")); }
    QTreeView* List() { return W<QTreeView>("LstAlarm"); }
    QListWidget* DateList() { return W<QListWidget>("LstDate"); }

    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void Click(const char* name) { Click(W(name)); }
    // Types over what the field shows.
    void TypeInto(QLineEdit* field, const QString& text) {
        // One Backspace removes the whole selection, and the text then goes in key by key, so the
        // field's key handling runs as it does for a person. An empty text leaves the field empty.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void ChooseFile(const std::string& path) {
        TypeInto(FileField(), QString::fromStdString(path));
    }
    // half is the name of a radio button, RdoAm or RdoPm. The texts are not padded here: "7" stays
    // "7".
    void TypeTime(const QString& hour, const QString& minute, const char* half) {
        TypeInto(W<QLineEdit>("EdtHour"), hour);
        TypeInto(W<QLineEdit>("EdtMin"), minute);
        Click(half);
    }
    void AddDate(QDate date) {
        W<QDateEdit>("DateAdd")->setDate(date);
        Click("BtnAddDate");
    }
    // The row as the list shows it.
    AlarmRow RowAt(int row) {
        // Reads the model's display text, columns 0 to 3 as schedule, time, file and application.
        // File names are shown decoded, so bytes that are not valid text must be compared through
        // CurrentLists instead, as bytesComeBackUnchanged does.
        const QAbstractItemModel* model = List()->model();
        const auto cell = [&](int column) {
            return model->index(row, column).data().toString().toStdString();
        };
        return {cell(0), cell(1), cell(2), cell(3)};
    }
    int ListRows() { return List()->model()->rowCount(); }
    QModelIndex ListIndex(int row) { return List()->model()->index(row, 0); }
    // A click on the row in the list.
    void ClickRow(int row, Qt::KeyboardModifiers keys = {}) {
        // visualRect is in the viewport's coordinates, so the click goes to the viewport and not
        // to the view around it.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, keys,
                          List()->visualRect(ListIndex(row)).center());
    }
    bool AnySelected() { return List()->selectionModel()->hasSelection(); }
    // Fills the window without a stored file. The braces in the tests hold the alarms, the recent
    // files and the default applications by extension, then two parts left at 0 and empty.
    void ShowLists(StoredLists lists) { w->Form().ShowLists(std::move(lists)); }
    void ProcessQueued() { QCoreApplication::processEvents(); }
    void Activate() {
        // The keyboard tests need this: QApplication::focusWidget is null while no window of the
        // program is active.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // The chosen buttons of the schedule and the AM/PM groups, joined by '+'.
    QString Chosen() {
        // The schedule buttons come first in the list, so a sound state reads like
        // "RdoDays+RdoAm", with exactly one plus. A group with no button chosen shows as a missing
        // part.
        QString chosen;
        for (const char* name : {"RdoDaily", "RdoDays", "RdoDate", "RdoAm", "RdoPm"}) {
            if (W<QRadioButton>(name)->isChecked())
                chosen += (chosen.isEmpty() ? "" : "+") + QString(name);
        }
        return chosen;
    }
    std::vector<std::string> Dates() {
        std::vector<std::string> d;
        for (int i = 0; i < DateList()->count(); ++i)
            d.push_back(DateList()->item(i)->text().toStdString());
        return d;
    }

  private slots:
    void init() {
        boxes = {};
        launcher.started.clear();
        browse = {};
        openWith = std::make_unique<TfrmOpenWith>(NoDesktopOpenWithServices());
        // The existence check looks into files at each call, so a test can add a path after the
        // window is built.
        MainServices services{clock,
                              launcher,
                              boxes,
                              associations,
                              [this](const std::string& p) { return files.count(p) > 0; },
                              browse};
        w = std::make_unique<TfrmMain>(services, *openWith);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() {
        // The window goes first, since it was built on *openWith.
        w.reset();
        openWith.reset();
    }

    // The three kinds of alarm, chosen with clicks and typed, reach the list; Add resets the
    // editor the window shows.
    void addsDailyWeekdayAndDateAlarms() {
        ChooseFile("/home/u/notes.txt");
        QCOMPARE(OpenText(), std::string("/usr/bin/editor"));
        TypeTime("07", "30", "RdoAm");
        Click("BtnAdd");

        ChooseFile("/home/u/notes.txt");
        Click("RdoDays");
        QVERIFY(W("PnlDay")->isVisible());
        // Ticked as Sat, Sun, Wed, listed as Sun, Wed, Sat: the row's text follows the week, not
        // the clicks.
        for (const char* day : {"ChkSat", "ChkSun", "ChkWed"})
            Click(day);
        Click("BtnOk");
        QVERIFY(!W("PnlDay")->isVisible());
        TypeTime("7", "5", "RdoPm");  // typed texts are stored unchanged
        Click("BtnAdd");

        ChooseFile("/home/u/notes.txt");
        Click("RdoDate");
        QVERIFY(W("PnlDate")->isVisible());
        // Entered as the 12th, then the 5th; the row below has them in calendar order, written
        // day/month/year.
        AddDate(QDate(2025, 3, 12));
        AddDate(QDate(2025, 3, 5));
        Click("BtnOk2");
        QVERIFY(!W("PnlDate")->isVisible());
        TypeTime("09", "00", "RdoAm");
        Click("BtnAdd");

        QVERIFY(boxes.shown.empty());
        QCOMPARE(ListRows(), 3);
        QCOMPARE(RowAt(0), (AlarmRow{"DAILY", "07:30:AM", "/home/u/notes.txt", "/usr/bin/editor"}));
        QCOMPARE(RowAt(1), (AlarmRow{"DAYS(Sun, Wed, Sat)", "7:5:PM", "/home/u/notes.txt",
                                     "/usr/bin/editor"}));
        QCOMPARE(RowAt(2), (AlarmRow{"DATES(05/03/2025, 12/03/2025)", "09:00:AM",
                                     "/home/u/notes.txt", "/usr/bin/editor"}));
        ProcessQueued();  // the counts follow the rows after the handler
        QCOMPARE(W<QStatusBar>("Stat")->findChild<QLabel*>("StatPanel0")->text(),
                 QString("Alarms: 3"));
        // The editor as Add leaves it, and the file in the drop-down list.
        QCOMPARE(Chosen(), QString("RdoDaily+RdoPm"));
        // The last alarm was entered with RdoDate and RdoAm, so RdoDaily and RdoPm are what Add
        // sets, not what was left over. The ticks of the second alarm and the dates of the third
        // must be gone too, or they would leak into the next one.
        for (const char* day : {"ChkSun", "ChkWed", "ChkSat"})
            QVERIFY(!W<QCheckBox>(day)->isChecked());
        QVERIFY(Dates().empty());
        QCOMPARE(FileText(), std::string());
        // "?" is the text for having no application, shown here along with the empty file field.
        QCOMPARE(OpenText(), std::string("?"));
        auto* file = W<QComboBox>("CmbFile");
        QCOMPARE(file->count(), 1);
        QCOMPARE(file->itemText(0), QString("/home/u/notes.txt"));
    }

    // Edit fills the editor's widgets from the clicked row; Add puts the row back in place.
    void editFillsTheEditorAndAddReplacesTheRow() {
        // The small pm of the second row is what Edit must read as PM and Add writes back as PM.
        ShowLists({{{"DAILY", "07:30:AM", "/home/u/notes.txt", "/usr/bin/editor"},
                    {"DAYS(Mon, Fri)", "07:05:pm", "/home/u/b.txt", "/usr/bin/editor"}},
                   {},
                   {},
                   0,
                   {}});
        ClickRow(1);
        Click("BtnEdit");
        QCOMPARE(Chosen(), QString("RdoDays+RdoPm"));  // anything but AM is PM
        for (const char* day :
             {"ChkSun", "ChkMon", "ChkTue", "ChkWed", "ChkThu", "ChkFri", "ChkSat"})
            QCOMPARE(W<QCheckBox>(day)->isChecked(),
                     day == std::string("ChkMon") || day == std::string("ChkFri"));
        // Edit chooses RdoDays from code, which must not open the panel as a click does.
        QVERIFY(!W("PnlDay")->isVisible());
        QCOMPARE(W<QLineEdit>("EdtHour")->text(), QString("07"));
        QCOMPARE(W<QLineEdit>("EdtMin")->text(), QString("05"));
        // The spinners hold numbers beside the fields' texts, so "07" gives 7; a stale position
        // would make the next arrow click start from the wrong value.
        QCOMPARE(W<UpDown>("UpHour")->position(), 7);
        QCOMPARE(W<UpDown>("UpMin")->position(), 5);
        QCOMPARE(FileText(), std::string("/home/u/b.txt"));
        QCOMPARE(OpenText(), std::string("/usr/bin/editor"));

        // Only the minute is typed anew; the days, hour, half and file in the row compared below
        // come from what Edit put into the widgets.
        TypeInto(W<QLineEdit>("EdtMin"), "45");
        Click("BtnAdd");
        QCOMPARE(ListRows(), 2);
        QCOMPARE(RowAt(1),
                 (AlarmRow{"DAYS(Mon, Fri)", "07:45:PM", "/home/u/b.txt", "/usr/bin/editor"}));
        // -1 means that no row is being edited, so the next Add appends.
        QCOMPARE(w->Form().EditItem(), -1);
    }

    void theEditedAndSelectedRowFollowTheirAlarmWhenTheCheckRemovesRowsAbove() {
        // The check removes row 0, whose only date is due, and the rows below move up by one: the
        // alarm c goes from row 2 to row 1, and both EditItem and the selection must go with it.
        ShowLists({{{"DATES(05/03/2025)", "09:00:AM", "due", "x"},
                    {"DAILY", "07:30:AM", "a", "x"},
                    {"DAILY", "08:00:AM", "c", "x"}},
                   {},
                   {},
                   0,
                   {}});
        ClickRow(2);
        Click("BtnEdit");
        QCOMPARE(w->Form().EditItem(), 2);
        w->Form().TmrAlarmTimer();
        QCOMPARE(ListRows(), 2);
        QCOMPARE(w->Form().EditItem(), 1);
        QVERIFY(List()->selectionModel()->isRowSelected(1, {}));

        // Add replaces the edited alarm where it is now; Delete takes the alarm still selected.
        ChooseFile("/home/u/notes.txt");
        TypeTime("08", "15", "RdoAm");
        Click("BtnAdd");
        QCOMPARE(ListRows(), 2);
        QCOMPARE(RowAt(0).File, std::string("a"));
        QCOMPARE(RowAt(1), (AlarmRow{"DAILY", "08:15:AM", "/home/u/notes.txt", "/usr/bin/editor"}));
        // Set before the click, because the question is asked and answered while the click is
        // being handled. No row is clicked again: Delete relies on the selection that came along
        // to row 1.
        boxes.answers = {forms::BoxAnswer::Yes};
        Click("BtnDel");
        QCOMPARE(ListRows(), 1);
        QCOMPARE(RowAt(0).File, std::string("a"));
    }

    void editOfDamagedTimes() {
        // Row 0 has no hour, row 1 has both numbers above their ranges, and row 2 has the hour 0,
        // below the spinner's lowest value of 1.
        ShowLists({{{"DAILY", ":05:PM", "/home/u/notes.txt", "/usr/bin/editor"},
                    {"DAILY", "45:61:AM", "/home/u/b.txt", "/usr/bin/editor"},
                    {"DAILY", "00:30:AM", "/home/u/b.txt", "/usr/bin/editor"}},
                   {},
                   {},
                   0,
                   {}});
        auto* hour = W<QLineEdit>("EdtHour");
        auto* minute = W<QLineEdit>("EdtMin");
        // A mark: if Edit wrote the minute of row 0, the field would show 05 instead of 17.
        TypeInto(minute, "17");
        ClickRow(0);
        Click("BtnEdit");
        QVERIFY(boxes.shown.empty());  // reported after the handler
        ProcessQueued();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, std::string("'' is not a valid integer value."));
        QCOMPARE(boxes.shown[0].caption, std::string("Vantrel"));
        QCOMPARE(WidgetOf(boxes.shown[0].owner), static_cast<QWidget*>(w.get()));
        // Edit stopped at the empty hour: the hour field already shows it, while the minute keeps
        // 17 and the file field stays empty. The row counts as being edited even so.
        QCOMPARE(hour->text(), QString());
        QCOMPARE(minute->text(), QString("17"));
        QVERIFY(W<QRadioButton>("RdoPm")->isChecked());
        QCOMPARE(FileText(), std::string());
        QCOMPARE(w->Form().EditItem(), 0);

        // Out-of-range numbers keep the row's texts; the spinners stay in range.
        for (int row : {1, 2}) {
            ClickRow(row);
            Click("BtnEdit");
            QCOMPARE(hour->text(), row == 1 ? QString("45") : QString("00"));
            QVERIFY(W<UpDown>("UpHour")->position() >= 1 && W<UpDown>("UpHour")->position() <= 12);
            QVERIFY(W<UpDown>("UpMin")->position() >= 0 && W<UpDown>("UpMin")->position() <= 59);
        }
        // The failed Edit of row 0 does not block the next ones: the fields now hold row 2, with
        // its 30 and AM.
        QCOMPARE(minute->text(), QString("30"));
        QVERIFY(W<QRadioButton>("RdoAm")->isChecked());
    }

    // The spinners' arrows, clicked, reach the handler, which wraps them and writes the field.
    void spinnersWrapAtBothEnds() {
        // from is the position before the click, text and position are what the click leaves.
        // Hours wrap from 12 to 1 and back, minutes from 59 to 0; the text has two digits, so 5 up
        // gives "06" in the field and 6 in the spinner.
        struct Case {
            const char* spinner;
            const char* field;
            int from;
            bool up;
            QString text;
            int position;
        };
        const Case cases[] = {
            {"UpHour", "EdtHour", 12, true, "01", 1}, {"UpHour", "EdtHour", 1, false, "12", 12},
            {"UpHour", "EdtHour", 5, true, "06", 6},  {"UpHour", "EdtHour", 10, false, "09", 9},
            {"UpMin", "EdtMin", 59, true, "00", 0},   {"UpMin", "EdtMin", 0, false, "59", 59},
            {"UpMin", "EdtMin", 5, true, "06", 6}};
        for (const Case& c : cases) {
            auto* spinner = W<UpDown>(c.spinner);
            spinner->forcePosition(c.from);
            Click(c.up ? spinner->upButton() : spinner->downButton());
            QCOMPARE(W<QLineEdit>(c.field)->text(), c.text);
            QCOMPARE(spinner->position(), c.position);
        }
    }

    void hourAndMinuteTakeDigitsOnly() {
        Activate();
        for (const char* name : {"EdtHour", "EdtMin"}) {
            auto* field = W<QLineEdit>(name);
            field->setText("1");
            field->setFocus();
            // The cursor goes behind the 1 with nothing selected, so accepted keys append to it.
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
            // 17 above and 012 here are accepted in the hour field: typing limits the characters,
            // not the length or the range.
            QCOMPARE(field->text(), QString("012"));
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Backspace);
            QCOMPARE(field->text(), QString("01"));
        }
    }

    void pastedAndDroppedTextKeepsOnlyItsDigits() {
        Activate();
        // Each way puts the clipboard's text into the given field; the loop sets the clipboard
        // before it calls paste.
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
                 // Near the right edge, so the text lands behind the digits already there; the
                 // second round expects 735 and not 357.
                 const QPointF at(f->width() - 2, f->height() / 2);
                 // A drop follows a drag enter, in which the field says whether it takes the data;
                 // the two events are sent in that order.
                 QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                       Qt::NoModifier);
                 QApplication::sendEvent(f, &enter);
                 QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(f, &drop);
             }},
        };
        for (const Way& way : ways) {
            for (const char* name : {"EdtHour", "EdtMin"}) {
                auto* field = W<QLineEdit>(name);
                field->clear();
                field->setFocus();
                QGuiApplication::clipboard()->setText("7|");
                way.paste(field);
                QVERIFY2(field->text() == "7", way.name);
                // The field is not cleared in between: the 7 stays, and of this text only 3 and 5
                // are added, giving 735.
                QGuiApplication::clipboard()->setText("a 3-x5\n");
                way.paste(field);
                QVERIFY2(field->text() == "735", way.name);
            }
        }
        // Text that code writes stays as it is: Edit shows a damaged row's time unchanged.
        ShowLists({{{"DAILY", "4x:05:AM", "/home/u/notes.txt", "/usr/bin/editor"}}, {}, {}, 0, {}});
        ClickRow(0);
        Click("BtnEdit");
        ProcessQueued();
        QCOMPARE(W<QLineEdit>("EdtHour")->text(), QString("4x"));
        QCOMPARE(boxes.shown.back().text, std::string("'4x' is not a valid integer value."));
    }

    void tabWalksThroughEveryFieldButNotTheBrowseButtons() {
        Activate();
        QWidget* first = W("BtnAdd");
        first->setFocus();
        QList<QWidget*> walk{first};
        // The bound ends the walk if Tab never comes back to BtnAdd; the comparison after the loop
        // then fails.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == first)
                break;
            walk << now;
        }
        QCOMPARE(QApplication::focusWidget(), first);
        const qsizetype hour = walk.indexOf(W("EdtHour"));
        // indexOf gives -1 for a field Tab skipped, and hour + 1 would then point at the start of
        // the walk.
        QVERIFY(hour >= 0);
        QCOMPARE(walk.value(hour + 1), W("EdtMin"));
        for (const char* stop : {"CmbFile", "BtnEdit"})
            QVERIFY2(walk.contains(W(stop)), stop);
        for (const char* skipped : {"SpdOpen", "SpdOpen2"}) {
            QVERIFY2(!walk.contains(W(skipped)), skipped);
            QCOMPARE(W(skipped)->focusPolicy(), Qt::NoFocus);
        }
        // And back.
        W("EdtMin")->setFocus();
        QTest::keyClick(W("EdtMin"), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), W("EdtHour"));
        QTest::keyClick(W("EdtHour"), Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget() != W("EdtHour"));
    }

    void chosenScheduleAndHalfOfTheDayStayChosen() {
        Activate();
        // Edit a weekdays row, look at its days, tick one more, Add: still a weekdays row.
        ShowLists(
            {{{"DAYS(Mon, Fri)", "07:05:AM", "/home/u/b.txt", "/usr/bin/editor"}}, {}, {}, 0, {}});
        ClickRow(0);
        Click("BtnEdit");
        QCOMPARE(Chosen(), QString("RdoDays+RdoAm"));
        Click("RdoDays");
        QVERIFY(W("PnlDay")->isVisible());
        QCOMPARE(Chosen(), QString("RdoDays+RdoAm"));
        Click("ChkWed");
        Click("BtnOk");
        Click("BtnAdd");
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
        // Each pair differs from the one before it in both groups, so a choice left from the
        // previous round is noticed.
        const std::pair<const char*, const char*> choices[] = {{"RdoDaily", "RdoPm"},
                                                               {"RdoDays", "RdoAm"},
                                                               {"RdoDate", "RdoPm"},
                                                               {"RdoDaily", "RdoAm"}};
        for (const Way& way : ways) {
            for (auto [scheduleName, halfName] : choices) {
                auto* schedule = W<QRadioButton>(scheduleName);
                auto* half = W<QRadioButton>(halfName);
                schedule->setChecked(true);
                half->setChecked(true);
                const QString before = Chosen();
                // Choosing the half must not have cleared the schedule: the two groups are
                // exclusive within themselves but independent of each other.
                QCOMPARE(before, QString(scheduleName) + "+" + halfName);
                way.act(schedule);
                QVERIFY2(Chosen() == before, qPrintable(QString(way.name) + ": " + Chosen()));
                way.act(half);
                QVERIFY2(Chosen() == before, qPrintable(QString(way.name) + ": " + Chosen()));
                W("PnlDay")->hide();
                W("PnlDate")->hide();
            }
        }
        // The arrow keys move the choice within a group only.
        W<QRadioButton>("RdoDaily")->setChecked(true);
        W<QRadioButton>("RdoAm")->setChecked(true);
        W("RdoDaily")->setFocus();
        QTest::keyClick(W("RdoDaily"), Qt::Key_Right);
        QCOMPARE(Chosen(), QString("RdoDays+RdoAm"));
        W("RdoAm")->setFocus();
        QTest::keyClick(W("RdoAm"), Qt::Key_Down);
        QCOMPARE(Chosen(), QString("RdoDays+RdoPm"));
        // Two more arrow keys from the half group, past its second button, must neither reach the
        // schedule nor leave a group empty: RdoDays is still first and one plus remains.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(Chosen().startsWith("RdoDays+"));
        QCOMPARE(Chosen().count('+'), 1);
    }

    // The dates come in in calendar order; the one clicked goes, and none is left selected.
    void aDeletedDateLeavesNoneSelected() {
        Click("RdoDate");
        for (int day : {5, 3, 4})
            AddDate(QDate(2025, 3, day));
        QCOMPARE(Dates(), (std::vector<std::string>{"03/03/2025", "04/03/2025", "05/03/2025"}));
        QListWidgetItem* middle = DateList()->item(1);
        QTest::mouseClick(DateList()->viewport(), Qt::LeftButton, {},
                          DateList()->visualItemRect(middle).center());
        QCOMPARE(DateList()->selectedItems(), QList<QListWidgetItem*>{middle});
        Click("BtnDelDate");
        QVERIFY(DateList()->selectedItems().isEmpty());
        // With nothing selected, this second click must remove nothing; had the neighbour become
        // selected, one date would be left instead of two.
        Click("BtnDelDate");
        QCOMPARE(Dates(), (std::vector<std::string>{"03/03/2025", "05/03/2025"}));
    }

    void aRowTheCheckRemovesTakesNoSelectionAlong() {
        // Whether the removed row was selected or only the current one, its neighbour must not
        // become selected in its place, so a Delete answered afterwards removes nothing.
        const LocalDateTime start = clock.t;
        for (bool selected : {true, false}) {
            ShowLists({{{"DAILY", "07:30:AM", "a", "x"},
                        {"DATES(05/03/2025)", "09:00:AM", "due", "x"},
                        {"DAILY", "08:00:AM", "c", "x"}},
                       {},
                       {},
                       0,
                       {}});
            // Both forms make row 1 the current one; Clear leaves it unselected, which tells the
            // current row apart from the selected one.
            List()->selectionModel()->setCurrentIndex(
                ListIndex(1), selected
                                  ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                  : QItemSelectionModel::Clear);
            w->Form().TmrAlarmTimer();
            QCOMPARE(ListRows(), 2);
            QVERIFY2(!AnySelected(), selected ? "selected" : "current");
            // Yes is ready so that a wrongly selected neighbour would really be deleted and the
            // count would fall to 1.
            boxes.answers = {forms::BoxAnswer::Yes};
            Click("BtnDel");
            QCOMPARE(ListRows(), 2);
            clock.t.date = sys_days{clock.t.date} + days{1};  // the next day: the date expired
        }
        // init does not reset the clock, so the next test would otherwise start two days later.
        clock.t = start;
    }

    // Delete takes the row clicked; a Ctrl+click clears the list's selection, and Delete and
    // Edit then have no row.
    void deleteAndEditTakeTheRowSelectedInTheList() {
        ShowLists({{{"DAILY", "07:30:AM", "a", "x"},
                    {"DAILY", "08:00:AM", "b", "x"},
                    {"DAILY", "09:00:AM", "c", "x"}},
                   {},
                   {},
                   0,
                   {}});
        ClickRow(1);
        boxes.answers = {forms::BoxAnswer::Yes};
        Click("BtnDel");
        QCOMPARE(boxes.shown.back().caption, std::string("Check"));
        QCOMPARE(ListRows(), 2);
        QCOMPARE(RowAt(0).File, std::string("a"));
        QCOMPARE(RowAt(1).File, std::string("c"));

        ClickRow(0);
        ClickRow(0, Qt::ControlModifier);
        QVERIFY(!AnySelected());
        Click("BtnDel");
        // Delete and Edit word this differently, Alarm against alarm, so the text also tells which
        // of them answered.
        QCOMPARE(boxes.shown.back().text, std::string("No Alarm selected"));
        Click("BtnEdit");
        QCOMPARE(boxes.shown.back().text, std::string("No alarm selected"));
        QCOMPARE(ListRows(), 2);
    }

    void fileFieldAddsNoItemOnReturnAndPanelsShowOnAnyRelease() {
        ChooseFile("/home/u/notes.txt");
        // An editable combo box adds the typed text as an item on Return by default; here that
        // must not happen, since the entry comes with Add.
        QTest::keyClick(FileField(), Qt::Key_Return);
        QCOMPARE(W<QComboBox>("CmbFile")->count(), 0);

        // A release without a press, and of the right button: the panel opens although the button
        // is not chosen by it.
        QTest::mouseRelease(W("RdoDays"), Qt::RightButton);
        QVERIFY(W("PnlDay")->isVisible());
        QVERIFY(W<QRadioButton>("RdoDaily")->isChecked());
        Click("BtnOk");
        QVERIFY(!W("PnlDay")->isVisible());
        Click("RdoDate");
        QVERIFY(W("PnlDate")->isVisible());
        QVERIFY(W<QRadioButton>("RdoDate")->isChecked());
    }

    // A file chosen in the drop-down list is the field's text, with its application.
    void aRecentFileChosenInTheListFillsTheFields() {
        Activate();
        ShowLists({{}, {"/home/u/song.mp3", "/home/u/notes.txt"}, {}, 0, {}});
        auto* file = W<QComboBox>("CmbFile");
        QCOMPARE(file->count(), 2);
        file->setCurrentIndex(0);
        file->setFocus();
        QTest::keyClick(file, Qt::Key_Down);
        QCOMPARE(FileText(), std::string("/home/u/notes.txt"));
        QCOMPARE(OpenText(), std::string("/usr/bin/editor"));
    }

    // The browse buttons' clicks reach their handlers; what they do with the answer is the
    // forms' to test.
    void browseButtons() {
        // The answer must be there before the click, which runs the whole call to the fake dialog.
        browse.answer = "/home/u/notes.txt";
        Click("SpdOpen");
        QCOMPARE(browse.calls.back().title, std::string("Add File"));
        QCOMPARE(FileText(), std::string("/home/u/notes.txt"));
        QCOMPARE(OpenText(), std::string("/usr/bin/editor"));
        browse.answer = "/opt/app";
        Click("SpdOpen2");
        // The second dialog starts in the folder of the application now shown: /usr/bin/editor
        // gives /usr/bin/. Title and folder are joined to be compared at once.
        QCOMPARE(browse.calls.back().title + "|" + browse.calls.back().folder,
                 std::string("Default Application|/usr/bin/"));
        QCOMPARE(WidgetOf(browse.calls.back().owner), static_cast<QWidget*>(w.get()));
        QCOMPARE(OpenText(), std::string("/opt/app"));
    }

    void bytesComeBackUnchanged() {
        // E9 and FF as placed here are not valid UTF-8, so a path that went through ordinary text
        // conversion would come back changed.
        const std::string file = "/home/u/caf\xE9-\xFF.txt";
        const std::string app = "/opt/\xE9\xFF/app";
        // The existence check compares bytes, so the path is entered as it is; it stays in files
        // for the tests that follow.
        files.insert(file);
        ShowLists({{{"DAILY", "07:30:AM", file, app}}, {file}, {{".t\xE9", app}}, 0, {}});
        ClickRow(0);
        Click("BtnEdit");
        QCOMPARE(FileText(), file);
        QCOMPARE(OpenText(), app);
        Click("BtnAdd");
        // The list shows the bytes decoded, as a file name is shown, and keeps them as they came.
        const QAbstractItemModel* list = List()->model();
        QCOMPARE(list->index(0, 2).data().toString(), QFile::decodeName(ToBytes(file)));
        QCOMPARE(list->index(0, 3).data().toString(), QFile::decodeName(ToBytes(app)));
        const StoredLists lists = w->Form().CurrentLists();
        QCOMPARE(lists.Alarms.at(0), (AlarmRow{"DAILY", "07:30:AM", file, app}));
        // The recent list held the file before Add entered it again, and it still appears once.
        QCOMPARE(lists.Recent, std::vector<std::string>{file});
        QCOMPARE(lists.Defaults.at(0).Ext, std::string(".t\xE9"));
    }

    void checkErrorsComeInOneBoxAndNeverInsideAnother() {
        // 31 February cannot be read as a date, and 6000 such rows must give one report: the first
        // error in full and the other 5999 as a number.
        std::vector<AlarmRow> damaged;
        for (int i = 0; i < 6000; ++i)
            damaged.push_back(
                {"DATES(31/02/2025)", "09:00:AM", "/home/u/" + std::to_string(i), "x"});
        ShowLists({damaged, {}, {}, 0, {}});
        forms::TfrmMain& form = w->Form();
        // Events are processed inside each open box, so a report queued there gets its chance to
        // open on top; deepest would then be above 1.
        boxes.whileEachOpen = [] { QCoreApplication::processEvents(); };
        // The check runs while a question is open; its report waits for the answer.
        ClickRow(0);
        boxes.answers = {forms::BoxAnswer::No};
        // Runs the check while Delete's question waits for its answer; No keeps the damaged rows.
        boxes.whileOpen = [&form] { form.TmrAlarmTimer(); };
        Click("BtnDel");
        // Only the question so far. QTRY_COMPARE then runs the event loop until the report comes.
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QTRY_COMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(boxes.shown[1].text,
                 std::string("Invalid argument to date encode. 5999 more alarms have a final date "
                             "that cannot be read."));
        QCOMPARE(boxes.shown[1].caption, std::string("Vantrel"));
        // Reports made while a report is open follow it, one after another.
        boxes.whileOpen = [&form] {
            form.ReportError("first");
            form.ReportError("second");
        };
        // first and second are reported from inside the box for zero. The five boxes in the end
        // are the question, the check's report, zero, first and second; the last three come with a
        // full stop added to their texts.
        form.ReportError("zero");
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
        for (const char* name : {"File1", "Tools1", "PopTray"}) {
            auto* menu = W<QMenu>(name);
            // The menus open in the bar's text size, not the larger one desktops give popups.
            QCOMPARE(QFontInfo(menu->font()).pixelSize(),
                     QFontInfo(w->menuBar()->font()).pixelSize());
            // popup returns at once, so the test can look at the open menu, which gets its size on
            // being shown.
            menu->popup(w->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            cut << MenuItemsCut(menu);
            menu->hide();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        const QString widest[2] = {"Alarms: 100000", "Alarms due today: 100000"};
        for (int p = 0; p < 2; ++p)
            W<QLabel>(qPrintable(QString("StatPanel%1").arg(p)))->setText(widest[p]);
        const QStringList bad = CaptionsThatDoNotFit(W("Stat"));
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
    }

    void everyCaptionFitsItsControl() {
        // Normally a click opens these panels; here code shows both at once, so that their
        // captions are checked as seen.
        W("PnlDay")->show();
        W("PnlDate")->show();
        // Group box titles and the alarm list's column captions among them.
        const QStringList bad = CaptionsThatDoNotFit(w.get());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
        // The first caption holds a real backslash, doubled here as C++ requires.
        const QStringList headers = {"Date\\s", "Time", "File", "Open With"};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(List()->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        // The window keeps its size: captions have to fit in 433 by 395, not by making it larger.
        QCOMPARE(w->centralWidget()->size(), QSize(433, 395));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
