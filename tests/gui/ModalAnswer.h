#ifndef CPN_TESTS_MODALANSWER_H
#define CPN_TESTS_MODALANSWER_H

// Answers modal dialogs from inside their exec(): a timer watches for the
// active modal widget and hands it to a callback.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace CpnTest {

// Calls `answer` with each new active modal widget until it returns true;
// gives up after `timeoutMs`. Owned by the application object.
inline void answerModal(std::function<bool(QWidget *)> answer, int timeoutMs = 10000)
{
    auto *timer = new QTimer(qApp);
    // The count lives in the slot, which goes with the timer: a watch still
    // running when the program ends leaves nothing behind.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed = 0, answer, timeoutMs]() mutable {
        elapsed += 10;
        QWidget *modal = QApplication::activeModalWidget();
        if ((modal && answer(modal)) || elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Hands the next modal dialog of that class (by its meta-object name, e.g.
// "Cpn::ConnectionDialog") to `act`, from the event loop: `act` may open and
// answer further dialogs.
inline void answerDialog(const char *className, std::function<void(QDialog *)> act, int timeoutMs = 30000)
{
    answerModal(
        [=](QWidget *modal) {
            if (!modal->inherits(className))
                return false;
            auto *dialog = static_cast<QDialog *>(modal);
            QMetaObject::invokeMethod(dialog, [=] { act(dialog); }, Qt::QueuedConnection);
            return true;
        },
        timeoutMs);
}

// Closes the next message box with `button`, recording its title and text.
inline void answerMessageBox(QMessageBox::StandardButton button, QString *title = nullptr, QString *text = nullptr)
{
    answerModal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        QMetaObject::invokeMethod(box, [box, button] { box->done(button); }, Qt::QueuedConnection);
        return true;
    });
}

// Points the per-user settings store at a fresh folder.
inline void useTemporarySettings(const QTemporaryDir &dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

} // namespace CpnTest

#endif // CPN_TESTS_MODALANSWER_H
