// The Open-with defaults window driven through its widgets, beside a main window, with the
// associations in memory and scripted boxes and file dialog.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "caption_fit.h"
#include "core/launch_command.h"
#include "forms/untOpenWith.h"
#include "qt/cells.h"
#include "qt/untMain.h"
#include "qt/untOpenWith.h"
#include "support/memory_association_reader.h"
#include "window_fixture.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// The application is the one the in-memory association gives for .txt, and the row serves as the
// existing entry in the duplicate tests.
const DefaultsRow kTxt{".txt", "/usr/bin/editor"};

}  // namespace

// Every test gets a fresh pair of windows from init, puts bytes into the fields, acts through
// clicks and keys, and then reads the table from the form and the recorded calls from the fakes.
// The fakes are members of the one test object, so they outlive the windows and must be emptied
// between tests.
class OpenWithWindowTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    RecordingLauncher launcher;
    FakeBoxes boxes;
    FakeFileDialog browse;
    // An extension leads to a type name, and the type's open command leads to the application:
    // .txt gives textfile, whose command "/usr/bin/editor %1" is suggested as /usr/bin/editor. The
    // script command starts the file itself, which gives "Self". The .bad entry has a number where
    // a text is expected, so its lookup fails; its length is passed explicitly because the zero
    // bytes would otherwise end the string.
    MemoryAssociationReader associations{
        {".txt", "textfile"},
        {R"(textfile\shell\open\command)", "/usr/bin/editor %1"},
        {".sh", "script"},
        {R"(script\shell\open\command)", R"("%1" %*)"},
        {".bad", std::string("\x01\0\0\0", 4), AssociationValueType::Number},
    };
    std::unique_ptr<TfrmOpenWith> ow;
    // The main window is given a reference to the Open-with window, so it is declared after it and
    // thus destroyed before it.
    std::unique_ptr<TfrmMain> w;

    // The window's controls, found by their layout names.
    template <typename T>
    T* Control(const char* name) {
        return Find<T>(ow.get(), name);
    }
    QTreeWidget* List() { return Control<QTreeWidget>("LstOpenWith"); }
    QLineEdit* Ext() { return Control<QLineEdit>("EdtExt"); }
    QLineEdit* Def() { return Control<QLineEdit>("EdtDef"); }
    void Click(const char* button) {
        QTest::mouseClick(Control<QAbstractButton>(button), Qt::LeftButton);
    }

    // The rows come from the form and not from the list widget, so the tests compare exact bytes.
    std::vector<DefaultsRow> Table() { return ow->Form().DefaultsTable(); }
    // The main window's file and application fields, as code fills them.
    void MainFields(const std::string& file, const std::string& open) {
        // The file field is a combo box; its text is set through the line edit inside it.
        SetFieldBytes(Find<QComboBox>(w.get(), "CmbFile")->lineEdit(), file);
        SetFieldBytes(Find<QLineEdit>(w.get(), "EdtOpen"), open);
    }
    void DoubleClickMainOpenField() {
        QTest::mouseDClick(Find<QLineEdit>(w.get(), "EdtOpen"), Qt::LeftButton);
    }
    void MenuOpenWithList() { Find<QAction>(w.get(), "Openwithlist1")->trigger(); }
    void Fields(const std::string& ext, const std::string& def) {
        SetFieldBytes(Ext(), ext);
        SetFieldBytes(Def(), def);
    }
    void ShowAndFocus() {
        ow->show();
        ow->activateWindow();
        // Keyboard focus takes effect only in an active window, so tests that depend on focus wait
        // here before calling setFocus.
        QVERIFY(QTest::qWaitForWindowActive(ow.get()));
    }
    // The editor that the list opens in place, if any.
    QLineEdit* InPlaceEditor() {
        // An item view places its editors inside the viewport. A closed editor can remain a child
        // until its deferred deletion, which is why only a visible one counts.
        for (QLineEdit* e : List()->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }

  private slots:
    void init() {
        // The fakes are emptied in place, since the windows built below are handed these same
        // objects. This also drops callbacks left by the previous test, whose captured locals no
        // longer exist.
        boxes = {};
        browse = {};
        ow = std::make_unique<TfrmOpenWith>(OpenWithServices{associations, boxes, browse});
        w = std::make_unique<TfrmMain>(
            MainServices{clock, launcher, boxes, associations,
                         [](const std::string&) { return true; }, browse},
            *ow);
    }
    void cleanup() {
        // The main window goes first because it was built with a reference to the other one.
        w.reset();
        ow.reset();
    }

    void windowAndControls() {
        // Joining the captions makes a failure print the ones that do not fit instead of a bare
        // count.
        QCOMPARE(CaptionsThatDoNotFit(ow.get()).join(", "), QString());
        QCOMPARE(ow->windowTitle(), QString("Open with defaults"));
        QVERIFY(ow->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(ow->windowType(), Qt::Tool);
        QVERIFY(
            !(ow->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(ow->size(), QSize(393, 265));
        QVERIFY(!ow->isVisible());
        // Positions are in the window's client area. The application field covers x from 168 to
        // 363 (168 + 196 - 1) and the speed button starts at 363, so the two share one pixel
        // column.
        struct Bounds {
            QWidget* control;
            QRect rect;
        } const bounds[] = {
            {List(), {8, 8, 377, 150}},
            {Ext(), {80, 160, 41, 21}},
            {Def(), {168, 160, 196, 21}},
            {Control<QToolButton>("SpdOpen"), {363, 160, 21, 21}},
            {Control<QPushButton>("BtnAdd"), {8, 192, 75, 25}},
            {Control<QPushButton>("BtnDel"), {88, 192, 75, 25}},
            {Control<QWidget>("Bevel1"), {8, 224, 377, 2}},
            {Control<QPushButton>("BtnOk"), {312, 232, 75, 25}},
        };
        for (const Bounds& b : bounds)
            QCOMPARE(b.control->geometry(), b.rect);
        QCOMPARE(Control<QLabel>("Label1")->pos(), QPoint(8, 168));
        QCOMPARE(Control<QLabel>("Label1")->text(), QString("File Extension:"));
        QCOMPARE(Control<QLabel>("Label2")->pos(), QPoint(128, 168));
        QCOMPARE(Control<QLabel>("Label2")->text(), QString("Default:"));
        QCOMPARE(Control<QPushButton>("BtnAdd")->text(), QString("Add"));
        QCOMPARE(Control<QPushButton>("BtnDel")->text(), QString("Delete"));
        QCOMPARE(Control<QPushButton>("BtnOk")->text(), QString("Ok"));
        QVERIFY(Control<QToolButton>("SpdOpen")->text().isEmpty() &&
                !Control<QToolButton>("SpdOpen")->icon().isNull());
        QCOMPARE(List()->headerItem()->text(0), QString("Ext"));
        QCOMPARE(List()->headerItem()->text(1), QString("Default Application"));
        QCOMPARE(List()->columnWidth(0), 50);
        QCOMPARE(List()->columnWidth(1), 320);
        QCOMPARE(List()->selectionMode(), QAbstractItemView::SingleSelection);
        // The tab order, from the list round to Ok; the speed button takes no focus.
        QWidget* order[] = {List(),
                            Ext(),
                            Def(),
                            Control<QPushButton>("BtnAdd"),
                            Control<QPushButton>("BtnDel"),
                            Control<QPushButton>("BtnOk")};
        // The modulo closes the ring: for the last entry, i = 5, the expected next stop is
        // order[0], the list.
        for (std::size_t i = 0; i < std::size(order); ++i)
            QCOMPARE(NextTabStop(order[i]), order[(i + 1) % std::size(order)]);
        QCOMPARE(Control<QToolButton>("SpdOpen")->focusPolicy(), Qt::NoFocus);
    }

    void everyKeyReleaseGivesTheDotAndASuggestion() {
        ShowAndFocus();
        Ext()->setFocus();
        // The press types "t" and the release puts the dot in front, giving ".t" with the caret
        // behind both characters. No association exists for ".t", hence the "?".
        QTest::keyClick(Ext(), Qt::Key_T);
        QCOMPARE(FieldBytes(Ext()), std::string(".t"));
        QCOMPARE(Ext()->cursorPosition(), 2);
        QCOMPARE(FieldBytes(Def()), std::string("?"));
        // Each release looks the extension up again, so the suggestion changes from "?" to the
        // editor once ".txt" is complete.
        QTest::keyClicks(Ext(), "xt");
        QCOMPARE(FieldBytes(Ext()), std::string(".txt"));
        QCOMPARE(FieldBytes(Def()), std::string("/usr/bin/editor"));

        // Erasing the dot brings it back, caret at the end.
        QTest::keyClick(Ext(), Qt::Key_Home);
        // Home has put the caret before the dot, so this press leaves "txt" and its release
        // restores ".txt". The caret then stands at 4, the length of the text.
        QTest::keyClick(Ext(), Qt::Key_Delete);
        QCOMPARE(FieldBytes(Ext()), std::string(".txt"));
        QCOMPARE(Ext()->cursorPosition(), 4);

        // A chosen application gives way to the suggestion at any key, even Shift.
        SetFieldBytes(Def(), "/opt/chosen");
        QTest::keyClick(Ext(), Qt::Key_Shift);
        QCOMPARE(FieldBytes(Def()), std::string("/usr/bin/editor"));

        // The case of the extension does not matter to the associations; a file that starts by
        // itself is suggested as "Self".
        Ext()->clear();
        // Clearing the field sends no key, so the old application stays until the first of these
        // releases replaces it.
        QTest::keyClicks(Ext(), "TXT");
        QCOMPARE(FieldBytes(Ext()), std::string(".TXT"));
        QCOMPARE(FieldBytes(Def()), std::string("/usr/bin/editor"));
        Ext()->clear();
        QTest::keyClicks(Ext(), "sh");
        QCOMPARE(FieldBytes(Def()), std::string("Self"));
        // The table's own rows are not consulted.
        ow->Form().LoadDefaultsTable({{".sh", "/usr/bin/other"}});
        // End changes no text; its release alone repeats the lookup, now with a table row for .sh
        // that would give another application if it were used.
        QTest::keyClick(Ext(), Qt::Key_End);
        QCOMPARE(FieldBytes(Def()), std::string("Self"));
        QVERIFY(boxes.shown.empty());
    }

    void tabFromTheListGivesTheDot() {
        ShowAndFocus();
        List()->setFocus();
        // Press and release are sent separately because the press moves the focus: the list gets
        // the key down and the extension field gets the key up, as on a real keyboard. The release
        // finds an empty field, so the result is a lone dot.
        QTest::keyPress(List(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Ext()));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FieldBytes(Ext()), std::string("."));
        QCOMPARE(FieldBytes(Def()), std::string("?"));
    }

    // The key that closes the application chooser goes down in it but is let go over the
    // extension field, which has the keyboard again: that release belongs to the chooser and
    // leaves what the chooser gave (nothing after Escape, the file after Return).
    void aKeyThatClosedTheChooserChangesNothing() {
        const struct {
            const char* name;
            Qt::Key key;
            std::string chosen;
        } cases[] = {
            {"Escape cancels", Qt::Key_Escape, ""},
            {"Return chooses", Qt::Key_Return, "/opt/My Tools/run"},
        };
        ShowAndFocus();
        for (const auto& c : cases) {
            // The left-over application differs from both the chooser's answers and the
            // suggestion, so the check below can tell which step wrote the field last.
            Fields(".txt", "/left/over");
            Ext()->setFocus();
            browse.answer = c.chosen;
            // The callback runs during the scripted file dialog and sends the press to a real
            // dialog, so the extension field sees only the release. It holds references to the
            // loop's case and so is valid only within the iteration that set it.
            browse.whileOpen = [&] {
                QDialog chooser(ow.get());
                chooser.show();
                QTest::keyPress(&chooser, c.key);
            };
            Click("SpdOpen");
            QTest::keyRelease(Ext(), c.key);
            // Had the field treated this release as its own, the application would now read
            // /usr/bin/editor instead of the chooser's answer.
            QVERIFY2(FieldBytes(Ext()) == ".txt" && FieldBytes(Def()) == c.chosen, c.name);
            // The field's own keys are its again.
            QTest::keyClick(Ext(), c.key);
            // Press and release have both reached the field this time, so the suggestion replaces
            // the chosen application again.
            QVERIFY2(FieldBytes(Def()) == "/usr/bin/editor", c.name);
        }
    }

    // This window's boxes go through the general error report as every box does: a report made
    // while one is open waits for it to close instead of opening inside it.
    void aReportWaitsForThisWindowsBox() {
        ow->Form().LoadDefaultsTable({kTxt});
        Fields(".txt", "/usr/bin/other");
        // Running events while a box is open gives a queued report every chance to open inside it;
        // without this the test would pass even if reports did not wait.
        boxes.whileEachOpen = [] { QCoreApplication::processEvents(); };
        // The duplicate box opened by Add is the one during which the report is made.
        boxes.whileOpen = [this] { w->Form().ReportError("Unable to open the file"); };
        Click("BtnAdd");
        QCoreApplication::processEvents();
        // A depth of 1 means that no two boxes were open together, although two were shown. The
        // first belongs to this window and the second, the general report, to the main window.
        QCOMPARE(boxes.deepest, 1);
        QCOMPARE(boxes.shown.size(), std::size_t(2));
        QCOMPARE(boxes.shown[0].text, std::string("Duplicates not allowed"));
        QCOMPARE(WidgetOf(boxes.shown[0].owner), static_cast<QWidget*>(ow.get()));
        // The report goes in without a full stop and is shown with one.
        QCOMPARE(boxes.shown[1].text, std::string("Unable to open the file."));
        QCOMPARE(WidgetOf(boxes.shown[1].owner), static_cast<QWidget*>(w.get()));
    }

    void failedLookupKeepsTheApplicationAndReportsAfterTheHandler() {
        SetFieldBytes(Ext(), "bad");
        SetFieldBytes(Def(), "/opt/kept");
        // The release first turns "bad" into ".bad" and then looks that up, which fails on the
        // number. The failure must undo neither the dot nor the application already in the field.
        QTest::keyClick(Ext(), Qt::Key_End);  // the key goes up over the field
        QCOMPARE(FieldBytes(Ext()), std::string(".bad"));  // the dot step ran
        QCOMPARE(FieldBytes(Def()), std::string("/opt/kept"));
        // The report is not shown from within the key handler; it appears only when the event loop
        // next runs, as the following lines check.
        QVERIFY(boxes.shown.empty());
        QCoreApplication::processEvents();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, std::string("Invalid data type for ''"));
        QCOMPARE(boxes.shown[0].caption, std::string("Vantrel"));
        QCOMPARE(WidgetOf(boxes.shown[0].owner), static_cast<QWidget*>(w.get()));
        QCOMPARE(boxes.shown[0].icon, forms::BoxIcon::Error);
    }

    void browseChoosesTheApplicationAndCancelEmptiesIt() {
        browse.answer = "/opt/My Tools/run";
        Click("SpdOpen");
        QCOMPARE(FieldBytes(Def()), std::string("/opt/My Tools/run"));
        QCOMPARE(browse.calls.size(), std::size_t(1));
        QCOMPARE(WidgetOf(browse.calls[0].owner), static_cast<QWidget*>(ow.get()));
        QCOMPARE(browse.calls[0].title, std::string("Choose Default Application"));
        QCOMPARE(browse.calls[0].folder, std::string());
        QCOMPARE(browse.calls[0].filter, kProgramsFilter);
        // An empty answer stands for a cancelled dialog. It overwrites the application chosen
        // before, so the Add below finds an extension without an application and is silently
        // ignored.
        browse.answer = "";
        SetFieldBytes(Ext(), ".new");
        Click("SpdOpen");
        QCOMPARE(FieldBytes(Def()), std::string());
        Click("BtnAdd");  // nothing to add
        QCOMPARE(Table().size(), std::size_t(0));
        QVERIFY(boxes.shown.empty());
    }

    void addRefusesInOrderAndAppendsOtherwise() {
        // The cases fix the order of the tests in Add. Empty fields and "?" are refused first and
        // silently, then a bar, then a duplicate: ".txt" with "?" gives no box although .txt is in
        // the table, and ".txt" with "/opt/a|b" gets the bar message and not the duplicate one.
        // Duplicates are compared exactly, so ".TXT" is accepted beside ".txt", unlike in the
        // association lookup.
        struct Case {
            const char* name;
            std::string ext, def;
            std::string box;  // empty: none
            bool added;
        } const cases[] = {
            {"new extension", ".doc", "/usr/bin/writer", "", true},
            {"case counts", ".TXT", "/usr/bin/other", "", true},
            {"blanks kept", " .txt ", "no such program", "", true},
            {"empty extension", "", "/usr/bin/x", "", false},
            {"empty application", ".doc", "", "", false},
            {"unknown application, even when duplicate", ".txt", "?", "", false},
            {"bar in the extension", ".a|b", "/usr/bin/x", std::string(kBarRefusedMessage), false},
            {"bar before duplicate", ".txt", "/opt/a|b", std::string(kBarRefusedMessage), false},
            {"duplicate", ".txt", "/usr/bin/other", "Duplicates not allowed", false},
        };
        for (const Case& c : cases) {
            boxes = {};
            // Starting each case from the single .txt row keeps rows added by earlier cases from
            // turning later ones into duplicates.
            ow->Form().LoadDefaultsTable({kTxt});
            Fields(c.ext, c.def);
            Click("BtnAdd");
            if (c.added) {
                QCOMPARE(Table(), (std::vector<DefaultsRow>{kTxt, {c.ext, c.def}}));
                // Only a successful Add empties the fields; after a refusal both texts stay so
                // that they can be corrected.
                QCOMPARE(FieldBytes(Ext()), std::string());
                QCOMPARE(FieldBytes(Def()), std::string());
            } else {
                QVERIFY2(Table() == std::vector<DefaultsRow>{kTxt}, c.name);
                QVERIFY2(FieldBytes(Ext()) == c.ext && FieldBytes(Def()) == c.def, c.name);
            }
            if (c.box.empty()) {
                QVERIFY2(boxes.shown.empty(), c.name);
            } else {
                QVERIFY2(boxes.shown.size() == 1, c.name);
                QCOMPARE(boxes.shown[0].text, c.box);
                QCOMPARE(boxes.shown[0].caption, std::string("Error"));
                QCOMPARE(boxes.shown[0].icon, forms::BoxIcon::Error);
                QCOMPARE(boxes.shown[0].buttons, forms::BoxButtons::Ok);
                QCOMPARE(WidgetOf(boxes.shown[0].owner), static_cast<QWidget*>(ow.get()));
            }
        }
    }

    void deleteTakesTheSelectedRowWithoutAQuestion() {
        ow->Form().LoadDefaultsTable({{".a", "A"}, {".b", "B"}, {".c", "C"}});
        // Loading a table selects no row, so Delete has nothing to take even though there are
        // three rows.
        Click("BtnDel");  // nothing selected: nothing happens
        QCOMPARE(Table().size(), std::size_t(3));
        List()->setCurrentItem(List()->topLevelItem(1));
        Click("BtnDel");
        QCOMPARE(Table(), (std::vector<DefaultsRow>{{".a", "A"}, {".c", "C"}}));
        QVERIFY(boxes.shown.empty());
    }

    // The row is chosen with the mouse and Delete is clicked, so the list loses the focus and
    // with it the sight of its selection: whatever row Delete leaves behind must not be taken
    // by the next Delete.
    void aSecondDeleteRemovesNothing() {
        const std::vector<DefaultsRow> rows = {
            {".a", "A"}, {".b", "B"}, {".c", "C"}, {".d", "D"}, {".e", "E"}};
        struct Case {
            const char* name;
            // Index into the five rows: 3 has a neighbour on both sides, while 0 and 4 are the
            // ends, where a row is left on one side only.
            int chosen;
        } const cases[] = {{"inside", 3}, {"first", 0}, {"last", 4}};
        ShowAndFocus();
        for (const Case& c : cases) {
            ow->Form().LoadDefaultsTable(rows);
            QTreeWidget* list = List();
            // The rectangle is in viewport coordinates, so the click must go to the viewport and
            // not to the list itself.
            const QRect row = list->visualItemRect(list->topLevelItem(c.chosen));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QVERIFY2(list->topLevelItem(c.chosen)->isSelected(), c.name);
            Click("BtnDel");
            Click("BtnDel");
            std::vector<DefaultsRow> left = rows;
            // Exactly one row may be missing after two clicks: for chosen 3, .d goes and .e, which
            // moves up into its place, stays.
            left.erase(left.begin() + c.chosen);
            QVERIFY2(Table() == left, c.name);
            QVERIFY2(list->selectedItems().isEmpty(), c.name);
            // Back in the list, the keyboard starts afresh: still nothing for Delete to take.
            list->setFocus();
            Click("BtnDel");
            QVERIFY2(Table() == left, c.name);
        }
    }

    void extensionEditedInPlace() {
        ow->Form().LoadDefaultsTable({{".txt", "/usr/bin/editor"}, {".doc", "/usr/bin/writer"}});
        ShowAndFocus();
        QTreeWidgetItem* first = List()->topLevelItem(0);
        // Opens the editor on one cell of the first row, replaces the text and confirms with
        // Return. It returns false if no editor opened, which is how a read-only column shows
        // itself; true says only that the text was typed, not that it was accepted.
        auto editTo = [&](int column, const QString& text) {
            List()->setCurrentItem(first, column);
            List()->editItem(first, column);
            QLineEdit* editor = InPlaceEditor();
            if (editor == nullptr)
                return false;
            editor->setText(text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();  // the list takes the text after the key
            return true;
        };
        // Taken as typed: no dot, no duplicate test, the application stays.
        QVERIFY(editTo(0, "doc"));
        QCOMPARE(Table().at(0), (DefaultsRow{"doc", "/usr/bin/editor"}));
        // A text holding '|' is not taken.
        QVERIFY(editTo(0, "d|c"));
        QCOMPARE(Table().at(0).Ext, std::string("doc"));
        // The application cannot be edited in place.
        QVERIFY(!editTo(1, "/usr/bin/sneaky"));
        QCOMPARE(Table().at(0).App, std::string("/usr/bin/editor"));
        // A later Add compares with the edited texts.
        Fields("doc", "/usr/bin/x");
        Click("BtnAdd");
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, std::string("Duplicates not allowed"));
        Fields(".txt", "/usr/bin/x");
        Click("BtnAdd");
        QCOMPARE(Table().size(), std::size_t(3));
        QCOMPARE(Table().at(2).Ext, std::string(".txt"));
    }

    void selectionShowsOnlyWhileTheListHasTheFocus() {
        ow->Form().LoadDefaultsTable({kTxt});
        ShowAndFocus();
        List()->setCurrentItem(List()->topLevelItem(0));
        // This is the application's palette for such a widget, not the list's own, so it stays a
        // fixed reference while the list changes its colours with the focus.
        const QPalette normal = QApplication::palette(List());
        List()->setFocus();
        QCOMPARE(List()->palette().color(QPalette::Highlight), normal.color(QPalette::Highlight));
        Def()->setFocus();
        // With the highlight equal to the background colour the selected row looks like any other,
        // though it remains selected.
        QCOMPARE(List()->palette().color(QPalette::Highlight), normal.color(QPalette::Base));
        QVERIFY(List()->topLevelItem(0)->isSelected());  // still the row Delete takes
    }

    void doubleClickOnTheMainWindowsApplicationField() {
        // The double-click copies the file's extension and the shown application into this
        // window's fields and then adds them as Add does. An accepted row empties the fields; a
        // silent refusal leaves them filled. The extension is taken from the file name only:
        // "/home/u/a.b/README" gives none, because its dot comes before the last slash.
        struct Case {
            const char* name;
            std::string file, open;
            std::vector<DefaultsRow> table;  // after the double-click
            std::string box;
            std::string ext, def;  // the fields afterwards
        } const cases[] = {
            {"application",
             "/home/u/Docs/Plan.txt",
             "/opt/Edit/edit",
             {{".txt", "/opt/Edit/edit"}},
             "",
             "",
             ""},
            {"self", "/home/u/run.sh", "Self", {{".sh", "Self"}}, "", "", ""},
            {"unknown application", "/home/u/song.mp3", "?", {}, "", ".mp3", "?"},
            {"no extension", "/home/u/README", "/usr/bin/less", {}, "", "", "/usr/bin/less"},
            {"dot in a folder only",
             "/home/u/a.b/README",
             "/usr/bin/less",
             {},
             "",
             "",
             "/usr/bin/less"},
            {"nothing shown", "/home/u/song.mp3", "", {}, "", ".mp3", ""},
        };
        for (const Case& c : cases) {
            boxes = {};
            ow->Form().LoadDefaultsTable({});
            // The old texts must be replaced even when the new extension or application is empty,
            // so anything left over shows up in the comparison below.
            Fields(".old", "/left/over");
            MainFields(c.file, c.open);
            DoubleClickMainOpenField();
            QVERIFY2(Table() == c.table, c.name);
            QVERIFY2(boxes.shown.empty(), c.name);
            QVERIFY2(FieldBytes(Ext()) == c.ext && FieldBytes(Def()) == c.def, c.name);
            QVERIFY2(!ow->isVisible(), c.name);
        }
        // A duplicate still says so, from the main window, and the texts wait in the fields.
        ow->Form().LoadDefaultsTable({kTxt});
        MainFields("/home/u/notes.txt", "/opt/Edit/edit");
        DoubleClickMainOpenField();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].text, std::string("Duplicates not allowed"));
        // The same refusal has the main window as its owner here, while a click on Add gives this
        // window as owner, which stays hidden throughout.
        QCOMPARE(WidgetOf(boxes.shown[0].owner), static_cast<QWidget*>(w.get()));
        QCOMPARE(FieldBytes(Ext()), std::string(".txt"));
        QCOMPARE(FieldBytes(Def()), std::string("/opt/Edit/edit"));
        QVERIFY(!ow->isVisible());
    }

    void bytesThatAreNotUtf8PassThroughUnchanged() {
        // The bytes E9 and FF do not form valid UTF-8 here, so an ordinary conversion to QString
        // and back would alter them. The extension starts at the dot and must keep its last byte:
        // ".t\xFF".
        const std::string file = "/home/u/caf\xE9.t\xFF";
        const std::string app = "/opt/\xE9\xFF/app";
        MainFields(file, app);
        DoubleClickMainOpenField();
        QCOMPARE(Table(), (std::vector<DefaultsRow>{{".t\xFF", app}}));
    }

    void centredEachTimeItIsShown() {
        // The window is shown through the menu action, so the test covers the path a user takes
        // and not a bare show().
        QVERIFY(CentredAgainWhenShown(ow.get(), [this] { MenuOpenWithList(); }));
    }

    void menuShowsTheWindowAndOkOrTheCloseBoxOnlyHide() {
        ow->Form().LoadDefaultsTable({kTxt});
        MenuOpenWithList();
        QVERIFY(ow->isVisible());
        // These texts are never added. They must survive both ways of closing and must not reach
        // the table, which the last checks confirm.
        Fields(".x", "/usr/bin/x");
        Click("BtnOk");
        QVERIFY(!ow->isVisible());
        MenuOpenWithList();
        QVERIFY(ow->isVisible());
        MenuOpenWithList();  // already shown: comes to the front, no second window
        // The window is looked up by its pointer among all top-level widgets, so a count of 1
        // shows that the same object was reused.
        QCOMPARE(QApplication::topLevelWidgets().count(ow.get()), 1);
        // Closing must hide the window and not delete it: the unique_ptr still owns it, and the
        // table and fields are read from it right afterwards.
        QVERIFY(ow->close());
        QVERIFY(!ow->isVisible());
        QCOMPARE(Table(), std::vector<DefaultsRow>{kTxt});
        QCOMPARE(FieldBytes(Ext()), std::string(".x"));
        QCOMPARE(FieldBytes(Def()), std::string("/usr/bin/x"));
    }
};

// The caller must already have created the QApplication, since this function only runs the tests.
// The result is 0 when all of them pass.
int RunOpenWithWindowTest(int argc, char** argv) {
    OpenWithWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "open_with_window_test.moc"
