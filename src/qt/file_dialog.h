// The open-file dialog on Qt's own QFileDialog.
#pragma once

#include <string>
#include <vector>

#include "core/file_choice.h"
#include "forms/services.h"

namespace vantrel {

// Shows the open-file dialog modally over the owner's widget and gives the chosen path, or the
// empty text when the user cancels. The initial folder may be empty: the dialog then opens in
// its own default folder. Paths go in and come out as the file system's bytes. While the dialog
// is open the event loop runs on, so timers keep firing.
//
// The filter's descriptions are shown as given. The pattern "*.*" lists every file, also names
// without a dot, and "*.exe" lists the files the user may execute, whatever their names, since
// programs here have no .exe; any other pattern lists the names it matches. Folders are always
// listed so that the user can move between them.
class QtFileDialog final : public forms::FileDialogService {
  public:
    std::string BrowseForFile(forms::Window* owner, const std::string& title,
                              const std::string& initialFolder,
                              const std::vector<FileFilter>& filter) override;
};

}  // namespace vantrel
