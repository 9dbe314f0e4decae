// The MAC address editor against the loopback platform: which edits ask the
// platform for a vendor, and what the random address and the vendor list do.
#include "CapronaSession.h"
#include "MacAddressManagerWidget.h"

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace Cpn;

class TestMacAddressWidget : public QObject
{
    Q_OBJECT

private:
    LoopbackFramework m_framework;
    LoggedInClient m_client;
    MasterControl m_control;
    QObject m_owner;

    int vendorRequests() const { return requests("getVendorFromPrefix"); }
    int randomRequests() const { return requests("generateRandomAddress"); }
    int requests(const char *operation) const
    {
        int count = 0;
        for (const LocalMasterControl::CallRecord &call : m_control->calls())
            count += call.operation == operation ? 1 : 0;
        return count;
    }
    static QLineEdit *line(MacAddressManagerWidget &widget, const char *name)
    {
        return widget.findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // Gives requests that should not be made the time to show up.
    static void settle() { QTest::qWait(300); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString error = startWithControl(m_framework, m_client, m_control);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(CapronaSession::create(m_client.helper, &m_owner));
        QVERIFY(!CapronaSession::instance()->macAddressVendors().isEmpty());
    }

    void form()
    {
        MacAddressManagerWidget widget(nullptr);
        QCOMPARE(widget.objectName(), QStringLiteral("MacAddressManagerWidget"));
        QCOMPARE(line(widget, "vendorLine")->placeholderText(), QStringLiteral("Enter vendor name"));
        QCOMPARE(line(widget, "macAddressLine")->inputMask(), QStringLiteral("HH:HH:HH:HH:HH:HH"));
        auto *button = widget.findChild<QToolButton *>(QStringLiteral("randomButton"));
        QCOMPARE(button->toolTip(), QStringLiteral("Generate a random MAC address"));
        QVERIFY(!button->icon().isNull());
        QCOMPARE(widget.vendorRow().first->text(), QStringLiteral("Vendor"));
        QCOMPARE(widget.vendorRow().second, line(widget, "vendorLine"));
        const QList<QWidget *> row = widget.macAddressRow();
        QCOMPARE(row.size(), 3);
        QCOMPARE(row.at(0), button);
        QCOMPARE(row.at(1), line(widget, "macAddressLine"));
        QCOMPARE(qobject_cast<QLabel *>(row.at(2))->text(), QStringLiteral("Mac address"));
        QCOMPARE(line(widget, "vendorLine")->completer()->caseSensitivity(), Qt::CaseInsensitive);

        widget.setReadOnly(true);
        QVERIFY(line(widget, "vendorLine")->isReadOnly() && line(widget, "macAddressLine")->isReadOnly());
        QVERIFY(!button->isEnabled());
        widget.setReadOnly(false);
        QVERIFY(!line(widget, "vendorLine")->isReadOnly() && !line(widget, "macAddressLine")->isReadOnly());
        QVERIFY(button->isEnabled());
    }

    void typingAsksForTheVendorOncePerPrefix()
    {
        MacAddressManagerWidget widget(nullptr);
        QLineEdit *address = line(widget, "macAddressLine");
        m_control->clearCalls();
        // Digit by digit: the sixth digit completes the third octet.
        address->setFocus();
        address->home(false);
        QTest::keyClicks(address, QStringLiteral("525400"));
        QTRY_COMPARE(line(widget, "vendorLine")->text(), QStringLiteral("QEMU"));
        QTest::keyClicks(address, QStringLiteral("123456"));
        settle();
        QCOMPARE(vendorRequests(), 1);
        QCOMPARE(widget.macAddress(), QStringLiteral("52:54:00:12:34:56"));

        struct Edit
        {
            const char *text;
            int asks;
        };
        // Each new text counts the vendor requests it adds.
        const Edit edits[] = {
            {"52:54:00:12:34:57", 0}, // a later octet
            {"00:50:56:12:34:57", 1}, // a new prefix
            {"00:50:5", 0},           // incomplete: remembered, nothing asked
            {"00:50:56", 1},          // the same prefix again is asked again
            {"00:50:56:aa:bb:cc", 0},
        };
        for (const Edit &edit : edits) {
            const int before = vendorRequests();
            widget.setMacAddress(QString::fromLatin1(edit.text));
            settle();
            QVERIFY2(vendorRequests() - before == edit.asks, edit.text);
        }
        QCOMPARE(line(widget, "vendorLine")->text(), QStringLiteral("VMware"));
    }

    // The vendor of a prefix the address has left is not shown, whichever
    // answer comes last.
    void staleVendorAnswerIsDropped()
    {
        MacAddressManagerWidget widget(nullptr);
        m_control->clearCalls();
        m_control->scriptDelay(std::string(), "getVendorFromPrefix", 800);
        widget.setMacAddress(QStringLiteral("52:54:00:12:34:56"));
        widget.setMacAddress(QStringLiteral("00:50:56:12:34:56"));
        QTRY_COMPARE(vendorRequests(), 2);
        QTRY_COMPARE(line(widget, "vendorLine")->text(), QStringLiteral("VMware"));
        // The delayed QEMU answer arrives and changes nothing.
        QTest::qWait(1200);
        QCOMPARE(line(widget, "vendorLine")->text(), QStringLiteral("VMware"));
    }

    void randomAddresses()
    {
        MacAddressManagerWidget widget(nullptr);
        auto *button = widget.findChild<QToolButton *>(QStringLiteral("randomButton"));
        m_control->clearCalls();

        // An empty vendor leaves the prefix to the platform.
        button->click();
        QTRY_VERIFY(widget.macAddress().startsWith(QStringLiteral("52:54:00:")));
        QTRY_COMPARE(line(widget, "vendorLine")->text(), QStringLiteral("QEMU"));
        QCOMPARE(randomRequests(), 1);

        // A vendor typed by hand asks nothing until the button is pressed.
        line(widget, "vendorLine")->setText(QStringLiteral("Intel"));
        settle();
        QCOMPARE(randomRequests(), 1);
        button->click();
        QTRY_VERIFY(widget.macAddress().startsWith(QStringLiteral("00:1b:21:"), Qt::CaseInsensitive));

        // Choosing a listed vendor asks for one of its addresses; a name
        // that is not listed exactly asks nothing.
        QCompleter *completer = line(widget, "vendorLine")->completer();
        emit completer->activated(QStringLiteral("VirtualBox"));
        QTRY_VERIFY(widget.macAddress().startsWith(QStringLiteral("08:00:27:")));
        QTRY_COMPARE(line(widget, "vendorLine")->text(), QStringLiteral("VirtualBox"));
        const int before = randomRequests();
        emit completer->activated(QStringLiteral("virtualbox"));
        settle();
        QCOMPARE(randomRequests(), before);
    }

    void repliesAfterTheWidgetAreDropped()
    {
        auto *widget = new MacAddressManagerWidget(nullptr);
        widget->generateRandomAddress(QString());
        delete widget;
        QTest::qWait(300);
    }

    void cleanupTestCase()
    {
        if (CapronaSession *session = CapronaSession::instance())
            session->disconnect();
    }
};

QTEST_MAIN(TestMacAddressWidget)
#include "tst_macaddresswidget.moc"
