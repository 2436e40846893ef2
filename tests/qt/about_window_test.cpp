// The About window: its texts and picture, the developer line's two looks as the pointer moves,
// and the click that asks the desktop to open the maker's page.
#include <QAction>
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "caption_fit.h"
#include "qt/pictures.h"
#include "qt/untAbout.h"
#include "qt/untMain.h"
#include "qt/untOpenWith.h"
#include "support/memory_association_reader.h"
#include "support/open_with_services.h"
#include "window_fixture.h"

using namespace vantrel;
using namespace vantrel::testing;

// Drives a real TfrmAbout through simulated pointer moves, clicks and menu triggers, and checks
// what its child widgets then report. Qt Test calls init and cleanup around each test slot, so a
// test starts with a new window and an empty list of opened addresses. The window gets a callback
// that appends to that list, which lets a click be checked without a desktop. LinkLook, MoveTo,
// Centre and Bare serve the pointer test, which depends on the order of its moves because the
// developer line's look carries over from one step to the next.
class AboutWindowTest : public QObject {
    Q_OBJECT

    std::vector<std::string> opened;
    // Declared after the list that its callback writes to, so the window is destroyed first.
    std::unique_ptr<TfrmAbout> about;

    // Tells which of two complete looks the line has, judging font, text colour and cursor
    // together. Anything in between, such as an underline in the default colour, aborts the run
    // instead of counting as either look.
    bool LinkLook() {
        const QFont f = Find<QLabel>(about.get(), "LblDev")->font();
        const bool link =
            f.underline() && !f.bold() && !f.italic() && !f.strikeOut() &&
            Find<QLabel>(about.get(), "LblDev")->palette().color(QPalette::WindowText) ==
                QColor(0, 0, 255) &&
            Find<QLabel>(about.get(), "LblDev")->cursor().shape() == Qt::PointingHandCursor;
        // Plain means the palette colour Qt gives this widget by default and no cursor of its own.
        // The attribute is tested because cursor() on a label without its own cursor reports the
        // one inherited from its parent.
        const bool plain =
            !f.underline() && !f.bold() && !f.italic() && !f.strikeOut() &&
            Find<QLabel>(about.get(), "LblDev")->palette().color(QPalette::WindowText) ==
                QApplication::palette(Find<QLabel>(about.get(), "LblDev"))
                    .color(QPalette::WindowText) &&
            !Find<QLabel>(about.get(), "LblDev")->testAttribute(Qt::WA_SetCursor);
        // The two cannot both be true, since one needs the underline and the other its absence;
        // equality therefore means that both are false.
        if (link == plain)
            qFatal("the developer line is neither plain nor a link");
        return link;
    }
    // Moves the pointer to a point of the window, as the user would.
    void MoveTo(QPoint p) { QTest::mouseMove(about.get(), p); }
    // geometry() is in the parent's coordinates, so the result suits MoveTo only for direct
    // children of the window. Image1 at (144, 8), 145 by 145, gives (216, 80).
    QPoint Centre(QWidget* w) { return w->geometry().center(); }
    // A point of the bare surface: below the memo, left of the line.
    QPoint Bare() {
        // The memo ends at y 136 and Bevel1 starts at y 160, so y 148 lies between them; x 60 is
        // left of the picture, which starts at x 144.
        const QPoint p(60, 148);
        if (about->childAt(p) != nullptr)
            qFatal("the test's bare point is covered");
        return p;
    }

  private slots:
    void init() {
        opened.clear();
        about = std::make_unique<TfrmAbout>([this](const std::string& a) { opened.push_back(a); });
    }
    void cleanup() { about.reset(); }

