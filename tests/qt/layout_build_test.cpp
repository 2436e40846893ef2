// The Open-with, Options and About windows are built from their layout tables: every control of
// a table is there, by its name, at its place, with its caption and start state.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <memory>

#include "forms/layout.h"
#include "qt/untAbout.h"
#include "qt/untMain.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"
#include "support/memory_association_reader.h"
#include "support/open_with_services.h"
#include "window_fixture.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Checks each control of the table on window; the window's own fitting may widen a control
// (the Options window grows for its title bar), never move it.
void CheckBuiltFrom(QWidget* window, const forms::WindowLayout& layout) {
    QCOMPARE(window->objectName(), Text(layout.name));
    QCOMPARE(window->windowTitle(), Text(layout.caption));
    for (const forms::ControlLayout& c : layout.controls) {
        const QString name = Text(c.name);
        auto* widget = window->findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        QVERIFY2(widget->pos() == QPoint(c.left, c.top), qPrintable(name));
        if (c.kind != forms::ControlKind::Label) {
            QVERIFY2(widget->height() == c.height, qPrintable(name));
            QVERIFY2(widget->width() >= c.width, qPrintable(name));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button != nullptr && !c.caption.empty()) {
            QVERIFY2(button->text() == Text(c.caption), qPrintable(name));
            QVERIFY2(button->isChecked() == c.checked, qPrintable(name));
        }
        QVERIFY2(widget->isVisibleTo(window) == c.visible, qPrintable(name));
    }
}

}  // namespace

class LayoutBuildTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    RecordingLauncher launcher;
    FakeBoxes boxes;
    FakeFileDialog browse;
    MemoryAssociationReader associations;

  private slots:
    void windowsAreBuiltFromTheirTables() {
        TfrmOpenWith ow(NoDesktopOpenWithServices());
        CheckBuiltFrom(&ow, forms::OpenWithLayout());
        TfrmAbout about([](const std::string&) {});
        CheckBuiltFrom(&about, forms::AboutLayout());
        TfrmMain w(MainServices{clock, launcher, boxes, associations,
                                [](const std::string&) { return true; }, browse},
                   ow);
        TfrmOp op(w.Form(), w.Form(), [](int) { return false; });
        CheckBuiltFrom(&op, forms::OptionsLayout());
    }
};

int RunLayoutBuildTest(int argc, char** argv) {
    LayoutBuildTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "layout_build_test.moc"
