// The router boundary, tried as a logged-in user who builds proxies by
// hand: the login objects and the test control stay out of reach however
// their address is spelt, a request runs as the session of the connection
// it came on whatever its context says, and the master reaches a client's
// forwarders back through the router only, a bounded number per session.
#include "RoutedClient.h"
#include "TestWaits.h"

#include <LoopbackFramework.h>

#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>

#include <Glacier2/Glacier2.h>
#include <Ice/Ice.h>

#include <QHostAddress>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

namespace
{

const int MaxSubscriptions = 3;
const char* const UserChanged = "userChanged(Ice::Long)";

// A forwarder on a client's own callback adapter (through its router).
QtIce::SignalForwarderPrx addForwarder(RoutedClient& client, const Ice::ObjectAdapterPtr& adapter,
                                       SignalRecorder* recorder)
{
    Ice::Identity id;
    id.name = IceUtil::generateUUID();
    id.category = client.router->getCategoryForClient();
    return QtIce::SignalForwarderPrx::uncheckedCast(adapter->add(recorder, id));
}

} // namespace

class tst_LmRouterBoundary : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    QString _loginSecret;
    quint16 _loginPort = 0;
    quint16 _controlPort = 0;
    Ice::Identity _controlIdentity;
    QScopedPointer<RoutedClient> _admin;
    QScopedPointer<RoutedClient> _user;
    Ice::Long _userId = 0;

    // Makes the master announce userChanged for the test's user.
    void changeUser()
    {
        const Korrin::UserManagerPrx users = _admin->master->getUserManager();
        Korrin::UserPtr user = users->getUser(_userId);
        user->firstname += QStringLiteral("+");
        QVERIFY(users->updateUser(user, QString()));
    }

    static Ice::ObjectPrx routed(RoutedClient& client, const std::string& text)
    {
        return client.ic->stringToProxy(text)->ice_router(client.router);
    }

