// The About window: the program's name, version and maker, a short description and a picture;
// the maker's line opens the maker's web page.
#pragma once

#include <QPalette>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vantrel {

// The maker's web page, a build setting.
extern const char* const DeveloperPageAddress;

class TfrmAbout : public QWidget {
    Q_OBJECT
  public:
    // openAddress asks the desktop to open a web address and says nothing when it cannot;
    // tests hand in their own.
    explicit TfrmAbout(std::function<void(const std::string& address)> openAddress = {},
                       QWidget* parent = nullptr);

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

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const std::string&)> openAddress_;
    QPalette plainPalette_;
};

}  // namespace vantrel
