// The main window's part of the shell: start-up steps, the tray icon, hiding, Exit's save.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "qt/minute_wake.h"

#include "forms/untOpenWith.h"
#include "qt/message_boxes.h"
#include "qt/status_area_watch.h"
#include "qt/untMain.h"
#include "qt/untOpenWith.h"
#include "support/memory_registry_store.h"
#include "support/open_with_services.h"
#include "window_fixture.h"

using namespace vantrel;
using namespace vantrel::testing;

class ShellWindowTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    RecordingLauncher launcher;
    FakeBoxes boxes;
    FakeFileDialog browse;
    Associations associations;
    MemoryRegistryStore store;
    std::unique_ptr<SettingsSession> settings;
    bool statusArea = true;
    forms::TrayKind kind = forms::TrayKind::Embedded;
    std::unique_ptr<TfrmOpenWith> openWith;
    std::unique_ptr<TfrmMain> w;

    void Make() {
        settings = std::make_unique<SettingsSession>(OpenerOf(store));
        openWith = std::make_unique<TfrmOpenWith>(NoDesktopOpenWithServices());
        MainServices services{clock,
                              launcher,
                              boxes,
                              associations,
                              [](const std::string&) { return false; },
                              browse,
                              settings.get(),
                              [this] { return statusArea; },
                              [this] { return kind; }};
        w = std::make_unique<TfrmMain>(services, *openWith);
    }
    void Seed() {
        store.Seed("Software\\Korvath\\Vantrel\\Alarms",
                   {"0", kRegSz, "DAILY|09:00:AM|/home/u/a.mp3|/usr/bin/player|"});
        store.Seed("Software\\Korvath\\Vantrel\\Alarms",
                   {"1", kRegSz, "DAYS(Mon)|09:00:AM|/home/u/b.mp3|Self|"});
        store.Seed("Software\\Korvath\\Vantrel\\Recent", {"0", kRegSz, "/home/u/a.mp3"});
        store.Seed("Software\\Korvath\\Vantrel\\Defaults", {"0", kRegSz, ".mp3|/usr/bin/player|"});
    }
    void Start(bool hidden) {
        w->Form().FormCreate(hidden);
        w->Form().LoadSettings();
        w->show();
        QCoreApplication::processEvents();
    }
    // The tray icon, once a status area has been there for it.
    QSystemTrayIcon* Icon() { return w->findChild<QSystemTrayIcon*>("TrayIcon"); }
    // An item of the tray icon's menu, chosen.
    void Choose(const char* item) {
        Find<QAction>(Find<QMenu>(w.get(), "PopTray"), item)->trigger();
    }
    void Tick() { emit Find<MinuteWake>(w.get(), "TmrAlarm")->due(); }
    int ListRows() { return Find<QTreeView>(w.get(), "LstAlarm")->model()->rowCount(); }
    QLineEdit* Hour() { return Find<QLineEdit>(w.get(), "EdtHour"); }
    bool InTray() { return w->Form().InTray(); }

  private slots:
    void init() {
        store = MemoryRegistryStore();
        boxes = {};
        launcher.started.clear();
        statusArea = true;
        kind = forms::TrayKind::Embedded;
        Seed();
        Make();
    }
    void cleanup() {
        w.reset();
        openWith.reset();
    }

    void startUpAddsTheIconFirstAndLoadsOnce() {
        w->Form().FormCreate(false);
        QVERIFY(Icon()->isVisible());
        QVERIFY(!w->isVisible());
        QCOMPARE(Icon()->toolTip(), QString("Vantrel"));
        w->Form().LoadSettings();
        QCOMPARE(ListRows(), 2);
        QCOMPARE(openWith->Form().DefaultsTable().size(), std::size_t(1));
        w->show();
        QCOMPARE(Hour()->text(), QString("09"));  // the pre-fill at the first show
        // Hidden and shown again: nothing loads twice, and the pre-fill does not run again.
        Hour()->setText("05");
        Choose("HideShow1");
        Choose("HideShow1");
        QCOMPARE(ListRows(), 2);
        QCOMPARE(Hour()->text(), QString("05"));
    }

    void hiddenStartGoesToTheTrayWithTheListsLoaded() {
        Start(true);
        QVERIFY(InTray());
        QVERIFY(!w->isVisible());
        QCOMPARE(ListRows(), 2);
        Tick();  // the check runs while hidden: two daily-type rows, one due on Wed
        QCOMPARE(launcher.started, std::vector<std::string>{"/home/u/a.mp3"});
    }

    void toggleTakesTheOtherWindowsAlong() {
        Start(false);
        openWith->show();
        Choose("HideShow1");
        QVERIFY(InTray());
        QVERIFY(!w->isVisible() && !openWith->isVisible());
        Choose("HideShow1");
        QVERIFY(!InTray());
        QVERIFY(w->isVisible() && openWith->isVisible());
        // Closing hides as well, and saves nothing.
        w->close();
        QVERIFY(InTray());
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Recent").size(), std::size_t(1));
    }

    void anOpenQuestionGoesToTheTrayAndComesBack() {
        Start(false);
        QtMessageBoxes real;
        QtWindow owner(w.get());
        std::vector<bool> seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            seen.push_back(box->isVisible());
            Choose("HideShow1");
            seen.push_back(box->isVisible());
            Choose("HideShow1");
            seen.push_back(box->isVisible());
            box->button(QMessageBox::Yes)->click();
        });
        const forms::BoxAnswer answer =
            real.Show(&owner, "Are you sure you want to delete this alarm", "Check",
                      forms::BoxIcon::Information, forms::BoxButtons::YesNo);
        QCOMPARE(seen, (std::vector<bool>{true, false, true}));
        QCOMPARE(answer, forms::BoxAnswer::Yes);  // hiding did not answer the question
        QVERIFY(!InTray());
    }

    void windowsHiddenWithTheProgramComeBackFromTheTaskbarToo() {
        // The status area goes away while the program is hidden: it comes back minimized, and
        // restoring it from the taskbar brings back the window that went to the tray with it.
        Start(false);
        openWith->show();
        Choose("HideShow1");
        QVERIFY(!openWith->isVisible());
        statusArea = false;
        // The desktop's notice that the status area went away.
        auto* watch = w->findChild<StatusAreaWatch*>("StatusAreaWatch");
        QVERIFY(watch != nullptr);
        emit watch->changed();
        QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), 10000);
        QVERIFY(!InTray());
        w->showNormal();
        QVERIFY(openWith->isVisible());
    }

    void withoutAStatusAreaHidingMinimizes() {
        statusArea = false;
        Start(false);
        w->close();  // closing hides
        QVERIFY(!InTray());
        QVERIFY(w->isMinimized());
    }

    void tipShowsTheTwoCounts() {
        Start(false);
        Tick();
        // The forms join the texts with a line feed and a carriage return; the tip shows plain
        // line breaks.
        QCOMPARE(Icon()->toolTip(), QString("Vantrel\nAlarms: 2\nAlarms due today: 1"));
    }

    void anEmbeddedIconTogglesOnADoubleClickAStatusNotifierItemOnAClick() {
        Start(false);
        emit Icon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!InTray());
        emit Icon()->activated(QSystemTrayIcon::Context);
        QVERIFY(!InTray());
        emit Icon()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(InTray());
        kind = forms::TrayKind::Notifier;
        emit Icon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!InTray());
        emit Icon()->activated(QSystemTrayIcon::MiddleClick);
        QVERIFY(!InTray());
    }

    void aStatusAreaThatComesAfterTheStartGetsTheIcon() {
        // No status area at a hidden start: no icon is made, and the window waits minimised.
        statusArea = false;
        Start(true);
        QVERIFY(Icon() == nullptr);
        QVERIFY(!InTray());
        QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), 10000);
        Tick();
        // A host starts: the icon is made, shown with the current tip, and the program can hide.
        statusArea = true;
        auto* watch = w->findChild<StatusAreaWatch*>("StatusAreaWatch");
        QVERIFY(watch != nullptr);
        emit watch->changed();
        QTRY_VERIFY_WITH_TIMEOUT(Icon() != nullptr && Icon()->isVisible(), 10000);
        QCOMPARE(Icon()->toolTip(), QString("Vantrel\nAlarms: 2\nAlarms due today: 1"));
        // The minimised window comes back, and then goes to the tray.
        emit Icon()->activated(QSystemTrayIcon::DoubleClick);
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible() && !w->isMinimized(), 10000);
        emit Icon()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(InTray());
        QVERIFY(!w->isVisible());
    }

    void trayMenuHasItsThreeItems() {
        const QList<QAction*> items = Find<QMenu>(w.get(), "PopTray")->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QString("Hide\\Show"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QString("Exit"));
    }

    // After a failed save Exit tells the failure and asks whether to end without saving: No
    // keeps the program running, Yes ends it with the lists unsaved.
    void exitWithAFailingSaveAsksWhetherToEndWithoutSaving() {
        Start(false);
        QSignalSpy quit(w.get(), &TfrmMain::quitRequested);
        store.allow = [](MemoryRegistryStore::Op op, std::string_view, std::string_view) {
            return op != MemoryRegistryStore::Op::WriteString;
        };
        boxes.answers = {forms::BoxAnswer::No};
        Choose("Exit1");
        QCoreApplication::processEvents();
        QCOMPARE(quit.count(), 0);
        QVERIFY(Icon()->isVisible());
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(boxes.shown[0].text),
                 QString::fromStdString("Failed to set data for '0'\n\nEnd Vantrel "
                                        "without saving the lists?"));
        QCOMPARE(boxes.shown[0].caption, std::string("Vantrel"));
        // No is the default: a Return keeps the lists.
        QVERIFY(boxes.shown[0].buttons == forms::BoxButtons::YesNoDefaultNo);
        QVERIFY(boxes.shown[0].icon == forms::BoxIcon::Error);
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Alarms").size(), std::size_t(2));

        // Exit again once the store takes writes: saved, the icon gone, the end asked for.
        store.allow = nullptr;
        w->Form().Rows().RemoveRow(0);
        Find<QAction>(w.get(), "Exit2")->trigger();  // File › Exit
        QCOMPARE(quit.count(), 1);
        QCOMPARE(quit[0][0].toInt(), 0);
        QVERIFY(!Icon()->isVisible());
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Alarms").size(), std::size_t(1));

        // A store that stays read-only: Yes ends the program, and the code tells the lists
        // were not kept.
        Icon()->show();
        w->Form().Rows().RemoveRow(0);
        store.allow = [](MemoryRegistryStore::Op op, std::string_view, std::string_view) {
            return op != MemoryRegistryStore::Op::CommitTransaction;
        };
        boxes.answers = {forms::BoxAnswer::Yes};
        Choose("Exit1");
        QCOMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(quit.count(), 2);
        QCOMPARE(quit[1][0].toInt(), 1);
        QVERIFY(!Icon()->isVisible());
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Alarms").size(), std::size_t(1));
    }

    void endOfSessionSavesAndCommitKeepsTheIcon() {
        Start(false);
        QSignalSpy quit(w.get(), &TfrmMain::quitRequested);
        w->Form().Rows().RemoveRow(1);
        w->Form().CommitData();
        QVERIFY(Icon()->isVisible());
        QCOMPARE(quit.count(), 0);
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Alarms").size(), std::size_t(1));
        store.allow = [](MemoryRegistryStore::Op op, std::string_view, std::string_view) {
            return op != MemoryRegistryStore::Op::CommitTransaction;
        };
        w->Form().EndSession("at signal 15");
        QCOMPARE(quit.count(), 1);
        QCOMPARE(quit[0][0].toInt(), 1);  // a failed save ends with a code that says so
    }
};

QTEST_MAIN(ShellWindowTest)
#include "shell_window_test.moc"
