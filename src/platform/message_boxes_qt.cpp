#include <QFile>
#include <QMessageBox>

#include "platform/message_boxes.h"

namespace vantrel {

MessageAnswer QtMessageBoxes::Show(QWidget* owner, const std::string& text,
                                   const std::string& caption, MessageIcon icon,
                                   MessageButtons buttons) {
    QMessageBox box(
        icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
        QFile::decodeName(QByteArray::fromStdString(caption)),
        QFile::decodeName(QByteArray::fromStdString(text)),
        buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        owner);
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    int answer = box.exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace vantrel