private slots:
    void initTestCase()
    {
        _framework.setControlEnabled(true);
        _framework.setMasterSetting(QStringLiteral("SessionManager\\maxSubscriptions"),
                                    QString::number(MaxSubscriptions));
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QSettings ini(_framework.masterConfigPath(), QSettings::IniFormat);
        _loginSecret = ini.value(QStringLiteral("Korrin/loginSecret")).toString();
        _loginPort = portOf(ini.value(QStringLiteral("Ice/Login.Endpoints")).toString());
        _controlPort = portOf(ini.value(QStringLiteral("LocalMaster/controlEndpoints")).toString());
        QVERIFY(!_loginSecret.isEmpty() && _loginPort > 0 && _controlPort > 0);

        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        // Below the administrator's top set, where an account sees only itself.
        QVERIFY(_admin->master->getHSetManager()->addHSet(1, QStringLiteral("users"), QString()) > 0);
        Korrin::UserPtr user = new Korrin::User;
        user->name = QStringLiteral("mallory");
        user->isEnabled = true;
        user->hSetId = -1;
        _userId = _admin->master->getUserManager()->addUser(user, QStringLiteral("pw-mallory"));
        QVERIFY(_userId > 0);
        _user.reset(new RoutedClient);
        _user->login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));

        const QString control = _framework.controlProxy();
        QVERIFY(!control.isEmpty());
        _controlIdentity = _user->ic->stringToProxy(control.toStdString())->ice_getIdentity();
    }

    void cleanupTestCase()
    {
        _user.reset();
        _admin.reset();
    }

    void loginObjectsAndControlOutOfReach_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("masterFirst");
        const QStringList hosts = { "127.0.0.1",       "localhost",        "127.1",        "127.0.1",
                                    "2130706433",      "0x7f000001",       "0177.0.0.1",   "127.000.000.001",
                                    "::ffff:127.0.0.1", "0.0.0.0",          "0",            "::1" };
        for (const QString& host : hosts) {
            QTest::newRow(qPrintable(host)) << host << false;
        }
        // The router accepts a proxy when one of its endpoints is accepted,
        // and may then dial any of them.
        QTest::newRow("after the master's endpoint") << QStringLiteral("localhost") << true;
    }

    // Even with the secret identities and the control's own, which only the
    // filter then keeps away. The router closes the connection of a client
    // that hands it a refused proxy: each try is made from a fresh session.
    void loginObjectsAndControlOutOfReach()
    {
        QFETCH(QString, host);
        QFETCH(bool, masterFirst);
        const auto endpoint = [&](quint16 port) {
            const QString own = QStringLiteral("tcp -h \"%1\" -p %2").arg(host).arg(port);
            return ((masterFirst ? QStringLiteral("tcp -h 127.0.0.1 -p %1:").arg(_framework.masterPort()) : QString())
                    + own)
                .toStdString();
        };
        const std::string secret = _loginSecret.toStdString();
        const std::string admin = _framework.adminName().toStdString();
        const std::string password = _framework.adminPassword().toStdString();
        const std::vector<std::pair<const char*, std::function<void(RoutedClient&)>>> tries = {
            { "create",
              [&](RoutedClient& client) {
                  Glacier2::SessionManagerPrx::uncheckedCast(
                      routed(client, secret + "/SessionManager:" + endpoint(_loginPort)))
                      ->create(admin, 0);
              } },
            { "checkPermissions",
              [&](RoutedClient& client) {
                  std::string reason;
                  Glacier2::PermissionsVerifierPrx::uncheckedCast(
                      routed(client, secret + "/PermissionsVerifier:" + endpoint(_loginPort)))
                      ->checkPermissions(admin, password, reason);
              } },
            { "control",
              [&](RoutedClient& client) {
                  routed(client, client.ic->identityToString(_controlIdentity) + ":" + endpoint(_controlPort))
                      ->ice_ping();
              } },
        };
        for (const auto& attempt : tries) {
            RoutedClient client;
            client.login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));
            try {
                attempt.second(client);
                QFAIL(attempt.first);
            } catch (const Ice::Exception&) {
            }
        }
    }

    // Should the filter let a request through, the login objects do not
    // answer under the identities a client would guess, and create() does
    // not answer on the master's adapter.
    void loginObjectsNeedTheSecret()
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        init.properties->setProperty("Ice.Warn.Connections", "0");
        const Ice::CommunicatorPtr ic = Ice::initialize(init);
        const std::string login = "tcp -h 127.0.0.1 -p " + std::to_string(_loginPort);
        const std::string master = "tcp -h 127.0.0.1 -p " + std::to_string(_framework.masterPort());
        Ice::Context context;
        context["_con.remoteAddress"] = "127.0.0.1";
        context["_con.remotePort"] = "40000";
        for (const std::string& proxy : { "SessionManager:" + login, "/SessionManager:" + login,
                                          "guessed-but-long-enough/SessionManager:" + login, "SessionManager:" + master,
                                          _loginSecret.toStdString() + "/SessionManager:" + master }) {
            const Glacier2::SessionManagerPrx sessions =
                Glacier2::SessionManagerPrx::uncheckedCast(ic->stringToProxy(proxy));
            QVERIFY_EXCEPTION_THROWN(sessions->create("admin", 0, context), Ice::Exception);
        }
        for (const std::string& proxy : { "PermissionsVerifier:" + login, "PermissionsVerifier:" + master }) {
            const Glacier2::PermissionsVerifierPrx verifier =
                Glacier2::PermissionsVerifierPrx::uncheckedCast(ic->stringToProxy(proxy));
            std::string reason;
            QVERIFY_EXCEPTION_THROWN(verifier->checkPermissions(_framework.adminName().toStdString(),
                                                                _framework.adminPassword().toStdString(), reason,
                                                                context),
                                     Ice::Exception);
        }
        ic->destroy();
        // Nor does the master's log name the secret.
        QVERIFY(!_framework.masterLog().contains(_loginSecret.toUtf8()));
        QVERIFY(!_framework.masterLog().contains(QByteArray::fromStdString(_controlIdentity.category)));
    }

    // Another session's id in "auth" and its client connection in "_con.*"
    // entries, written by a client into its own context, do not make its
    // requests run as that session.
    void borrowedSessionActsForNobody()
    {
        const Ice::TCPConnectionInfoPtr admin =
            Ice::TCPConnectionInfoPtr::dynamicCast(_admin->router->ice_getCachedConnection()->getInfo());
        QVERIFY(admin);
        RoutedClient thief;
        thief.login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));
        const Ice::ImplicitContextPtr context = thief.ic->getImplicitContext();
        context->put("auth", _admin->session->ice_getIdentity().name);
        context->put("_con.remoteAddress", admin->localAddress);
        context->put("_con.remotePort", std::to_string(admin->localPort));

        QCOMPARE(thief.master->getUserManager()->getUsers(), Korrin::LongList({ _userId }));
        Korrin::UserPtr stolen = new Korrin::User;
        stolen->name = QStringLiteral("stolen");
        stolen->isEnabled = true;
        stolen->hSetId = -1;
        QVERIFY(thief.master->getUserManager()->addUser(stolen, QStringLiteral("pw")) <= 0);
        for (const Korrin::SessionPrx& session : thief.master->getSessionManager()->getSessions()) {
            QVERIFY(session->ice_getIdentity() != _admin->session->ice_getIdentity());
        }
        thief.master->getSessionManager()->disconnectUser(1);
        QCOMPARE(_admin->session->getInfo().userId, Ice::Long(1));
        // Her own session still acts for her.
        QCOMPARE(thief.userId(), _userId);
    }

    // A forwarder written with endpoints of the client's choice is reached
    // back through the router: the master never dials the address in it.
    void forwarderEndpointsAreNotDialled()
    {
        QTcpServer trap;
        QVERIFY(trap.listen(QHostAddress::LocalHost, 0));
        RoutedClient client;
        client.login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));
        const Korrin::UserManagerPrx users = client.master->getUserManager();
        const QtIce::SignalForwarderPrx planted = QtIce::SignalForwarderPrx::uncheckedCast(client.ic->stringToProxy(
            "planted:tcp -h 127.0.0.1 -p " + std::to_string(trap.serverPort())));
        users->connect(planted, UserChanged);
        SignalRecorder* witness = client.subscribe(users, { UserChanged });

        changeUser();
        QVERIFY(waitFor([&] { return !witness->emissions().isEmpty(); }));
        // The planted forwarder was sent the same emission.
        QVERIFY(!trap.waitForNewConnection(1000));
    }

    // Each session holds a bounded number of subscriptions; an ended one
    // makes room again, and other sessions are not held to this one's count.
    void subscriptionsPerSessionAreBounded()
    {
        RoutedClient client;
        client.login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));
        const Ice::ObjectAdapterPtr adapter = client.ic->createObjectAdapterWithRouter("", client.router);
        adapter->activate();
        const Korrin::UserManagerPrx users = client.master->getUserManager();
        QList<SignalRecorder*> recorders;
        QList<QtIce::SignalForwarderPrx> forwarders;
        for (int i = 0; i <= MaxSubscriptions; ++i) {
            recorders << new SignalRecorder;
            forwarders << addForwarder(client, adapter, recorders.last());
            users->connect(forwarders.last(), UserChanged);
        }
        SignalRecorder* other = _user->subscribe(_user->master->getUserManager(), { UserChanged });

        changeUser();
        QVERIFY(waitFor([&] { return !other->emissions().isEmpty(); }));
        for (int i = 0; i < MaxSubscriptions; ++i) {
            QVERIFY2(waitFor([&] { return recorders.at(i)->emissions().size() == 1; }), qPrintable(QString::number(i)));
        }
        QVERIFY(recorders.last()->emissions().isEmpty());

        users->disconnect(forwarders.first(), UserChanged);
        users->connect(forwarders.last(), UserChanged);
        changeUser();
        QVERIFY(waitFor([&] { return recorders.last()->emissions().size() == 1; }));
        QCOMPARE(recorders.first()->emissions().size(), 1);
        adapter->destroy();
    }
};

QTEST_GUILESS_MAIN(tst_LmRouterBoundary)
#include "tst_lmrouterboundary.moc"
