// The login end to end: korrin-master behind Debian's glacier2router on
// loopback (LoopbackFramework), reached through the session helper factory
// and the session helper.
#include <MemoryCredentialStore.h>

#include <LoopbackFramework.h>

#include <korrin/SessionHelper.h>
#include <korrin/SessionHelperFactory.h>
#include <korrin/usermanager.h>

#include <QTcpServer>
#include <QtTest>

// Runs logins against one router that initTestCase starts and the later tests share. Most tests go
// through login(), which returns a session helper, or a null pointer with the reason in an error
// string; apiKeyLogin also builds a helper by hand to log in with a key it has just created. Qt
// Test runs the slots in the order they are declared, so the test that kills the router has to
// stay behind those that need it.
class tst_SessionLogin : public QObject
{
    Q_OBJECT

    QTemporaryDir _config;
    LoopbackFramework _framework;

    // A port of 0 means the framework's router; another value overrides it, which is how
    // failedLogins reaches a port where nothing listens. Each call builds its own factory and
    // credential store.
    QSharedPointer<Korrin::SessionHelper> login(const QString& user, const QString& password, QString& error,
                                                int port = 0)
    {
        Korrin::SessionHelperFactory factory(QSharedPointer<Korrin::CredentialStore>(new MemoryCredentialStore));
        factory.setHost(QStringLiteral("127.0.0.1"));
        factory.setPort(port ? port : _framework.routerPort());
        return factory.connect(user, password, error);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona-test"));
        // Set before the framework starts, so that user-scope native settings opened from here on
        // resolve inside the temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _config.path());
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
    }

    void goodLogin()
    {
        QString error;
        const QSharedPointer<Korrin::SessionHelper> helper =
            login(_framework.adminName(), _framework.adminPassword(), error);
        // Has to precede the checks below, which dereference the helper; on failure it prints the
        // login's own reason.
        QVERIFY2(helper, qPrintable(error));
        QVERIFY(error.isEmpty());
        QVERIFY(helper->isConnected());
        QCOMPARE(helper->userName(), _framework.adminName());
        QVERIFY(helper->currentUser());
        QCOMPARE(helper->currentUser()->name, _framework.adminName());
        QVERIFY(!helper->master()->getName().isEmpty());
        QVERIFY(helper->objectAdapter());
    }

    void failedLogins_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("error");
        // The expected text is only a prefix, matched with startsWith, so what follows the colon
        // may vary.
        QTest::newRow("wrong password") << "not-the-password" << false << "Permission denied: ";
        QTest::newRow("closed port") << QString() << true << "Connection refused";
    }

    void failedLogins()
    {
        QFETCH(QString, password);
        QFETCH(bool, closedPort);
        QFETCH(QString, error);
        int port = 0;
        if(closedPort)
        {
            // Listening without a port number lets the system pick a free one. The server is
            // destroyed at the end of this block, before the login, so the number is kept but the
            // port is closed.
            QTcpServer server;
            server.listen(QHostAddress::LocalHost);
            port = server.serverPort();
        }
        QString text;
        QElapsedTimer timer;
        timer.start();
        const QSharedPointer<Korrin::SessionHelper> helper = login(_framework.adminName(), password, text, port);
        QVERIFY(!helper);
        QVERIFY2(text.startsWith(error), qPrintable(text));
        // Checked only after login() has returned: it catches a slow failure but does not
        // interrupt a hang.
        QVERIFY(timer.elapsed() < 15000);
    }

    void apiKeyLogin()
    {
        QString error;
        const QSharedPointer<Korrin::SessionHelper> admin =
            login(_framework.adminName(), _framework.adminPassword(), error);
        QVERIFY2(admin, qPrintable(error));
        const Korrin::UserManagerPrx users = admin->master()->getUserManager();
        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->userId = admin->currentUser()->id;
        key->description = QStringLiteral("end-to-end");
        const Ice::Long id = users->addApiKey(key);
        QVERIFY(id > 0);
        // addApiKey returns just the id, so the secret is fetched with a second call.
        const QString secret = users->getApiKey(id)->key;
        QVERIFY(!secret.isEmpty());

        // An API-key login names the key as the user, flagged in the login's
        // request context.
        Ice::InitializationData data;
        data.properties = Ice::createProperties();
        data.properties->setProperty("Ice.Default.Router", _framework.routerEndpoint().toStdString());
        data.properties->setProperty("Ice.Default.Router.Context.isApiKey", "1");
        data.properties->setProperty("Ice.ImplicitContext", "Shared");
        Korrin::SessionHelper helper(data);
        helper.openSession(secret, QString());
        QVERIFY(helper.isConnected());
        // The login name was the secret, so the id is what shows that the key led back to its
        // owner.
        QCOMPARE(helper.currentUser()->id, admin->currentUser()->id);
    }

    // Last: it takes the router down.
    void killingTheRouterDisconnectsOnce()
    {
        QString error;
        const QSharedPointer<Korrin::SessionHelper> helper =
            login(_framework.adminName(), _framework.adminPassword(), error);
        QVERIFY2(helper, qPrintable(error));
        QSignalSpy spy(helper.data(), &Korrin::SessionHelper::disconnected);
        _framework.killRouter();
        // The keep-alive refreshes once a second; its first failure ends the
        // session.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        QVERIFY(!helper->isConnected());
        // qWait keeps the event loop running for about two more refresh periods, so a repeated
        // signal would raise the count to 2.
        QTest::qWait(2000);
        QCOMPARE(spy.count(), 1);
    }
};

// Provides a QCoreApplication, and so an event loop, without needing a display.
QTEST_GUILESS_MAIN(tst_SessionLogin)
#include "tst_sessionlogin.moc"
