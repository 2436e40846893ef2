// The main window's part of the program's shell: the creation steps, the tray icon, hiding and
// showing, and loading and saving the lists.
#include <string>
#include <utility>

#include "core/error.h"
#include "forms/untMain.h"
#include "forms/untOpenWith.h"

namespace vantrel::forms {

namespace {
constexpr std::size_t kTipLength = 127;  // the status area's limit, without the final zero
}  // namespace

void TfrmMain::FormCreate(bool hiddenStart) {
    shell_.ShowTrayIcon();  // before any window shows
    shell_.SetTrayTip(kAppTitle);
    check_.ClearLastMinute();
    statusAreaSeen_ = shell_.StatusAreaAvailable();
    if (hiddenStart) {
        // Waits in the queue: the event loop's first act hides the program.
        shell_.Post([this] { Toggle(); });
    }
}

std::string TfrmMain::TrayTipText() const {
    std::string tip =
        std::string(kAppTitle) + "\n\r" + c_.Stat.PanelText(0) + "\n\r" + c_.Stat.PanelText(1);
    if (tip.size() > kTipLength)
        tip.resize(kTipLength);
    return tip;
}

void TfrmMain::LoadSettings() {
    if (services_.settings == nullptr)
        return;
    LoadResult loaded = services_.settings->Load();
    ShowLists(std::move(loaded.lists));
    for (const std::string& report : loaded.reports)
        ReportError(report);
}

bool TfrmMain::SaveSettings(bool removeIcon, std::string* error) {
    if (services_.settings != nullptr) {
        try {
            // The alarms are lent to the save, not copied: with many thousands of rows the copy
            // alone would delay the end of the session noticeably.
            StoredLists lists{{},
                              RecentFiles(),
                              frmOpenWith_.DefaultsTable(),
                              check_.MissedHours(),
                              check_.Record(),
                              missedChosen_};
            const SaveResult saved =
                rows_.Lend(lists.Alarms, [&] { return services_.settings->Save(lists); });
            // A save this run may not make (its load failed) was told at start-up.
            for (const std::string& report : saved.reports)
                shell_.Log(report);
        } catch (const std::exception& e) {
            if (error != nullptr)
                *error = e.what();
            return false;
        }
    }
    if (removeIcon)
        shell_.RemoveTrayIcon();
    return true;
}

void TfrmMain::Exit1Click() {
    std::string error;
    if (!SaveSettings(true, &error)) {
        // A store that stays read-only must not trap the user: the failure is told and the
        // user may end without saving. No keeps the program running with its lists and its
        // icon, and Exit can be chosen again; it is the default, so that a Return meant for
        // something else never throws the lists away.
        if (Box(GeneralReportText(error) + "\n\nEnd Vantrel without saving the lists?", kAppTitle,
                BoxIcon::Error, BoxButtons::YesNoDefaultNo) != BoxAnswer::Yes) {
            return;
        }
        // The lists are lost: the end says so in its code, as after a failed save at log-off.
        shell_.RemoveTrayIcon();
        shell_.Quit(1);
        return;
    }
    shell_.Quit(0);
}

void TfrmMain::EndSession(const std::string& why) {
    std::string error;
    if (!SaveSettings(true, &error)) {
        shell_.Log("the lists were not saved " + why + ": " + error);
        shell_.Quit(1);
        return;
    }
    shell_.Quit(0);
}

void TfrmMain::CommitData() {
    std::string error;
    if (!SaveSettings(false, &error))
        shell_.Log("the lists were not saved for the session: " + error);
}

void TfrmMain::HideToTray() {
    if (!shell_.StatusAreaAvailable()) {
        // Nowhere to hide to: the taskbar keeps the program within reach.
        inTray_ = false;
        if (!shell_.MainMinimised())
            shell_.MinimiseMain();
        return;
    }
    // The program's other windows and its open message boxes go with the main window and come
    // back with it; a box keeps waiting for its answer while it is hidden.
    shell_.HideProgram();
    inTray_ = true;
}

void TfrmMain::ShowFromTray() {
    inTray_ = false;
    shell_.ShowProgram();
}

void TfrmMain::Toggle() {
    if (inTray_ || !shell_.MainVisible() || shell_.MainMinimised()) {
        ShowFromTray();
    } else {
        HideToTray();
    }
}

void TfrmMain::WatchStatusArea() {
    const bool available = shell_.StatusAreaAvailable();
    if (!available && inTray_) {
        // The status area went away under the hidden program: it comes back, minimised.
        inTray_ = false;
        shell_.MinimiseMain();
    } else if (available && !statusAreaSeen_) {
        // A status area appeared: the icon is added to it.
        shell_.RemoveTrayIcon();
        shell_.ShowTrayIcon();
        shell_.SetTrayTip(TrayTipText());
    }
    statusAreaSeen_ = available;
}

void TfrmMain::WindowMinimised() {
    if (!inTray_ && shell_.StatusAreaAvailable())
        shell_.Post([this] { HideToTray(); });
}

void TfrmMain::WindowRestored() {
    // Back from the taskbar after the status area went away under the hidden program: the
    // windows and boxes that went with it come back too.
    if (!inTray_)
        shell_.BringBackHidden();
}

}  // namespace vantrel::forms
