// The message-box adapter driven through the real QMessageBox on the offscreen platform.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "qt/form_controls.h"
#include "qt/message_boxes.h"

using namespace vantrel;

namespace {

// Acts on the box as soon as it is open; Show does not return before it is answered.
void WhenBoxOpens(std::function<void(QMessageBox*)> act) {
    // The zero-delay timer fires only once an event loop runs, which here is the one inside Show,
    // so this must be called before Show. The function is copied into the lambda because this call
    // has returned by the time the timer fires; anything act itself captures by reference must
    // still be alive then.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failing check returns from the lambda alone, so act never receives a null box.
        QVERIFY(box != nullptr && box->isVisible());
        act(box);
    });
}

}  // namespace

// Each test queues an action with WhenBoxOpens and then calls Show, which blocks while the action
// answers the box from within. What the action saw is compared after Show has returned, so locals
// captured by reference stay valid throughout.
class MessageBoxesTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheTextWithPlainLineBreaksAndGivesTheAnswer() {
        const struct {
            forms::BoxIcon icon;
            forms::BoxButtons buttons;
            QMessageBox::StandardButton press;
            QMessageBox::Icon shownIcon;
            forms::BoxAnswer answer;
        } cases[] = {
            {forms::BoxIcon::Error, forms::BoxButtons::YesNo, QMessageBox::Yes,
             QMessageBox::Critical, forms::BoxAnswer::Yes},
            {forms::BoxIcon::Information, forms::BoxButtons::YesNo, QMessageBox::No,
             QMessageBox::Information, forms::BoxAnswer::No},
            {forms::BoxIcon::Error, forms::BoxButtons::Ok, QMessageBox::Ok, QMessageBox::Critical,
             forms::BoxAnswer::Ok},
            {forms::BoxIcon::Error, forms::BoxButtons::YesNoDefaultNo, QMessageBox::Yes,
             QMessageBox::Critical, forms::BoxAnswer::Yes},
        };
        QWidget owner;
        owner.show();
        QtWindow ownerWindow(&owner);
        QtMessageBoxes boxes;
        for (const auto& c : cases) {
            QString text, caption;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QMessageBox::StandardButtons buttons;
            // The box is read while it is open and compared later in the test body, where a
            // failing QCOMPARE ends the test function and not just this lambda.
            WhenBoxOpens([&](QMessageBox* box) {
                text = box->text();
                caption = box->windowTitle();
                icon = box->icon();
                buttons = box->standardButtons();
                box->button(c.press)->click();
            });
            // The line break goes in as the pair "\n\r" and must be shown as a single "\n"; the
            // bytes C3 A9 are UTF-8 and must be shown as one character.
            const forms::BoxAnswer answer =
                boxes.Show(&ownerWindow, "Unable to determine\n\rIt might \xC3\xA9", "Error",
                           c.icon, c.buttons);
            QCOMPARE(answer, c.answer);
            QCOMPARE(text, QString::fromUtf8("Unable to determine\nIt might \xC3\xA9"));
            QCOMPARE(caption, QString("Error"));
            QCOMPARE(icon, c.shownIcon);
            // YesNo and YesNoDefaultNo show the same two buttons, so this comparison cannot tell
            // them apart; the default is tested with Return below.
            QCOMPARE(buttons, c.buttons == forms::BoxButtons::Ok
                                  ? QMessageBox::StandardButtons(QMessageBox::Ok)
                                  : QMessageBox::Yes | QMessageBox::No);
        }
    }

    // Return answers with the default button: Yes for a question, except where No is asked for
    // (ending without saving).
    void returnGivesTheDefaultAnswer() {
        const struct {
            forms::BoxButtons buttons;
            forms::BoxAnswer answer;
        } cases[] = {
            {forms::BoxButtons::YesNo, forms::BoxAnswer::Yes},
            {forms::BoxButtons::YesNoDefaultNo, forms::BoxAnswer::No},
            {forms::BoxButtons::Ok, forms::BoxAnswer::Ok},
        };
        QWidget owner;
        owner.show();
        QtWindow ownerWindow(&owner);
        QtMessageBoxes boxes;
        for (const auto& c : cases) {
            // The key goes to the box and not to a button, so the dialog's own default button
            // decides the answer.
            WhenBoxOpens([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
            QCOMPARE(boxes.Show(&ownerWindow, "End Vantrel without saving the lists?", "Vantrel",
                                forms::BoxIcon::Error, c.buttons),
                     c.answer);
        }
    }

    void aBoxHiddenAndShownAgainStaysOpenForItsAnswer() {
        QWidget owner;
        owner.show();
        QtWindow ownerWindow(&owner);
        QtMessageBoxes boxes;
        bool hiddenWhileOpen = false;
        WhenBoxOpens([&](QMessageBox* box) {
            owner.hide();
            box->hide();
            // The second timer lets the loop turn once with the box hidden, the moment at which a
            // Show that ended on hiding would return. The box pointer is captured by value because
            // the outer lambda's parameter is gone by then.
            QTimer::singleShot(0, [&owner, box, &hiddenWhileOpen] {
                hiddenWhileOpen = !box->isVisible();
                owner.show();
                box->show();
                QTimer::singleShot(0, [box] { box->button(QMessageBox::Yes)->click(); });
            });
        });
        QCOMPARE(boxes.Show(&ownerWindow, "Are you sure you want to delete this alarm", "Check",
                            forms::BoxIcon::Information, forms::BoxButtons::YesNo),
                 forms::BoxAnswer::Yes);
        // Proves that the box really was hidden in a later turn of the loop, so the Yes came from
        // a box shown for the second time.
        QVERIFY(hiddenWhileOpen);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
