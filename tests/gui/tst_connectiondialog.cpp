/*
 * Drives a ConnectionDialog through its child widgets and checks what reaches a FakeLoginService
 * put in place of the real login. The tests build a Fixture, prepare the fake's public fields,
 * call open() and then act on widgets found by object name. History has to be in the fake before
 * open(), because the form is expected to be filled as soon as the dialog exists, whereas the
 * answer function is called at login time and can be replaced later. The dialog takes ownership of
 * the service, so tests read the recorded logins through the raw pointer while the dialog is
 * alive.
 */
#include "ConnectionDialog.h"
#include "LoginService.h"
#include "FakeLoginService.h"
#include "ModalAnswer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace Cpn;
using CpnTest::FakeLoginService;

namespace {

// The service exists before the dialog so that a test can prepare it first. open() has to be
// called once per fixture: it gives the raw pointer its owner, and the pointer stays valid for as
// long as the dialog keeps the service.
struct Fixture
{
    FakeLoginService *service = new FakeLoginService;
    std::unique_ptr<ConnectionDialog> dialog;

    void open()
    {
        dialog.reset(new ConnectionDialog(nullptr, std::unique_ptr<LoginService>(service)));
    }
    template <typename T>
    T *child(const char *name) const
    {
        // findChild() searches the descendants by type and name and returns null when either
        // differs, so the object names used below are part of what the dialog must keep stable.
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
    QLineEdit *server() const { return child<QLineEdit>("serverEdit"); }
    // An editable combo box: tests type a name with setEditText() and pick a remembered one with
    // setCurrentIndex().
    QComboBox *user() const { return child<QComboBox>("userNameEdit"); }
    QLineEdit *password() const { return child<QLineEdit>("passwordEdit"); }
    QPushButton *connectButton() const { return child<QPushButton>("connectButton"); }
    QPushButton *deleteButton() const { return child<QPushButton>("deleteButton"); }
    QListWidget *list() const { return child<QListWidget>("serverList"); }
};

} // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data supplies the rows for
// the slot of the same name without the suffix.
class TestConnectionDialog : public QObject
{
    Q_OBJECT

private slots:
    void emptyHistory()
    {
        Fixture f;
        f.open();
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Veslora - Connection"));
        QCOMPARE(f.list()->count(), 0);
        QVERIFY(!f.deleteButton()->isEnabled());
        QVERIFY(f.server()->text().isEmpty());
        QVERIFY(f.user()->currentText().isEmpty());
        QVERIFY(!f.connectButton()->isEnabled());
        // This box follows the service's update flag; historyOptionsReachTheService covers the
        // opposite start value.
        QVERIFY(f.child<QCheckBox>("saveSettingsCheckBox")->isChecked());
        QVERIFY(!f.service->store);
    }

    void historyFillsTheForm()
    {
        Fixture f;
        // The whole server text, port included, is the key for the users, and together with the
        // user name for the passwords. That is why "alpha:5000" is repeated below exactly as
        // listed here.
        f.service->servers = QStringList{"alpha:5000", "beta"};
        f.service->users["alpha:5000"] = QStringList{"ann", "bob"};
        f.service->passwords[qMakePair(QStringLiteral("alpha:5000"), QStringLiteral("ann"))] = "secret";
        f.open();
        QCOMPARE(f.list()->currentRow(), 0);
        QCOMPARE(f.server()->text(), QStringLiteral("alpha:5000"));
        QCOMPARE(f.user()->count(), 2);
        QCOMPARE(f.user()->currentText(), QStringLiteral("ann"));
        QCOMPARE(f.password()->text(), QStringLiteral("secret"));
        QVERIFY(f.child<QCheckBox>("rememberMeCheckbox")->isChecked());
        // Finding a stored password for ann ticks the remember box, and that in turn sets the
        // service's store flag.
        QVERIFY(f.service->store);
        QVERIFY(f.connectButton()->isEnabled());

        // bob has no entry in passwords, so switching to him must clear ann's password and untick
        // the box, or her password could be sent with his name.
        f.user()->setCurrentIndex(1);
        QVERIFY(f.password()->text().isEmpty());
        QVERIFY(!f.child<QCheckBox>("rememberMeCheckbox")->isChecked());
        QVERIFY(!f.service->store);

        // The key must match exactly: the host alone is another server.
        f.server()->setText(QStringLiteral("alpha"));
        QCOMPARE(f.user()->count(), 0);
    }

