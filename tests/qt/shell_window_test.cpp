// The main window's part of the shell: start-up steps, the tray icon, hiding, Exit's save.
#include <QAbstractButton>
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
        w->FormCreate(hidden);
        w->LoadSettings();
        w->show();
        QCoreApplication::processEvents();
    }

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
        w->FormCreate(false);
        QVERIFY(w->TrayIcon->isVisible());
        QVERIFY(!w->isVisible());
        QCOMPARE(w->TrayIcon->toolTip(), QString("Vantrel"));
        w->LoadSettings();
        QCOMPARE(w->LstAlarm->model()->rowCount(), 2);
        QCOMPARE(openWith->DefaultsTable().size(), std::size_t(1));
        w->show();
        QCOMPARE(w->EdtHour->text(), QString("09"));  // the pre-fill at the first show
        // Hidden and shown again: nothing loads twice, and the pre-fill does not run again.
        w->EdtHour->setText("05");
        w->Toggle();
        w->Toggle();
        QCOMPARE(w->LstAlarm->model()->rowCount(), 2);
        QCOMPARE(w->EdtHour->text(), QString("05"));
    }

    void hiddenStartGoesToTheTrayWithTheListsLoaded() {
        Start(true);
        QVERIFY(w->InTray());
        QVERIFY(!w->isVisible());
        QCOMPARE(w->LstAlarm->model()->rowCount(), 2);
        w->TmrAlarmTimer();  // the check runs while hidden: two daily-type rows, one due on Wed
        QCOMPARE(launcher.started, std::vector<std::string>{"/home/u/a.mp3"});
    }

    void toggleTakesTheOtherWindowsAlong() {
        Start(false);
        openWith->show();
        w->Toggle();
        QVERIFY(w->InTray());
        QVERIFY(!w->isVisible() && !openWith->isVisible());
        w->HideShow1Click();
        QVERIFY(!w->InTray());
        QVERIFY(w->isVisible() && openWith->isVisible());
        // Closing hides as well, and saves nothing.
        w->close();
        QVERIFY(w->InTray());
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
            w->Toggle();
            seen.push_back(box->isVisible());
            w->Toggle();
            seen.push_back(box->isVisible());
            box->button(QMessageBox::Yes)->click();
        });
        const forms::BoxAnswer answer =
            real.Show(&owner, "Are you sure you want to delete this alarm", "Check",
                      forms::BoxIcon::Information, forms::BoxButtons::YesNo);
        QCOMPARE(seen, (std::vector<bool>{true, false, true}));
        QCOMPARE(answer, forms::BoxAnswer::Yes);  // hiding did not answer the question
        QVERIFY(!w->InTray());
    }

    void windowsHiddenWithTheProgramComeBackFromTheTaskbarToo() {
        // The status area goes away while the program is hidden: it comes back minimized, and
        // restoring it from the taskbar brings back the window that went to the tray with it.
        Start(false);
        openWith->show();
        w->Toggle();
        QVERIFY(!openWith->isVisible());
        statusArea = false;
        // The desktop's notice that the status area went away.
        auto* watch = w->findChild<StatusAreaWatch*>("StatusAreaWatch");
        QVERIFY(watch != nullptr);
        emit watch->changed();
        QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), 10000);
        QVERIFY(!w->InTray());
        w->showNormal();
        QVERIFY(openWith->isVisible());
    }

    void withoutAStatusAreaHidingMinimizes() {
        statusArea = false;
        Start(false);
        w->HideToTray();
        QVERIFY(!w->InTray());
        QVERIFY(w->isMinimized());
    }

    void tipShowsTheTwoCounts() {
        Start(false);
        w->TmrAlarmTimer();
        // The texts join with a line feed and a carriage return; the tip shows plain line breaks.
        QCOMPARE(w->TrayTipText(), QString("Vantrel\n\rAlarms: 2\n\rAlarms due today: 1"));
        QCOMPARE(w->TrayIcon->toolTip(), QString("Vantrel\nAlarms: 2\nAlarms due today: 1"));
    }

    void anEmbeddedIconTogglesOnADoubleClickAStatusNotifierItemOnAClick() {
        Start(false);
        emit w->TrayIcon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!w->InTray());
        emit w->TrayIcon->activated(QSystemTrayIcon::Context);
        QVERIFY(!w->InTray());
        emit w->TrayIcon->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(w->InTray());
        kind = forms::TrayKind::Notifier;
        emit w->TrayIcon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!w->InTray());
        emit w->TrayIcon->activated(QSystemTrayIcon::MiddleClick);
        QVERIFY(!w->InTray());
    }

    void aStatusAreaThatComesAfterTheStartGetsTheIcon() {
        // No status area at a hidden start: no icon is made, and the window waits minimised.
        statusArea = false;
        Start(true);
        QVERIFY(w->TrayIcon == nullptr);
        QVERIFY(!w->InTray());
        QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), 10000);
        w->TmrAlarmTimer();
        // A host starts: the icon is made, shown with the current tip, and the program can hide.
        statusArea = true;
        auto* watch = w->findChild<StatusAreaWatch*>("StatusAreaWatch");
        QVERIFY(watch != nullptr);
        emit watch->changed();
        QTRY_VERIFY_WITH_TIMEOUT(w->TrayIcon != nullptr && w->TrayIcon->isVisible(), 10000);
        QCOMPARE(w->TrayIcon->toolTip(), QString("Vantrel\nAlarms: 2\nAlarms due today: 1"));
        // The minimised window comes back, and then goes to the tray.
        emit w->TrayIcon->activated(QSystemTrayIcon::DoubleClick);
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible() && !w->isMinimized(), 10000);
        emit w->TrayIcon->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(w->InTray());
        QVERIFY(!w->isVisible());
    }

    void trayMenuHasItsThreeItems() {
        const QList<QAction*> items = w->PopTray->actions();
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
        w->Exit1Click();
        QCoreApplication::processEvents();
        QCOMPARE(quit.count(), 0);
        QVERIFY(w->TrayIcon->isVisible());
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
        w->Rows().RemoveRow(0);
        w->Exit1Click();
        QCOMPARE(quit.count(), 1);
        QCOMPARE(quit[0][0].toInt(), 0);
        QVERIFY(!w->TrayIcon->isVisible());
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Alarms").size(), std::size_t(1));

        // A store that stays read-only: Yes ends the program, and the code tells the lists
        // were not kept.
        w->TrayIcon->show();
        w->Rows().RemoveRow(0);
        store.allow = [](MemoryRegistryStore::Op op, std::string_view, std::string_view) {
            return op != MemoryRegistryStore::Op::CommitTransaction;
        };
        boxes.answers = {forms::BoxAnswer::Yes};
        w->Exit1Click();
        QCOMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(quit.count(), 2);
        QCOMPARE(quit[1][0].toInt(), 1);
        QVERIFY(!w->TrayIcon->isVisible());
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Alarms").size(), std::size_t(1));
    }

    void endOfSessionSavesAndCommitKeepsTheIcon() {
        Start(false);
        QSignalSpy quit(w.get(), &TfrmMain::quitRequested);
        w->Rows().RemoveRow(1);
        w->CommitData();
        QVERIFY(w->TrayIcon->isVisible());
        QCOMPARE(quit.count(), 0);
        QCOMPARE(store.ValuesOf("Software\\Korvath\\Vantrel\\Alarms").size(), std::size_t(1));
        store.allow = [](MemoryRegistryStore::Op op, std::string_view, std::string_view) {
            return op != MemoryRegistryStore::Op::CommitTransaction;
        };
        w->EndSession(15);
        QCOMPARE(quit.count(), 1);
        QCOMPARE(quit[0][0].toInt(), 1);  // a failed save ends with a code that says so
    }
};

QTEST_MAIN(ShellWindowTest)
#include "shell_window_test.moc"
