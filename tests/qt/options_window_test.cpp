// The Options window over a real autostart file in a folder of the test's own; every use of the
// entry is recorded by its mode.
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "caption_fit.h"
#include "platform/autostart_entry.h"
#include "platform/run_at_startup.h"
#include "qt/untMain.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"
#include "support/memory_association_reader.h"
#include "support/open_with_services.h"
#include "window_fixture.h"

namespace fs = std::filesystem;
using namespace vantrel;
using namespace vantrel::testing;

class OptionsWindowTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    RecordingLauncher launcher;
    FakeBoxes boxes;
    FakeFileDialog browse;
    MemoryAssociationReader associations{{".txt", "textfile"},
                                         {R"(textfile\shell\open\command)", "/usr/bin/editor %1"}};
    fs::path dir, entry;
    std::string program = "/new/place/vantrel";
    std::vector<int> modes;
    std::unique_ptr<TfrmOpenWith> ow;
    std::unique_ptr<TfrmMain> w;
    std::unique_ptr<TfrmOp> op;

    std::string Entry() {
        std::ifstream in(entry, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void ReopenFromMenu() {
        op->hide();
        Find<QAction>(w.get(), "Options2")->trigger();
    }

  private slots:
    void init() {
        dir = fs::temp_directory_path() / ("vantrel-options-" + std::to_string(getpid()));
        fs::remove_all(dir);
        entry = dir / "autostart" / "vantrel.desktop";
        modes.clear();
        boxes = {};
        ow = std::make_unique<TfrmOpenWith>(NoDesktopOpenWithServices());
        w = std::make_unique<TfrmMain>(
            MainServices{clock, launcher, boxes, associations,
                         [](const std::string&) { return true; }, browse},
            *ow);
        op = std::make_unique<TfrmOp>(w->Form(), w->Form(), [this](int mode) {
            modes.push_back(mode);
            return RunAtStartup(mode, entry.string(), program);
        });
        w->SetOtherWindows(op.get(), nullptr);
    }
    void cleanup() {
        op.reset();
        w.reset();
        ow.reset();
        fs::remove_all(dir);
        QVERIFY(boxes.shown.empty());  // nothing here ever shows a message
    }

    void windowAndControls() {
        QCOMPARE(CaptionsThatDoNotFit(op.get()).join(", "), QString());
        QCOMPARE(op->windowTitle(), QString("Options"));
        QCOMPARE(op->windowType(), Qt::Tool);
        QVERIFY(op->windowFlags() & Qt::WindowStaysOnTopHint);
        // At least 129 wide, and as wide as the caption in a bold desktop font needs beside the
        // window manager's buttons; the controls keep margins of 8 pixels on both sides.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int width = op->width();
        QVERIFY(width >= 129);
        QVERIFY(width > QFontMetrics(bold).horizontalAdvance("Options") + 4 * 20);
        QCOMPARE(op->height(), 114);
        QCOMPARE(op->minimumSize(), op->maximumSize());
        QCOMPARE(Find<QCheckBox>(op.get(), "ChkStart")->text(), QString("Start with Windows"));
        QCOMPARE(Find<QCheckBox>(op.get(), "ChkStart")->geometry(), QRect(8, 8, width - 16, 17));
        QCOMPARE(Find<QCheckBox>(op.get(), "ChkMissed")->text(), QString("Start missed alarms"));
        QCOMPARE(Find<QCheckBox>(op.get(), "ChkMissed")->geometry(), QRect(8, 32, width - 16, 17));
        QCOMPARE(Find<QSpinBox>(op.get(), "UpMissed")->geometry(), QRect(24, 52, 41, 21));
        QCOMPARE(Find<QPushButton>(op.get(), "Button1")->text(), QString("Empty recent file list"));
        QCOMPARE(Find<QPushButton>(op.get(), "Button1")->geometry(), QRect(8, 81, width - 16, 25));
        // Every control whole inside the window, the label of the hours beside their box.
        for (QWidget* child : op->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(op.get()))
                QVERIFY2(op->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
        QVERIFY(!op->isVisible());
        QVERIFY(!Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
        QVERIFY(modes.empty());  // creating the window asks nothing
    }

    void entryNamingAnotherPathIsWrittenAgainAtTheFirstOpening() {
        fs::create_directories(entry.parent_path());
        std::ofstream(entry) << AutostartEntryText("/old/place/vantrel");
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(op->isVisible());
        QVERIFY(Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
        QCOMPARE(modes, (std::vector<int>{0, 1}));
        QCOMPARE(Entry(), AutostartEntryText(program));

        // Chosen again while shown: only comes to the front.
        Find<QAction>(w.get(), "Options2")->trigger();
        QCOMPARE(modes, (std::vector<int>{0, 1}));
        // A second opening in the run, the box still checked: asks, writes nothing.
        program = "/yet/another/place";
        ReopenFromMenu();
        QCOMPARE(modes, (std::vector<int>{0, 1, 0}));
        QCOMPARE(Entry(), AutostartEntryText("/new/place/vantrel"));
    }

    void centredEachTimeItIsShown() {
        QVERIFY(CentredAgainWhenShown(op.get(),
                                      [this] { Find<QAction>(w.get(), "Options2")->trigger(); }));
        // Also when it comes back with the main window from the tray.
        QVERIFY(CentredAgainWhenShown(op.get(), [this] { op->show(); }));
    }

    void anyFileCountsAsTheEntry() {
        fs::create_directories(entry.parent_path());
        std::ofstream(entry) << "not an entry at all";
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
        QCOMPARE(Entry(), AutostartEntryText(program));
    }

    // The desktop's way of turning the entry off: the box shows it off and opening the window
    // leaves the file as the desktop wrote it, also when the box was ticked before; ticking
    // then writes an entry that is on.
    void entryTurnedOffByTheDesktopShowsUnticked() {
        for (const std::string off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
            fs::create_directories(entry.parent_path());
            const std::string text = AutostartEntryText("/old/place/vantrel") + off + "\n";
            for (bool tickedBefore : {false, true}) {
                op->hide();
                Find<QCheckBox>(op.get(), "ChkStart")->setChecked(tickedBefore);
                std::ofstream(entry, std::ios::trunc) << text;
                Find<QAction>(w.get(), "Options2")->trigger();
                QVERIFY(op->isVisible());
                QVERIFY(!Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
                QCOMPARE(Entry(), text);
            }
            QTest::mouseClick(Find<QCheckBox>(op.get(), "ChkStart"), Qt::LeftButton);
            QCOMPARE(Entry(), AutostartEntryText(program));
            ReopenFromMenu();
            QVERIFY(Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
        }
    }

    void entryDeletedOutsideIsUncheckedAtTheNextOpening() {
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(!Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
        QCOMPARE(modes, (std::vector<int>{0}));  // unchecked to unchecked: no change, nothing run
        QTest::mouseClick(Find<QCheckBox>(op.get(), "ChkStart"), Qt::LeftButton);
        QVERIFY(fs::exists(entry));
        fs::remove(entry);
        op->close();
        modes.clear();
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(!Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
        QCOMPARE(modes, (std::vector<int>{0, 2}));  // the remove runs and finds nothing
        QVERIFY(!fs::exists(entry));
    }

    void clickingOnThenOffWritesThenDeletes() {
        Find<QAction>(w.get(), "Options2")->trigger();
        modes.clear();
        QTest::mouseClick(Find<QCheckBox>(op.get(), "ChkStart"), Qt::LeftButton);
        QCOMPARE(modes, (std::vector<int>{1}));
        QCOMPARE(Entry(), AutostartEntryText(program));
        QTest::mouseClick(Find<QCheckBox>(op.get(), "ChkStart"), Qt::LeftButton);
        QCOMPARE(modes, (std::vector<int>{1, 2}));
        QVERIFY(!fs::exists(entry));
        QVERIFY(fs::is_directory(entry.parent_path()));  // the folder made for it stays
    }

    void comingBackFromTheTrayAsksNothing() {
        Find<QAction>(w.get(), "Options2")->trigger();
        QTest::mouseClick(Find<QCheckBox>(op.get(), "ChkStart"), Qt::LeftButton);
        fs::remove(entry);
        modes.clear();
        // The shell hides the program's windows to the tray and shows them again.
        op->hide();
        op->show();
        QVERIFY(op->isVisible());
        QVERIFY(Find<QCheckBox>(op.get(), "ChkStart")->isChecked());
        QVERIFY(modes.empty());
    }

    void emptyingTheRecentFilesKeepsTheChosenFile() {
        w->Form().SetRecentItems({"/home/u/a.txt", "/home/u/b.txt"});
        auto* file = Find<QComboBox>(w.get(), "CmbFile");
        file->lineEdit()->clear();
        QTest::keyClicks(file->lineEdit(), "/home/u/notes.txt");
        auto* open = Find<QLineEdit>(w.get(), "EdtOpen");
        QCOMPARE(open->text(), QString("/usr/bin/editor"));
        Find<QAction>(w.get(), "Options2")->trigger();
        QTest::mouseClick(Find<QPushButton>(op.get(), "Button1"), Qt::LeftButton);
        QCOMPARE(file->count(), 0);
        QCOMPARE(file->lineEdit()->text(), QString("/home/u/notes.txt"));
        QCOMPARE(open->text(), QString("/usr/bin/editor"));
    }

    // The missed-alarms option as a person sets it: the box with a click or Space, the hours
    // typed or stepped with the arrow keys; the window shows the option at its next opening.
    void missedAlarmsBoxAndHoursSetTheOption() {
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(!Find<QCheckBox>(op.get(), "ChkMissed")->isChecked());
        QCOMPARE(Find<QSpinBox>(op.get(), "UpMissed")->value(), 2);
        QTest::mouseClick(Find<QCheckBox>(op.get(), "ChkMissed"), Qt::LeftButton);
        QCOMPARE(w->Form().MissedHours(), 2);
        Find<QSpinBox>(op.get(), "UpMissed")->setFocus();
        QTest::keyClick(Find<QSpinBox>(op.get(), "UpMissed"), Qt::Key_Up);
        QCOMPARE(w->Form().MissedHours(), 3);
        Find<QSpinBox>(op.get(), "UpMissed")->selectAll();
        QTest::keyClicks(Find<QSpinBox>(op.get(), "UpMissed"), "12");
        QCOMPARE(w->Form().MissedHours(), 12);
        Find<QSpinBox>(op.get(), "UpMissed")->selectAll();
        QTest::keyClicks(Find<QSpinBox>(op.get(), "UpMissed"), "9");
        QCOMPARE(w->Form().MissedHours(), 9);
        Find<QCheckBox>(op.get(), "ChkMissed")->setFocus();
        QTest::keyClick(Find<QCheckBox>(op.get(), "ChkMissed"), Qt::Key_Space);
        QCOMPARE(w->Form().MissedHours(), 0);
        QTest::keyClick(Find<QCheckBox>(op.get(), "ChkMissed"), Qt::Key_Space);
        QCOMPARE(w->Form().MissedHours(), 9);
        // Tab goes on to the hours, and Escape there closes the window too.
        QTest::keyClick(Find<QCheckBox>(op.get(), "ChkMissed"), Qt::Key_Tab);
        QVERIFY(op->focusWidget() == Find<QSpinBox>(op.get(), "UpMissed") ||
                op->focusWidget()->parent() == Find<QSpinBox>(op.get(), "UpMissed"));
        QTest::keyClick(Find<QSpinBox>(op.get(), "UpMissed"), Qt::Key_Escape);
        QVERIFY(!op->isVisible());

        w->Form().SetMissedAlarms(true, 5);
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(Find<QCheckBox>(op.get(), "ChkMissed")->isChecked());
        QCOMPARE(Find<QSpinBox>(op.get(), "UpMissed")->value(), 5);
        QCOMPARE(w->Form().MissedHours(), 5);
    }

    // The field shows the hours it takes as soon as it takes them: typed beyond the range, it
    // shows the nearer end; emptied, it takes nothing and shows the hours kept once left.
    void hoursFieldShowsTheHoursTaken() {
        w->Form().SetMissedAlarms(true, 5);
        Find<QAction>(w.get(), "Options2")->trigger();
        // The keyboard leaves the field only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(op.get()));
        auto* hours = Find<QSpinBox>(op.get(), "UpMissed");
        auto* field = hours->findChild<QLineEdit*>();
        QVERIFY(field != nullptr);
        struct Case {
            const char* typed;
            QString shown;
            int kept;
        };
        const Case cases[] = {
            {"0", "1", 1}, {"25", "24", 24}, {"99", "24", 24}, {"7", "7", 7}, {"24", "24", 24},
        };
        for (const Case& c : cases) {
            hours->setFocus();
            hours->selectAll();
            QTest::keyClicks(hours, c.typed);
            QCOMPARE(field->text(), c.shown);
            QCOMPARE(w->Form().MissedHours(), c.kept);
        }
        // The arrows step from the number shown.
        QTest::keyClick(hours, Qt::Key_Up);
        QCOMPARE(field->text(), QString("24"));
        QTest::keyClick(hours, Qt::Key_Down);
        QCOMPARE(field->text(), QString("23"));
        QCOMPARE(w->Form().MissedHours(), 23);

        hours->selectAll();
        QTest::keyClick(hours, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        QCOMPARE(w->Form().MissedHours(), 23);
        QTest::keyClick(hours, Qt::Key_Tab);
        QVERIFY(!hours->hasFocus());
        QCOMPARE(field->text(), QString("23"));
        QCOMPARE(w->Form().MissedHours(), 23);
    }

    // The window ends with the program while its hours have the keyboard: their losing it is
    // no handler's business any more (under the address sanitizer, a use after free).
    void endingWithTheHoursFocused() {
        w->Form().SetMissedAlarms(true, 5);
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(op.get()));
        auto* hours = Find<QSpinBox>(op.get(), "UpMissed");
        hours->setFocus();
        QVERIFY(hours->hasFocus());
        op.reset();
        QCOMPARE(w->Form().MissedHours(), 5);
    }

    // Unticked, the option keeps the hours chosen: greyed, passed by with Tab, shown again at
    // the next opening and after a restart (the lists loaded anew), and back with the tick.
    void untickingKeepsTheHoursGreyed() {
        w->Form().SetMissedAlarms(true, 7);
        Find<QAction>(w.get(), "Options2")->trigger();
        auto* box = Find<QCheckBox>(op.get(), "ChkMissed");
        auto* hours = Find<QSpinBox>(op.get(), "UpMissed");
        QVERIFY(hours->isEnabled());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!box->isChecked());
        QCOMPARE(w->Form().MissedHours(), 0);
        QCOMPARE(w->Form().ChosenMissedHours(), 7);
        QVERIFY(!hours->isEnabled());
        QCOMPARE(hours->value(), 7);
        // Tab goes from the box past the greyed hours to the button.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(op->focusWidget(), Find<QPushButton>(op.get(), "Button1"));

        ReopenFromMenu();
        QVERIFY(!box->isChecked());
        QVERIFY(!hours->isEnabled());
        QCOMPARE(hours->value(), 7);

        // A restart: the lists as the store gives them back.
        op->hide();
        StoredLists stored;
        stored.MissedAlarms = 0;
        stored.MissedAlarmsHours = 7;
        hours->setValue(2);
        w->Form().ShowLists(stored);
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(!box->isChecked());
        QVERIFY(!hours->isEnabled());
        QCOMPARE(hours->value(), 7);

        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->isChecked());
        QVERIFY(hours->isEnabled());
        QCOMPARE(w->Form().MissedHours(), 7);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(op->focusWidget()->objectName(), QString("UpMissed"));
    }

    // The keyboard alone: Return presses the button with the keyboard, Escape closes the window,
    // also from the check box, which lets the key pass.
    void returnPressesTheFocusedButtonAndEscapeClosesTheWindow() {
        w->Form().SetRecentItems({"/home/u/a.txt"});
        Find<QAction>(w.get(), "Options2")->trigger();
        QVERIFY(op->isVisible());
        const std::size_t asked = modes.size();
        Find<QPushButton>(op.get(), "Button1")->setFocus();
        QTest::keyClick(Find<QPushButton>(op.get(), "Button1"), Qt::Key_Return);
        QVERIFY(w->Form().RecentFiles().empty());
        QVERIFY(op->isVisible());
        QTest::keyClick(Find<QCheckBox>(op.get(), "ChkStart"), Qt::Key_Escape);
        QVERIFY(!op->isVisible());
        QCOMPARE(modes.size(), asked);  // neither key touched the log-on entry
    }
};

int RunOptionsWindowTest(int argc, char** argv) {
    OptionsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "options_window_test.moc"