    // Two attempts in one dialog: the first fails and leaves the form usable, the second succeeds
    // with a server text that names no port.
    void failedLoginThenPortCarriesOver()
    {
        Fixture f;
        f.open();
        QSignalSpy connecting(f.dialog.get(), &ConnectionDialog::connecting);
        QSignalSpy failed(f.dialog.get(), &ConnectionDialog::connectFailed);
        f.server()->setText(QStringLiteral("host1:5000"));
        f.user()->setEditText(QStringLiteral("ann"));
        QString title, text;
        // Armed before the click because the error box is modal and must be answered while click()
        // is still running; title and text are filled by the time it returns.
        CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
        f.connectButton()->click();
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(text, QStringLiteral("Connection refused"));
        QCOMPARE(connecting.size(), 1);
        QCOMPARE(failed.size(), 1);
        QVERIFY(f.server()->isEnabled());
        QVERIFY(f.connectButton()->isEnabled());

        // An empty string from the answer function means a successful login; any other string is
        // the error text to show.
        f.service->answer = [] { return QString(); };
        f.server()->setText(QStringLiteral("host2"));
        // Changing the server text can replace the remembered users in the combo box, so the name
        // is entered again.
        f.user()->setEditText(QStringLiteral("ann"));
        f.password()->setText(QStringLiteral("pw"));
        f.connectButton()->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        // Failed attempts are recorded too, so index 0 is the refused login to host1 and index 1
        // the accepted one to host2.
        QCOMPARE(f.service->logins.size(), 2);
        QCOMPARE(f.service->logins.at(0).host, QStringLiteral("host1"));
        QCOMPARE(f.service->logins.at(1).host, QStringLiteral("host2"));
        // "host2" has no port of its own, so 5000 comes from the earlier "host1:5000" even though
        // that login failed. A fresh dialog would use 4063, as serverTextParsing shows.
        QCOMPARE(f.service->logins.at(1).port, 5000);
        QCOMPARE(f.service->logins.at(1).password, QStringLiteral("pw"));
        QVERIFY(!f.dialog->sessionHelper().isNull());
        QCOMPARE(f.dialog->userName(), QStringLiteral("ann"));
        QCOMPARE(f.dialog->host(), QStringLiteral("host2"));
        QCOMPARE(failed.size(), 1);
    }

    void serverTextParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host only") << "h" << "h" << 4063;
        QTest::newRow("host and port") << "h:6000" << "h" << 6000;
        QTest::newRow("port zero") << "h:0" << "h" << 4063;
        QTest::newRow("port not a number") << "h:abc" << "h" << 4063;
        // Three parts do not form a host and port pair: the first is still taken as the host and
        // the port falls back to the default.
        QTest::newRow("two colons") << "h:1:2" << "h" << 4063;
        // Dropping the empty parts of "::h::7000" leaves h and 7000, which read as host and port.
        QTest::newRow("empty parts dropped") << "::h::7000" << "h" << 7000;
        // Without being recognised as an address first, "fd00::2" would also split into two parts
        // and be read as host fd00 with port 2.
        QTest::newRow("IPv6 address") << "fd00::2" << "fd00::2" << 4063;
        QTest::newRow("IPv6 address and port") << "[fd00::2]:6000" << "fd00::2" << 6000;
    }

