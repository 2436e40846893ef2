// The About window: the program's name, version and maker, a short description and a picture;
// the maker's line opens the maker's web page. The rules are the forms' window; this one builds
// the widgets, owns their fonts and carries their events there.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vantrel {

namespace forms {
class TfrmAbout;
}
class QtLabel;
class QtWindow;

// The maker's web page, a build setting.
extern const char* const DeveloperPageAddress;

class TfrmAbout : public QWidget {
    Q_OBJECT
  public:
    // openAddress asks the desktop to open a web address and says nothing when it cannot;
    // tests hand in their own.
    explicit TfrmAbout(std::function<void(const std::string& address)> openAddress = {},
                       QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // About from the main menu: shows the window, or brings the shown one to the front.
    void ShowFromMenu();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // The picture is read when the window is first shown: a hidden window needs no JPEG reader.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Opener;

    // Handlers, by the names the window's controls know them by.
    void Button1Click();
    void LblDevClick();
    void LblDevMouseMove();
    void FormMouseMove();

    // Controls, by their names.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* LblDev;
    QPlainTextEdit* MemAbout;
    QLabel* Image1;
    QWidget* Bevel1;
    QPushButton* Button1;

    std::unique_ptr<Opener> opener_;
    std::unique_ptr<QtWindow> window_;
    std::unique_ptr<QtLabel> label2_, lblDev_;
    std::unique_ptr<forms::TfrmAbout> form_;
};

}  // namespace vantrel
