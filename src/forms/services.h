// What the windows need from the system, as interfaces that each front end serves with its
// platform's own: the message boxes, the open-file dialog, the log-on entry, the desktop's way of
// opening a web address, and the recent-files list that the Options window empties and the
// missed-alarms option it sets.
#pragma once

#include <string>
#include <vector>

#include "core/file_choice.h"

namespace vantrel::forms {

class Window;

enum class BoxIcon { Error, Information };
// A question's default button, the one Return gives, is Yes; YesNoDefaultNo makes it No where
// a hasty Return must not do what cannot be undone.
enum class BoxButtons { Ok, YesNo, YesNoDefaultNo };
enum class BoxAnswer { Ok, Yes, No };

// Modal message boxes owned by a window (none: the application's window).
class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    virtual BoxAnswer Show(Window* owner, const std::string& text, const std::string& caption,
                           BoxIcon icon, BoxButtons buttons) = 0;
};

// The open-file dialog, modal over owner: the chosen path, or the empty text when the user
// cancels. An empty initial folder leaves the folder to the dialog.
class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    virtual std::string BrowseForFile(Window* owner, const std::string& title,
                                      const std::string& initialFolder,
                                      const std::vector<FileFilter>& filter) = 0;
};

// The entry that starts the program at log-on: mode 0 asks whether it exists, 1 writes it, 2
// deletes it; true only for a query that finds it. Failures are silent.
class LogOnEntry {
  public:
    virtual ~LogOnEntry() = default;
    virtual bool RunAtStartup(int mode) = 0;
};

// Asks the desktop to open a web address; a failure is not reported.
class AddressOpener {
  public:
    virtual ~AddressOpener() = default;
    virtual void OpenAddress(const std::string& address) = 0;
};

// The recent-files list: the items of the main window's file combo box.
class RecentList {
  public:
    virtual ~RecentList() = default;
    virtual std::vector<std::string> RecentFiles() const = 0;
    // Removes every item; the file shown in the field stays and no change event runs.
    virtual void ClearRecentFiles() = 0;
};

// The option that starts alarms whose minute passed unchecked (the machine asleep or off, the
// program not running, the clock moved on): how many hours late they may still start.
class MissedAlarmsOption {
  public:
    virtual ~MissedAlarmsOption() = default;
    // The hours in force; 0 while the option is off.
    virtual int MissedHours() const = 0;
    // The hours chosen, kept while the option is off for when it is turned on again.
    virtual int ChosenMissedHours() const = 0;
    virtual void SetMissedAlarms(bool on, int hours) = 0;
};

}  // namespace vantrel::forms