    void serverTextParsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        // Each row gets its own dialog, so a port from one row cannot carry over into the next and
        // hide a wrong default.
        Fixture f;
        f.service->answer = [] { return QString(); };
        f.open();
        f.server()->setText(text);
        f.user()->setEditText(QStringLiteral("u"));
        f.connectButton()->click();
        QCOMPARE(f.service->logins.size(), 1);
        QCOMPARE(f.service->logins.at(0).host, host);
        QCOMPARE(f.service->logins.at(0).port, port);
    }

    // Connect needs a user name; an empty server field (a first run without
    // history) logs in to the service's own host and port, 127.0.0.1:4063.
    void connectNeedsAUser_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("empty server field") << QString();
        // A lone colon leaves no host once empty parts are dropped, so it has to behave like the
        // empty field.
        QTest::newRow("colon only") << QStringLiteral(":");
    }

    void connectNeedsAUser()
    {
        QFETCH(QString, server);
        Fixture f;
        f.service->answer = [] { return QString(); };
        f.open();
        f.server()->setText(server);
        QVERIFY(!f.connectButton()->isEnabled());
        // click() does nothing on a disabled button, so no login may be recorded here.
        f.connectButton()->click();
        QVERIFY(f.service->logins.isEmpty());
        f.user()->setEditText(QStringLiteral("u"));
        QVERIFY(f.connectButton()->isEnabled());
        f.connectButton()->click();
        QCOMPARE(f.service->logins.size(), 1);
        QCOMPARE(f.service->logins.at(0).host, QStringLiteral("127.0.0.1"));
        QCOMPARE(f.service->logins.at(0).port, 4063);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
    }

    // Checks that input arriving during a login neither starts a second one nor cancels the first.
    // The answer function runs inside the login call, which makes it the place to imitate such
    // input.
    void noSecondLoginInsideTheFirst()
    {
        Fixture f;
        f.service->servers = QStringList{"alpha"};
        f.service->users["alpha"] = QStringList{"ann"};
        f.open();
        bool formDisabled = false;
        f.service->answer = [&f, &formDisabled] {
            // Sampled before the nested input, so it shows that the form was already locked when
            // the login began.
            formDisabled = !f.server()->isEnabled() && !f.connectButton()->isEnabled();
            // What a user could do while the login's local event loop runs.
            emit f.list()->itemDoubleClicked(f.list()->item(0));
            // If this rejection took effect, the result would not end up as Accepted after the
            // login succeeds.
            f.dialog->reject();
            return QString();
        };
        // Double-clicking an entry logs in directly, here with the remembered user ann. The signal
        // is emitted by hand instead of simulating the mouse.
        emit f.list()->itemDoubleClicked(f.list()->item(0));
        QCOMPARE(f.service->logins.size(), 1);
        QVERIFY(formDisabled);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
    }

    void deleteServers()
    {
        Fixture f;
        f.service->servers = QStringList{"alpha", "beta"};
        f.open();
        QString text;
        CpnTest::answerMessageBox(QMessageBox::No, nullptr, &text);
        f.deleteButton()->click();
        QCOMPARE(text, QStringLiteral("Do you really want to delete the server alpha ?"));
        QCOMPARE(f.list()->count(), 2);
        QVERIFY(f.service->removed.isEmpty());

        // The answer is armed again before the next click, which opens a new box.
        CpnTest::answerMessageBox(QMessageBox::Yes);
        f.deleteButton()->click();
        QCOMPARE(f.service->removed, QStringList{"alpha"});
        QCOMPARE(f.list()->count(), 1);
        // With alpha gone the selection moves on to beta and the form follows it; deleting beta as
        // well brings back the state checked in emptyHistory.
        QCOMPARE(f.server()->text(), QStringLiteral("beta"));
        QVERIFY(f.deleteButton()->isEnabled());

        CpnTest::answerMessageBox(QMessageBox::Yes);
        f.deleteButton()->click();
        QCOMPARE(f.list()->count(), 0);
        QVERIFY(!f.deleteButton()->isEnabled());
        QVERIFY(f.server()->text().isEmpty());
    }

    // The error text can come from the server, and a message box left to detect the format by
    // itself may render markup such as the img tag.
    void errorTextIsPlain()
    {
        Fixture f;
        f.service->answer = [] { return QStringLiteral("Permission denied: <img src=x>"); };
        f.open();
        f.server()->setText(QStringLiteral("h"));
        f.user()->setEditText(QStringLiteral("u"));
        // Starts as RichText so that the final comparison cannot pass if the function below never
        // sees the box.
        Qt::TextFormat format = Qt::RichText;
        CpnTest::answerModal([&format](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            format = box->textFormat();
            // Queued so that the box closes from its own event loop and not inside this callback.
            // Using the box as context drops the call if the box is destroyed first.
            QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
            return true;
        });
        f.connectButton()->click();
        QCOMPARE(format, Qt::PlainText);
    }

    void historyOptionsReachTheService()
    {
        Fixture f;
        f.service->update = false;
        f.open();
        auto *save = f.child<QCheckBox>("saveSettingsCheckBox");
        QVERIFY(!save->isChecked());
        // Ticking either box must change the service at once, without waiting for a login.
        save->setChecked(true);
        QVERIFY(f.service->update);
        f.child<QCheckBox>("rememberMeCheckbox")->setChecked(true);
        QVERIFY(f.service->store);
    }
};

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestConnectionDialog)
#include "tst_connectiondialog.moc"
