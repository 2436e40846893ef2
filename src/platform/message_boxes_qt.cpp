#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/message_boxes.h"

namespace vantrel {

void ActivateOwner(QWidget* owner) {
    if (owner == nullptr || !owner->window()->isVisible())
        return;
    QWidget* target = owner->window();
    // Asked of the window system even when the toolkit still counts the owner as active (its
    // closed dialog had the focus until now).
    auto request = [target] {
        if (QWindow* window = target->windowHandle())
            window->requestActivate();
    };
    request();
    // The window manager may hand the focus to a window of its own choice, often the main one,
    // after that request: the first such move in the next moments is answered once more.
    auto* watch = new QObject(target);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, watch,
                     [watch, target, request](QWindow* now) {
                         if (now == nullptr)
                             return;
                         if (now != target->windowHandle())
                             request();
                         watch->deleteLater();
                     });
    QTimer::singleShot(1000, watch, [watch] { watch->deleteLater(); });
}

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
    ActivateOwner(owner);
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace vantrel
