/*
 * Keeps the default applications in the rows of a report list, which is the only copy: loading,
 * adding, deleting and in-place edits change those rows directly. A key in the extension field
 * normalises its text and refreshes the suggested application. Add then checks both texts against
 * the current rows before appending them. That path takes the owner of its message boxes as a
 * parameter, so another window can run it too.
 */
#include "forms/untOpenWith.h"

#include <utility>

#include "core/defaults_table.h"
#include "core/error.h"
#include "core/file_choice.h"

namespace vantrel::forms {

namespace {
constexpr const char* kErrorCaption = "Error";
}  // namespace

TfrmOpenWith::TfrmOpenWith(OpenWithControls controls, OpenWithServices services)
    : window_(controls.window),
      LstOpenWith(controls.LstOpenWith),
      EdtExt(controls.EdtExt),
      EdtDef(controls.EdtDef),
      services_(std::move(services)) {}

std::vector<DefaultsRow> TfrmOpenWith::DefaultsTable() const {
    std::vector<DefaultsRow> rows;
    for (int i = 0; i < LstOpenWith.RowCount(); ++i)
        rows.push_back({LstOpenWith.Cell(i, 0), LstOpenWith.Cell(i, 1)});
    return rows;
}

// Replaces the whole table instead of merging into it; the rows go in as given, without the checks
// that Add makes.
void TfrmOpenWith::LoadDefaultsTable(const std::vector<DefaultsRow>& rows) {
    LstOpenWith.Clear();
    for (const DefaultsRow& row : rows)
        AppendDefaultsRow(row);
}

void TfrmOpenWith::AppendDefaultsRow(const DefaultsRow& row) {
    LstOpenWith.AppendRow({row.Ext, row.App});
}

void TfrmOpenWith::ShowFromMenu() {
    window_.Show();
    window_.BringToFront();
}

void TfrmOpenWith::EdtExtKeyUp() {
    const std::string typed = EdtExt.Text();
    const std::string ext = WithLeadingDot(typed);
    // Written back only when the text differs, because the caret then goes to the end; a key
    // pressed in mid-text would otherwise lose its place.
    if (ext != typed) {
        EdtExt.SetText(ext);
        EdtExt.MoveCaretToEnd();
    }
    // The extension comes first and the application after it: every key here replaces the
    // application, also one the user chose.
    try {
        EdtDef.SetText(SuggestedApplication(services_.associations, ext));
    } catch (const Error& e) {
        // The report is an empty function until one is set, and calling that would throw out of
        // this handler.
        if (services_.reportError)
            services_.reportError(e.what());  // the application field keeps its text
    }
}

void TfrmOpenWith::SpdOpenClick() {
    EdtDef.SetText(
        services_.files.BrowseForFile(&window_, "Choose Default Application", "", kProgramsFilter));
}

void TfrmOpenWith::BtnAddClick() {
    AddFromFields(&window_);
}

void TfrmOpenWith::AddFromFields(Window* owner) {
    const std::string ext = EdtExt.Text();
    const std::string app = EdtDef.Text();
    switch (CheckDefaultsAdd(DefaultsTable(), ext, app)) {
        case DefaultsAddOutcome::Ignored:
            return;
        case DefaultsAddOutcome::BarRefused:
            services_.boxes.Show(owner, std::string(kBarRefusedMessage), kErrorCaption,
                                 BoxIcon::Error, BoxButtons::Ok);
            return;
        case DefaultsAddOutcome::Duplicate:
            // Both fields keep their texts, so that the user can correct them.
            services_.boxes.Show(owner, std::string(kDuplicateExtensionMessage), kErrorCaption,
                                 BoxIcon::Error, BoxButtons::Ok);
            return;
        case DefaultsAddOutcome::Added:
            // ext and app are copies, so clearing the fields afterwards cannot touch the new row.
            AppendDefaultsRow({ext, app});
            EdtExt.SetText({});
            EdtDef.SetText({});
            return;
    }
}

void TfrmOpenWith::BtnDelClick() {
    const int row = LstOpenWith.SelectedRow();
    if (row < 0)
        return;
    LstOpenWith.RemoveRow(row);
    // The list would select the next row, unseen while it has no focus, and a second Delete
    // would take a row nobody chose.
    LstOpenWith.ClearSelection();
}

void TfrmOpenWith::BtnOkClick() {
    // Nothing is left to apply here, since each change is already in the rows; they stay there
    // while the window is hidden.
    window_.Hide();
}

bool TfrmOpenWith::LstOpenWithEdited(int row, const std::string& text) {
    // A refused edit returns before the cell is touched, so the row keeps its old extension.
    if (row < 0 || row >= LstOpenWith.RowCount() || HoldsBar(text))
        return false;
    LstOpenWith.SetCell(row, 0, text);
    return true;
}

std::span<const EventHandler<TfrmOpenWith>> OpenWithEvents() {
    using E = ControlEvent;
    using F = TfrmOpenWith;
    // Static because the returned span only points at the array, which must outlive the call.
    static const EventHandler<TfrmOpenWith> events[] = {
        {"SpdOpen", E::Click, &F::SpdOpenClick},
        {"BtnAdd", E::Click, &F::BtnAddClick},
        {"BtnDel", E::Click, &F::BtnDelClick},
        {"BtnOk", E::Click, &F::BtnOkClick},
    };
    return events;
}

}  // namespace vantrel::forms
