// Opens one of the program's windows through the main window's menu, with the desktop's own
// services, and runs until it is killed: for the end-to-end screenshots.
// Usage: show_window open-with|options|about
#include <QAction>
#include <QApplication>
#include <cstring>

#include "qt/pictures.h"
#include "qt/untAbout.h"
#include "qt/untMain.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"
#include "platform/browse_for_file.h"
#include "platform/file_system.h"
#include "platform/gio_association_reader.h"
#include "platform/process_launcher.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(vantrel::VantrelIcon());
    vantrel::SystemClock clock;
    vantrel::ProcessLauncher launcher;
    vantrel::QtMessageBoxes boxes;
    vantrel::GioAssociationReader associations;
    vantrel::TfrmOpenWith frmOpenWith(
        vantrel::OpenWithServices{associations, boxes, vantrel::BrowseForFile});
    vantrel::TfrmMain frmMain(vantrel::MainServices{clock, launcher, boxes, associations,
                                                    vantrel::FileExists, vantrel::BrowseForFile},
                              frmOpenWith);
    vantrel::TfrmOp frmOp(frmMain.Form(), frmMain.Form());
    vantrel::TfrmAbout frmAbout;
    frmMain.SetOtherWindows(&frmOp, &frmAbout);
    frmOpenWith.LoadDefaultsTable({{".txt", "/usr/bin/mousepad"}, {".sh", "Self"}});

    const char* which = argc > 1 ? argv[1] : "";
    if (std::strcmp(which, "open-with") == 0) {
        frmMain.Openwithlist1->trigger();
    } else if (std::strcmp(which, "options") == 0) {
        frmMain.Options2->trigger();
    } else if (std::strcmp(which, "about") == 0) {
        frmMain.About1->trigger();
    } else {
        return 2;
    }
    return app.exec();
}
