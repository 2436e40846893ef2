#include <QApplication>

#include "app/untMain.h"
#include "app/untOpenWith.h"
#include "platform/message_boxes.h"
#include "platform/process_launcher.h"
#include "platform/system_clock.h"

namespace {
// No associations yet: every file resolves through the defaults table or to "?".
struct NoAssociations : vantrel::AssociationReader {
    std::string ReadDefaultText(std::string_view) const override { return {}; }
    bool KeyExists(std::string_view) const override { return false; }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setApplicationVersion(VANTREL_VERSION);
    QApplication::setOrganizationName("Korvath");

    vantrel::SystemClock clock;
    vantrel::ProcessLauncher launcher;
    vantrel::QtMessageBoxes boxes;
    NoAssociations associations;
    vantrel::TfrmOpenWith frmOpenWith;
    vantrel::MainServices services{
        clock,
        launcher,
        boxes,
        associations,
        [](const std::string&) { return false; },
        [](QWidget*, const std::string&, const std::string&,
           const std::vector<vantrel::FileFilter>&) { return std::string(); }};
    vantrel::TfrmMain frmMain(services, frmOpenWith);
    QObject::connect(&frmMain, &vantrel::TfrmMain::exitRequested, &app, &QApplication::quit);
    frmMain.show();
    frmMain.PrefillEditor();
    frmMain.StartAlarmTimer();
    return app.exec();
}
