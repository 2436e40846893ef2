#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "qt/form_controls.h"
#include "qt/message_boxes.h"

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

namespace {
// The texts keep the "\n\r" their messages are written with; shown, that is one line break.
QString Shown(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes)).replace("\n\r", "\n");
}
}  // namespace

forms::BoxAnswer QtMessageBoxes::Show(forms::Window* ownerWindow, const std::string& text,
                                      const std::string& caption, forms::BoxIcon icon,
                                      forms::BoxButtons buttons) {
    QWidget* owner = WidgetOf(ownerWindow);
    const QPointer<QWidget> ownerAlive(owner);
    QPointer<QMessageBox> box = new QMessageBox(
        icon == forms::BoxIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
        Shown(caption), Shown(text),
        buttons == forms::BoxButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No,
        owner);
    if (buttons == forms::BoxButtons::YesNoDefaultNo)
        box->setDefaultButton(QMessageBox::No);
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
    ActivateOwner(ownerAlive.data());
    if (buttons == forms::BoxButtons::Ok)
        return forms::BoxAnswer::Ok;
    return answer == QMessageBox::Yes ? forms::BoxAnswer::Yes : forms::BoxAnswer::No;
}

}  // namespace vantrel
