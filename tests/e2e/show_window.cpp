// Opens one of the program's windows through the main window's menu, with the desktop's own
// services, and runs until it is killed: for the end-to-end screenshots. "whole" shows the main
// window and opens the three others beside it, then prints the scale each is drawn at, its
// controls' places and the controls that are not whole (support/whole_controls.h).
// Usage: show_window open-with|options|about|whole
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "forms/untOpenWith.h"
#include "platform/file_system.h"
#include "platform/gio_association_reader.h"
#include "platform/process_launcher.h"
#include "platform/system_clock.h"
#include "qt/file_dialog.h"
#include "qt/message_boxes.h"
#include "qt/pictures.h"
#include "qt/untAbout.h"
#include "qt/untMain.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"
#include "support/whole_controls.h"

namespace {

// Sets the windows side by side, row by row, so that one screenshot shows them all, and
// prints their report.
void PlaceAndReport(
    const std::vector<std::pair<QWidget*, const vantrel::forms::WindowLayout*>>& windows) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // Below the first row's title bars.
    QPoint at = free.topLeft() + QPoint(0, 24);
    int rowHeight = 0;
    for (const auto& [window, layout] : windows) {
        // The window manager's frame is not known yet: room for a generous one.
        const QSize size = window->size() + QSize(16, 40);
        if (at.x() + size.width() > free.right()) {
            at = QPoint(free.left(), at.y() + rowHeight);
            rowHeight = 0;
        }
        window->move(at);
        at.rx() += size.width();
        rowHeight = std::max(rowHeight, size.height());

        std::printf("window %s scale %g size %dx%d\n", qPrintable(window->objectName()),
                    window->devicePixelRatioF(), window->width(), window->height());
        for (const vantrel::forms::ControlLayout& c : layout->controls) {
            const QString name =
                QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()));
            if (const auto* control = window->findChild<QWidget*>(name)) {
                const QRect r(control->mapTo(window, QPoint(0, 0)), control->size());
                std::printf("control %s %d,%d %dx%d\n", qPrintable(name), r.x(), r.y(), r.width(),
                            r.height());
            }
        }
        for (const QString& bad : vantrel::testing::ControlsNotWhole(window, *layout))
            std::printf("not whole: %s: %s\n", qPrintable(window->objectName()), qPrintable(bad));
    }
    std::printf("reported\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(vantrel::VantrelIcon());
    vantrel::SystemClock clock;
    vantrel::ProcessLauncher launcher;
    vantrel::QtMessageBoxes boxes;
    vantrel::QtFileDialog files;
    vantrel::GioAssociationReader associations;
    vantrel::TfrmOpenWith frmOpenWith(vantrel::OpenWithServices{associations, boxes, files});
    vantrel::TfrmMain frmMain(
        vantrel::MainServices{clock, launcher, boxes, associations, vantrel::FileExists, files},
        frmOpenWith);
    vantrel::TfrmOp frmOp(frmMain.Form(), frmMain.Form());
    vantrel::TfrmAbout frmAbout;
    frmMain.SetOtherWindows(&frmOp, &frmAbout);
    frmOpenWith.Form().LoadDefaultsTable({{".txt", "/usr/bin/mousepad"}, {".sh", "Self"}});

    const char* which = argc > 1 ? argv[1] : "";
    if (std::strcmp(which, "open-with") == 0) {
        frmMain.findChild<QAction*>("Openwithlist1")->trigger();
    } else if (std::strcmp(which, "options") == 0) {
        frmMain.findChild<QAction*>("Options2")->trigger();
    } else if (std::strcmp(which, "about") == 0) {
        frmMain.findChild<QAction*>("About1")->trigger();
    } else if (std::strcmp(which, "whole") == 0) {
        frmMain.show();
        for (const char* opens : {"Openwithlist1", "Options2", "About1"})
            frmMain.findChild<QAction*>(opens)->trigger();
        QTimer::singleShot(0, [&] {
            PlaceAndReport({{&frmMain, &vantrel::forms::MainLayout()},
                            {&frmOpenWith, &vantrel::forms::OpenWithLayout()},
                            {&frmOp, &vantrel::forms::OptionsLayout()},
                            {&frmAbout, &vantrel::forms::AboutLayout()}});
        });
    } else {
        return 2;
    }
    return app.exec();
}
