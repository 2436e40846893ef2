// The Open-with defaults window: the table of per-extension default applications.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/association.h"
#include "core/file_choice.h"
#include "core/lists.h"
#include "forms/services.h"
#include "forms/wiring.h"

class QLineEdit;
class QTreeWidget;

namespace vantrel {

namespace forms {
class ErrorReport;
class TfrmOpenWith;
class WatchedDialogs;
}  // namespace forms
class QtReportList;
class QtWindow;

// What the window needs from the system; tests hand in fakes.
struct OpenWithServices {
    const AssociationReader& associations;
    // Until the main window hands in the general error report (ReportBoxesThrough).
    forms::MessageBoxService& boxes;
    forms::FileDialogService& files;
};

class TfrmOpenWith : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmOpenWith(OpenWithServices services, QWidget* parent = nullptr);
    ~TfrmOpenWith() override;

    // The handlers and the table they keep; the widgets are found by their layout names.
    forms::TfrmOpenWith& Form() { return *form_; }

    // The main window hands in the application's general error report: from then on this
    // window's boxes go through it too, so that reports wait while one of them is open.
    void ReportBoxesThrough(forms::ErrorReport& report);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class DialogKeys;
    void BuildWindow();
    void ShowSelection(bool shown);

    // The controls the window itself works with.
    QTreeWidget* LstOpenWith_;
    QLineEdit* EdtExt_;

    OpenWithServices services_;
    std::unique_ptr<DialogKeys> dialogKeys_;
    // The boxes and the file dialog; the keys that close them stay theirs.
    std::unique_ptr<forms::WatchedDialogs> dialogs_;
    std::unique_ptr<QtWindow> window_;
    std::unique_ptr<QtReportList> list_;
    forms::Adapters adapters_;
    std::unique_ptr<forms::TfrmOpenWith> form_;
};

}  // namespace vantrel
