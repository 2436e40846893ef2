// The start-up block: one copy per store, the four windows created hidden in their order, the
// lists loaded before the first tick, and the event loop.
#include <QApplication>
#include <QSessionManager>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/settings_store.h"
#include "platform/desktop_associations.h"
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "platform/run_at_startup.h"
#include "platform/system_clock.h"
#include "platform/user_store.h"
#include "qt/file_dialog.h"
#include "qt/message_boxes.h"
#include "qt/pictures.h"
#include "qt/single_instance.h"
#include "qt/termination_signals.h"
#include "qt/untAbout.h"
#include "qt/untMain.h"
#include "qt/untOp.h"
#include "qt/untOpenWith.h"

namespace {

// The options that Qt and its X11 platform read for themselves. Qt takes them away before the
// program looks at its arguments: a start by the session manager ("-session ID") or with
// "-platform NAME" runs as it always did, and "s" after them is still the hidden start.
constexpr vantrel::ToolkitOption kQtOptions[] = {
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowtitle", true},
    {"-qwindowicon", true},
    {"-geometry", true},
    {"-title", true},
    {"-icon", true},
    {"-session", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-display", true},
    {"-name", true},
    {"-visual", true},
    {"-style="},
    {"-stylesheet="},
    {"-qmljsdebugger="},
    {"-reverse"},
    {"-testability"},
    {"-nograb"},
    {"-dograb"},
    {"-widgetcount"},
};

// A text for the terminal; an output that cannot take it makes the run a failure.
int Print(std::FILE* stream, const std::string& text, int code) {
    if (std::fputs(text.c_str(), stream) < 0 || std::fflush(stream) != 0)
        return 1;
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Read before Qt starts, which needs a display: help and version need none, and none of
    // them reaches the copy that runs.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const vantrel::CommandLine line =
        vantrel::ParseCommandLine(arguments, vantrel::CommandLineSystem::Desktop, kQtOptions);
    switch (line.action) {
        case vantrel::CommandLine::Action::Help:
            return Print(stdout, vantrel::UsageText(vantrel::CommandLineSystem::Desktop), 0);
        case vantrel::CommandLine::Action::Version:
            return Print(stdout, vantrel::VersionText(VANTREL_VERSION), 0);
        case vantrel::CommandLine::Action::Error:
            return Print(stderr,
                         vantrel::CommandLineErrorText(line, vantrel::CommandLineSystem::Desktop),
                         vantrel::kCommandLineErrorExit);
        default:
            break;
    }

    vantrel::RememberProgramPath(argc > 0 ? argv[0] : nullptr);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setApplicationVersion(VANTREL_VERSION);
    QApplication::setOrganizationName("Korvath");
    // The program ends only through Exit or the end of the session.
    QApplication::setQuitOnLastWindowClosed(false);

    const bool hiddenStart = line.hiddenStart;

    // One copy per store. Without a store (no folder to keep it in) this copy can save nothing,
    // so it needs no lock: its load says why the lists cannot be kept.
    std::unique_ptr<vantrel::QtSingleInstance> instance;
    std::string startProblem;
    bool savesBlocked = false;
    const vantrel::UserStore store = vantrel::FindUserStore();
    if (!store.folder.empty()) {
        instance = std::make_unique<vantrel::QtSingleInstance>(store.folder);
        const vantrel::SingleInstance::Outcome outcome = instance->Claim(hiddenStart);
        startProblem = instance->Problem();
        if (!startProblem.empty())
            std::fprintf(stderr, "vantrel: %s\n", startProblem.c_str());
        switch (outcome) {
            case vantrel::SingleInstance::Outcome::First:
                break;
            case vantrel::SingleInstance::Outcome::HandedOver:
                return 0;
            case vantrel::SingleInstance::Outcome::Unlocked:
                // Without the lock another copy may be using the store: this one runs the
                // alarms but never writes the lists.
                savesBlocked = true;
                break;
            case vantrel::SingleInstance::Outcome::Failed:
                return 1;
        }
    }

    vantrel::SystemClock clock;
    vantrel::ProcessLauncher launcher;
    vantrel::QtMessageBoxes boxes;
    vantrel::QtFileDialog files;
    std::unique_ptr<vantrel::AssociationReader> associations = vantrel::DesktopAssociations();
    vantrel::SettingsSession settings(store.open);
    if (savesBlocked)
        settings.BlockSaves(startProblem);
    vantrel::MainServices services{clock, launcher, boxes, *associations, vantrel::FileExists,
                                   files, &settings,
                                   // The shell asks the desktop, and the icon in use.
                                   nullptr, nullptr};

    QApplication::setWindowIcon(vantrel::VantrelIcon());
    QGuiApplication::setDesktopFileName("vantrel");

    // The main window holds the defaults table of the Open-with window by reference, so that
    // window's object is made first; the main window is still the first to be set up, and its
    // creation steps run before the other windows exist.
    vantrel::TfrmOpenWith frmOpenWith(vantrel::OpenWithServices{*associations, boxes, files});
    vantrel::TfrmMain frmMain(services, frmOpenWith);
    vantrel::forms::TfrmMain& form = frmMain.Form();
    form.FormCreate(hiddenStart);
    vantrel::TfrmOp frmOp(form, form);
    vantrel::TfrmAbout frmAbout;
    frmMain.SetOtherWindows(&frmOp, &frmAbout);

    QObject::connect(&frmMain, &vantrel::TfrmMain::quitRequested, &app, &QApplication::exit);
    if (instance) {
        QObject::connect(instance.get(), &vantrel::QtSingleInstance::showRequested, &frmMain,
                         [&form] { form.ShowFromTray(); });
    }
    vantrel::QtTerminationSignals endOfSession;
    // Saves at the end of the session and ends; a failed save goes to standard error.
    QObject::connect(
        &endOfSession, &vantrel::QtTerminationSignals::received, &frmMain,
        [&form](int signal) { form.EndSession("at signal " + std::to_string(signal)); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmMain,
                     [&form](QSessionManager&) { form.CommitData(); });

    // The lists come before the first tick, whatever kind of start this is.
    form.LoadSettings();
    if (!savesBlocked && !startProblem.empty())
        form.ReportError(startProblem);
    frmMain.show();
    frmMain.StartAlarmTimer();
    return app.exec();
}