    void windowTextsAndPicture() {
        // Joining the list makes a failure print the captions that were cut, with their reasons.
        QCOMPARE(CaptionsThatDoNotFit(about.get()).join(", "), QString());
        QCOMPARE(about->windowTitle(), QString("About"));
        QCOMPARE(about->windowType(), Qt::Tool);
        QVERIFY(!(about->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(about->size(), QSize(297, 201));
        QCOMPARE(Find<QLabel>(about.get(), "Label1")->text(), QString("Application:    Vantrel"));
        // The build's version, whole beside its caption.
        QCOMPARE(Find<QLabel>(about.get(), "Label2")->text(),
                 QString("Version:          ") + VANTREL_VERSION);
        QCOMPARE(Find<QLabel>(about.get(), "LblDev")->text(), QString("Developer:     Korvath"));
        QCOMPARE(Find<QLabel>(about.get(), "Label1")->pos(), QPoint(8, 8));
        QCOMPARE(Find<QLabel>(about.get(), "Label2")->pos(), QPoint(8, 24));
        QCOMPARE(Find<QLabel>(about.get(), "LblDev")->pos(), QPoint(8, 40));
        QCOMPARE(Find<QPlainTextEdit>(about.get(), "MemAbout")->geometry(), QRect(8, 56, 129, 81));
        QVERIFY(Find<QPlainTextEdit>(about.get(), "MemAbout")->isReadOnly());
        // Each of the four lines shows whole, unwrapped.
        about->show();
        // The line counts below depend on the memo's text being laid out at its real width, so the
        // window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QCOMPARE(Find<QPlainTextEdit>(about.get(), "MemAbout")->document()->blockCount(), 4);
        for (QTextBlock b = Find<QPlainTextEdit>(about.get(), "MemAbout")->document()->begin();
             b.isValid(); b = b.next())
            QVERIFY2(b.layout()->lineCount() == 1, qPrintable(b.text()));
        QCOMPARE(Find<QPlainTextEdit>(about.get(), "MemAbout")->toPlainText(),
                 QString("Just a small alarm tool,\nAllows you to open files\nusing the default "
                         "\napplication."));
        QCOMPARE(Find<QLabel>(about.get(), "Image1")->geometry(), QRect(144, 8, 145, 145));
        QCOMPARE(Find<QWidget>(about.get(), "Bevel1")->geometry(), QRect(8, 160, 281, 2));
        QCOMPARE(Find<QPushButton>(about.get(), "Button1")->geometry(), QRect(216, 168, 75, 25));
        QCOMPARE(Find<QPushButton>(about.get(), "Button1")->text(), QString("Ok"));
        // Checked in both directions: memo to button and button back to memo, so the two form a
        // closed tab loop.
        QCOMPARE(NextTabStop(Find<QPlainTextEdit>(about.get(), "MemAbout")),
                 static_cast<QWidget*>(Find<QPushButton>(about.get(), "Button1")));
        QCOMPARE(NextTabStop(Find<QPushButton>(about.get(), "Button1")),
                 static_cast<QWidget*>(Find<QPlainTextEdit>(about.get(), "MemAbout")));

        // The picture: a colour JPEG of 145 x 145, shown at its own size.
        QImageReader reader(":/vantrel/about.jpg");
        // Asked before read() consumes the image data.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage picture = reader.read();
        QCOMPARE(picture.size(), QSize(145, 145));
        QVERIFY(!picture.isGrayscale());
        QCOMPARE(Find<QLabel>(about.get(), "Image1")->pixmap().size(), QSize(145, 145));
        QVERIFY(!Find<QLabel>(about.get(), "Image1")->hasScaledContents());
        // Every size is drawn; the program's own icon takes those a window or a tray shows.
        for (int size : kIconSizes) {
            // A picture missing from the resources loads as a null image of size 0 x 0, so it
            // fails here too.
            QCOMPARE(QImage(QString(":/vantrel/vantrel-%1.png").arg(size)).size(),
                     QSize(size, size));
            // Works both ways: sizes up to 64 must be in the icon, and larger ones must not be.
            QCOMPARE(VantrelIcon().availableSizes().contains(QSize(size, size)), size <= 64);
        }
    }

    void developerLineTakesTheLinkLookAndGivesItBackOnlyOverTheSurface() {
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QVERIFY(!LinkLook());
        MoveTo(Centre(Find<QLabel>(about.get(), "LblDev")));
        QVERIFY(LinkLook());
        // Straight onto the other controls: the link look stays.
        for (QWidget* other : {static_cast<QWidget*>(Find<QLabel>(about.get(), "Image1")),
                               static_cast<QWidget*>(Find<QPlainTextEdit>(about.get(), "MemAbout")),
                               static_cast<QWidget*>(Find<QLabel>(about.get(), "Label1")),
                               static_cast<QWidget*>(Find<QPushButton>(about.get(), "Button1")),
                               Find<QWidget>(about.get(), "Bevel1")}) {
            // The simulated pointer jumps from one centre to the next without crossing the bare
            // surface, which would end the link look.
            MoveTo(Centre(other));
            QVERIFY2(LinkLook(), qPrintable(other->objectName()));
        }
        // A move that a control lets through to the window is still not over the bare surface.
        QMouseEvent passedOn(
            QEvent::MouseMove, QPointF(Centre(Find<QLabel>(about.get(), "Image1"))),
            QPointF(about->mapToGlobal(Centre(Find<QLabel>(about.get(), "Image1")))), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        // Sent to the window itself with a position over the picture, (216, 80). A window that
        // dropped the link look on any move it received, without checking what lies under the
        // position, would fail the next check.
        QApplication::sendEvent(about.get(), &passedOn);
        QVERIFY(LinkLook());
        MoveTo(Bare());
        QVERIFY(!LinkLook());
        // Brings the link look back, then leaves the line for the picture, so the look that must
        // survive hiding is not simply caused by a pointer resting on the line.
        MoveTo(Centre(Find<QLabel>(about.get(), "LblDev")));
        MoveTo(Centre(Find<QLabel>(about.get(), "Image1")));
        // Hidden by Ok and shown again, the line keeps its look until the bare surface.
        QTest::mouseClick(Find<QPushButton>(about.get(), "Button1"), Qt::LeftButton);
        QVERIFY(!about->isVisible());
        // The same window object is shown again, so the label still carries its earlier font,
        // palette and cursor.
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QVERIFY(LinkLook());
        MoveTo(Bare());
        QVERIFY(!LinkLook());
    }

    void clickOnTheDeveloperLineOpensThePage() {
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QTest::mouseClick(Find<QLabel>(about.get(), "LblDev"), Qt::LeftButton);
        // Comparing the whole list proves one call with this address, not merely that the address
        // occurs somewhere.
        QCOMPARE(opened, std::vector<std::string>{VANTREL_DEVELOPER_PAGE});
        QCOMPARE(std::string(DeveloperPageAddress), std::string(VANTREL_DEVELOPER_PAGE));
        // A click on another label must add nothing, so the count stays at 1.
        QTest::mouseClick(Find<QLabel>(about.get(), "Label1"), Qt::LeftButton);
        QCOMPARE(opened.size(), std::size_t(1));
    }

    void menuShowsTheSameWindow() {
        FakeClock clock;
        RecordingLauncher launcher;
        FakeBoxes boxes;
        FakeFileDialog browse;
        MemoryAssociationReader associations;
        TfrmOpenWith ow(NoDesktopOpenWithServices());
        TfrmMain w(MainServices{clock, launcher, boxes, associations,
                                [](const std::string&) { return true; }, browse},
                   ow);
        // The test keeps ownership: cleanup destroys the About window after this function has
        // returned and w is gone.
        w.SetOtherWindows(nullptr, about.get());
        Find<QAction>(&w, "About1")->trigger();
        QVERIFY(about->isVisible());
        // Triggering the action while the window is already open must leave it open, so the action
        // is no toggle.
        Find<QAction>(&w, "About1")->trigger();
        QVERIFY(about->isVisible());
        // Closing must only hide the window, because the next trigger has to show the same object
        // again.
        QVERIFY(about->close());
        QVERIFY(!about->isVisible());
        Find<QAction>(&w, "About1")->trigger();
        QVERIFY(about->isVisible());
        // Each time it is shown, it is in the middle of the screen again.
        QVERIFY(
            CentredAgainWhenShown(about.get(), [&w] { Find<QAction>(&w, "About1")->trigger(); }));
    }
};

// The caller must already have created the QApplication, since init builds widgets. The result is
// 0 when all tests pass and nonzero otherwise.
int RunAboutWindowTest(int argc, char** argv) {
    AboutWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "about_window_test.moc"
