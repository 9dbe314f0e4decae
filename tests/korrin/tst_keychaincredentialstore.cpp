// The desktop's credential store when the desktop has none (no Secret
// Service on the session bus, as in a plain X session or here): nothing is
// remembered, and the user is told once, in words, not at every look-up.
#include <korrin/KeychainCredentialStore.h>

#include <QtTest>

namespace
{

QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void recordWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if(type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("korrin.session"))
    {
        warnings.append(message);
    }
}

} // namespace

class tst_KeychainCredentialStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // No session bus: the Secret Service cannot be reached.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        previousHandler = qInstallMessageHandler(recordWarning);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void unavailableStoreIsReportedOnce()
    {
        for(int round = 0; round < 3; ++round)
        {
            // Each login makes a store of its own and asks it several times.
            Korrin::KeychainCredentialStore store(QStringLiteral("caprona-test"));
            QCOMPARE(store.readPassword(QStringLiteral("127.0.0.1"), QStringLiteral("admin")), QString());
            QVERIFY(!store.writePassword(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), QStringLiteral("pw")));
            store.removePassword(QStringLiteral("127.0.0.1"), QStringLiteral("admin"));
        }
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QLatin1String("passwords are not remembered")), qPrintable(warnings.first()));
        QVERIFY2(!warnings.first().contains(QLatin1String("Unknown error")), qPrintable(warnings.first()));
    }
};

QTEST_GUILESS_MAIN(tst_KeychainCredentialStore)
#include "tst_keychaincredentialstore.moc"
