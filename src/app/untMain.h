// The main window: the alarm list, the editor for one alarm, the file choice, the status bar
// and the alarm timer.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/up_down.h"
#include "core/alarm_check.h"
#include "core/association.h"
#include "core/file_choice.h"
#include "core/lists.h"
#include "platform/message_boxes.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class TfrmAbout;
class TfrmOp;
class TfrmOpenWith;

// What the window needs from the system; tests hand in fakes.
struct MainServices {
    const Clock& clock;
    Launcher& launcher;
    MessageBoxes& boxes;
    const AssociationReader& associations;
    std::function<bool(const std::string& path)> fileExists;
    std::function<std::string(QWidget* owner, const std::string& title, const std::string& folder,
                              const std::vector<FileFilter>& filter)>
        browseForFile;
};

class TfrmMain : public QMainWindow, private StatusSink {
    Q_OBJECT
  public:
    TfrmMain(MainServices services, TfrmOpenWith& openWith, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The lists while the program runs live in the controls; these fill and read them.
    void ShowLists(const StoredLists& lists);
    StoredLists CurrentLists() const;

    // The last steps of the first show: the editor's hour, minute, AM/PM and date from the clock.
    void PrefillEditor();

    // The general error report: a box owned by this window, shown after the running handler.
    void ReportError(const std::string& message);

    // One tick of the alarm timer (the timer calls it every second).
    void TmrAlarmTimer();
    void StartAlarmTimer();
    AlarmCheck& Check() { return check_; }

    // The rows as the check sees them.
    std::vector<AlarmRow> AlarmRows() const;
    QTreeWidgetItem* EditItem() const { return editItem_; }
    std::string FileText() const;
    std::string OpenText() const;
    void SetFileText(const std::string& bytes);
    void SetOpenText(const std::string& bytes);
    std::vector<std::string> RecentFiles() const;
    void ClearRecentFiles();
    void SetRecentItems(const std::vector<std::string>& files);
    std::string StatusText(int panel) const;

    // Handlers, by the names the window's controls know them by.
    void BtnAddClick();
    void BtnEditClick();
    void BtnDelClick();
    void BtnResetClick();
    void RdoDaysMouseUp();
    void RdoDateMouseUp();
    void BtnOkClick();
    void BtnOk2Click();
    void BtnAddDateClick();
    void BtnDelDateClick();
    bool UpDownChangingEx(UpDown* sender, int value, StepDirection direction);
    void EdtFileChange();
    void SpdOpenClick();
    void SpdOpen2Click();

    // Double-click on EdtOpen: adds the file's extension with the application shown to the
    // Open-with defaults, without showing that window.
    void EdtOpenDblClick();

    void SetOtherWindows(TfrmOp* options, TfrmAbout* about) {
        frmOp_ = options;
        frmAbout_ = about;
    }

    // Controls, by their names.
    QTreeWidget* LstAlarm;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QPushButton* BtnAdd;
    QPushButton* BtnEdit;
    QPushButton* BtnDel;
    QPushButton* BtnReset;
    QFrame* PnlDate;
    QFrame* PnlDay;
    QStatusBar* Stat;
    QLabel* StatPanels[3];
    QRadioButton* RdoDaily;
    QRadioButton* RdoDays;
    QRadioButton* RdoDate;
    QLineEdit* EdtHour;
    UpDown* UpHour;
    QLineEdit* EdtMin;
    UpDown* UpMin;
    QWidget* PnlAmPm;
    QRadioButton* RdoAm;
    QRadioButton* RdoPm;
    QCheckBox* ChkDays[7];  // ChkSun .. ChkSat
    QListWidget* LstDate;
    QDateEdit* DateAdd;
    QPushButton* BtnAddDate;
    QPushButton* BtnDelDate;
    QPushButton* BtnOk;
    QPushButton* BtnOk2;
    QComboBox* CmbFile;
    QToolButton* SpdOpen;
    QLabel* LblOpenWith;
    QLineEdit* EdtOpen;
    QToolButton* SpdOpen2;
    QMenu* File1;
    QAction* Exit1;
    QMenu* Tools1;
    QAction* Options2;
    QAction* Openwithlist1;
    QAction* About1;
    QTimer* TmrAlarm;

  signals:
    void exitRequested();
    void statusTextsChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class ListRows;

    void BuildWindow();
    void SetStatusText(int panel, const std::string& text) override;
    void RemoveAlarmRow(int index);
    void InsertDate(const std::string& entry);
    std::vector<std::string> DateEntries() const;
    void ShowWindowFront(QWidget* window);
    void ScheduleNextTick();

    MainServices services_;
    TfrmOpenWith& frmOpenWith_;
    TfrmOp* frmOp_ = nullptr;
    TfrmAbout* frmAbout_ = nullptr;
    AlarmCheck check_;
    std::unique_ptr<ListRows> rows_;
    QTreeWidgetItem* editItem_ = nullptr;
    QByteArray fileBytes_;
    QByteArray openBytes_;
};

}  // namespace vantrel
