#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

#include "platform/message_boxes.h"

namespace vantrel {

namespace {
// The texts keep the "\n\r" their messages are written with; shown, that is one line break.
QString Shown(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes)).replace("\n\r", "\n");
}
}  // namespace

MessageAnswer QtMessageBoxes::Show(QWidget* owner, const std::string& text,
                                   const std::string& caption, MessageIcon icon,
                                   MessageButtons buttons) {
    QPointer<QMessageBox> box = new QMessageBox(
        icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
        Shown(caption), Shown(text),
        buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        owner);
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // A loop of its own rather than exec(): exec() ends when the box is hidden, as if it had
    // been answered, and the box is hidden with the program when it goes to the tray.
    QEventLoop loop;
    int answer = QMessageBox::NoButton;
    QObject::connect(box, &QDialog::finished, &loop, [&](int result) {
        answer = result;
        loop.quit();
    });
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->show();
    loop.exec(QEventLoop::DialogExec);
    delete box;  // none when its owner went while it was open
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace vantrel
