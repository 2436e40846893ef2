/*
 * Builds the clock, launcher, message boxes and association reader, hands them to the main window
 * as one bundle, then shows the window, prefills its editor, starts its alarm timer and runs the
 * event loop until an exit request quits it.
 */
#include <QApplication>
#include <memory>

#include "app/untMain.h"
#include "app/untOpenWith.h"
#include "platform/browse_for_file.h"
#include "platform/desktop_associations.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/process_launcher.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setApplicationVersion(VANTREL_VERSION);
    QApplication::setOrganizationName("Korvath");

    // Locals are destroyed in reverse order: the main window goes before these objects, and the
    // application last.
    vantrel::SystemClock clock;
    vantrel::ProcessLauncher launcher;
    vantrel::QtMessageBoxes boxes;
    std::unique_ptr<vantrel::AssociationReader> associations = vantrel::DesktopAssociations();
    vantrel::TfrmOpenWith frmOpenWith;
    vantrel::MainServices services{
        clock,
        launcher,
        boxes,
        *associations,
        vantrel::FileExists, vantrel::BrowseForFile};
    vantrel::TfrmMain frmMain(services, frmOpenWith);
    QObject::connect(&frmMain, &vantrel::TfrmMain::exitRequested, &app, &QApplication::quit);
    frmMain.show();
    frmMain.PrefillEditor();
    frmMain.StartAlarmTimer();
    return app.exec();
}
