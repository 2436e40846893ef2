// The four windows at the scale the run is given (QT_SCALE_FACTOR): every control whole inside
// its group box or panel and inside the window, and every caption whole, as at 100 %.
#include <QApplication>
#include <QTest>
#include <memory>

#include "caption_fit.h"
#include "forms/layout.h"
#include "qt/untAbout.h"
#include "qt/untMain.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"
#include "support/memory_association_reader.h"
#include "support/open_with_services.h"
#include "support/whole_controls.h"
#include "window_fixture.h"

using namespace vantrel;
using namespace vantrel::testing;

class ScaledWindowsTest : public QObject {
    Q_OBJECT

    FakeClock clock;
    RecordingLauncher launcher;
    FakeBoxes boxes;
    FakeFileDialog browse;
    MemoryAssociationReader associations;

  private slots:
    void everyControlIsWholeInItsHolderAndTheWindow() {
        TfrmOpenWith ow(NoDesktopOpenWithServices());
        TfrmMain w(MainServices{clock, launcher, boxes, associations,
                                [](const std::string&) { return true; }, browse},
                   ow);
        TfrmOp op(w.Form(), w.Form(), [](int) { return false; });
        TfrmAbout about([](const std::string&) {});
        const struct {
            QWidget* window;
            const forms::WindowLayout& layout;
        } windows[] = {{&w, forms::MainLayout()},
                       {&ow, forms::OpenWithLayout()},
                       {&op, forms::OptionsLayout()},
                       {&about, forms::AboutLayout()}};
        // The run's scale took: the windows are drawn at it.
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
        for (const auto& [window, layout] : windows) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->devicePixelRatioF(), scale);
            QStringList bad = ControlsNotWhole(window, layout);
            bad << CaptionsThatDoNotFit(window);
            QVERIFY2(bad.isEmpty(), qPrintable(window->objectName() + ": " + bad.join("; ")));
        }
    }
};

QTEST_MAIN(ScaledWindowsTest)
#include "scaled_windows_test.moc"
