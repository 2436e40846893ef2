// The Open-with defaults window: the table of per-extension default applications, kept in the
// rows of its report list.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/association.h"
#include "core/lists.h"
#include "forms/controls.h"
#include "forms/services.h"
#include "forms/wiring.h"

namespace vantrel::forms {

struct OpenWithControls {
    Window& window;
    ReportList& LstOpenWith;  // two cells a row: the extension and the application
    TextField& EdtExt;
    TextField& EdtDef;
};

struct OpenWithServices {
    const AssociationReader& associations;
    MessageBoxService& boxes;
    FileDialogService& files;
    // The application's general error report, shown after the running handler.
    std::function<void(const std::string& message)> reportError;
};

class TfrmOpenWith {
  public:
    TfrmOpenWith(OpenWithControls controls, OpenWithServices services);

    // The table as the rows hold it.
    std::vector<DefaultsRow> DefaultsTable() const;
    void LoadDefaultsTable(const std::vector<DefaultsRow>& rows);
    void AppendDefaultsRow(const DefaultsRow& row);

    void SetErrorReport(std::function<void(const std::string&)> report) {
        services_.reportError = std::move(report);
    }

    // Tools, Open with list: shows the window, or brings the shown one to the front.
    void ShowFromMenu();

    // Handlers, by the names the window's controls know them by.
    void EdtExtKeyUp();
    void SpdOpenClick();
    void BtnAddClick();
    void BtnDelClick();
    void BtnOkClick();
    // An extension edited in place in the list: whether the row takes it (one holding '|' could
    // not be stored), and then it is stored.
    bool LstOpenWithEdited(int row, const std::string& text);

    // The two fields' texts, as another window hands them in before AddFromFields.
    void SetFieldTexts(const std::string& ext, const std::string& app) {
        EdtExt.SetText(ext);
        EdtDef.SetText(app);
    }

    // Add's steps with any message box owned by owner: the main window runs them while this
    // window may be hidden.
    void AddFromFields(Window* owner);

  private:
    Window& window_;
    ReportList& LstOpenWith;
    TextField& EdtExt;
    TextField& EdtDef;
    OpenWithServices services_;
};

// Which event of which control of the Open-with window runs which handler.
std::span<const EventHandler<TfrmOpenWith>> OpenWithEvents();

}  // namespace vantrel::forms
