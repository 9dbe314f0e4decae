// What a session leaves behind, end to end through the router: nothing.
// A client that drops its connection without a word, and an account that
// is disabled or removed while its sessions run, leave no subscription on
// any of the master's objects, however many the session made; the test
// control counts them.
#include "RoutedClient.h"
#include "TestWaits.h"

#include <LoopbackFramework.h>

#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>
#include <localmaster/control/control.h>

#include <Glacier2/Glacier2.h>
#include <Ice/Ice.h>

#include <QHostAddress>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include <utility>
#include <vector>

namespace
{

const int MaxSubscriptions = 5000;

using Subscription = std::pair<QtIce::SignalEmitterPrx, std::string>;

// The signals a client may follow on the framework's objects.
std::vector<Subscription> followedSignals(RoutedClient& client)
{
    const Korrin::UserManagerPrx users = client.master->getUserManager();
    const Korrin::HSetManagerPrx sets = client.master->getHSetManager();
    const Korrin::ACLManagerPrx acls = client.master->getACLManager();
    return { { users, "userChanged(Ice::Long)" },         { users, "userAdded(Ice::Long)" },
             { users, "apiKeyChanged(Ice::Long)" },       { sets, "hSetAdded(Ice::Long)" },
             { sets, "hSetChanged(Ice::Long)" },          { acls, "aclAdded(QString,QString)" },
             { client.master, "nodeAdded(QString)" },     { client.master, "nodeRemoved(QString)" } };
}

} // namespace

class tst_LmSessionEnd : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    QScopedPointer<RoutedClient> _admin;
    Ice::CommunicatorPtr _direct;
    LocalMasterControl::ControlPrx _control;
    QString _loginSecret;
    quint16 _loginPort = 0;
    Ice::Long _userSet = 0;

    int subscriptions() { return _control->subscriptionCount(); }

    Ice::Long addUser(const QString& name)
    {
        Korrin::UserPtr user = new Korrin::User;
        user->name = name;
        user->isEnabled = true;
        user->hSetId = _userSet;
        return _admin->master->getUserManager()->addUser(user, QStringLiteral("pw-") + name);
    }

    static bool ended(RoutedClient& client)
    {
        return waitFor([&client] {
            try {
                client.session->getInfo();
                return false;
            } catch (const Ice::LocalException&) {
                return true;
            }
        });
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
        QVERIFY(!_loginSecret.isEmpty() && _loginPort > 0);

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.InvocationTimeout", "20000");
        _direct = Ice::initialize(init);
        _control = LocalMasterControl::ControlPrx::checkedCast(
            _direct->stringToProxy(_framework.controlProxy().toStdString()));
        QVERIFY(_control);

        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        _userSet = _admin->master->getHSetManager()->addHSet(1, QStringLiteral("users"), QString());
        QVERIFY(_userSet > 0);
        QVERIFY(addUser(QStringLiteral("walker")) > 0);
    }

    void cleanupTestCase()
    {
        _admin.reset();
        if (_direct) {
            _direct->destroy();
        }
        _framework.stop();
    }

    // Log in, subscribe thousands of times across the objects, drop the
    // connection, again: the router forwards nothing for a client that is
    // gone and tells the master only that the session ended. Before, every
    // object kept those forwarders and the master grew with each round.
    void droppedConnectionsLeaveNoSubscription()
    {
        const int before = subscriptions();
        const int forwarders = 250;
        for (int round = 0; round < 5; ++round) {
            RoutedClient* client = new RoutedClient;
            client->login(_framework.routerEndpoint(), QStringLiteral("walker"), QStringLiteral("pw-walker"));
            const Ice::ObjectAdapterPtr adapter = client->ic->createObjectAdapterWithRouter("", client->router);
            const std::string category = client->router->getCategoryForClient();
            const std::vector<Subscription> followed = followedSignals(*client);
            std::vector<Ice::AsyncResultPtr> calls;
            for (int i = 0; i < forwarders; ++i) {
                const QtIce::SignalForwarderPrx forwarder = QtIce::SignalForwarderPrx::uncheckedCast(
                    adapter->createProxy(Ice::Identity{ IceUtil::generateUUID(), category }));
                for (const Subscription& subscription : followed) {
                    calls.push_back(subscription.first->begin_connect(forwarder, subscription.second));
                }
            }
            for (const Ice::AsyncResultPtr& call : calls) {
                QtIce::SignalEmitterPrx::uncheckedCast(call->getProxy())->end_connect(call);
            }
            const int made = forwarders * int(followed.size());
            QCOMPARE(subscriptions(), before + made);
            delete client;
            QVERIFY2(waitFor([&] { return subscriptions() == before; }),
                     qPrintable(QStringLiteral("round %1: %2 subscriptions left").arg(round).arg(subscriptions() - before)));
        }
    }

    void disabledOrRemovedAccountKeepsNothing_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("disabled") << false;
        QTest::newRow("removed") << true;
    }

    // Ending one of the account's sessions fails (its router is gone): the
    // others, those of its API keys too, still end, and the one that could
    // not be ended keeps no subscription. Before, the failure skipped the
    // API key sessions, which went on receiving pushes.
    void disabledOrRemovedAccountKeepsNothing()
    {
        QFETCH(bool, remove);
        const QString name = remove ? QStringLiteral("removed") : QStringLiteral("disabled");
        const Ice::Long id = addUser(name);
        QVERIFY(id > 0);
        const Korrin::UserManagerPrx users = _admin->master->getUserManager();
        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->userId = id;
        const QString keyText = users->getApiKey(users->addApiKey(key))->key;
        const int before = subscriptions();

        RoutedClient password;
        password.login(_framework.routerEndpoint(), name, QStringLiteral("pw-") + name);
        password.subscribe(password.master->getHSetManager(), { "hSetAdded(Ice::Long)" });
        // The key reaches the verifier's table a moment after addApiKey.
        RoutedClient robot;
        QVERIFY(waitFor([&] {
            try {
                robot.login(_framework.routerEndpoint(), keyText, QString(), { { "isApiKey", "" } });
                return true;
            } catch (const Glacier2::PermissionDeniedException&) {
                return false;
            }
        }));
        robot.subscribe(robot.master->getHSetManager(), { "hSetAdded(Ice::Long)" });

        // A session whose router no longer answers, opened on the login path
        // as the router opens them; its client's requests carry the
        // connection entries the router would write.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 deadPort = closed.serverPort();
        closed.close();
        const Glacier2::SessionControlPrx deadControl = Glacier2::SessionControlPrx::uncheckedCast(
            _direct->stringToProxy("control:tcp -h 127.0.0.1 -p " + std::to_string(deadPort)));
        const Ice::Context connection = { { "_con.remoteAddress", "10.0.0.9" }, { "_con.remotePort", "4242" } };
        const auto loginPath = Glacier2::SessionManagerPrx::uncheckedCast(_direct->stringToProxy(
            _loginSecret.toStdString() + "/SessionManager:tcp -h 127.0.0.1 -p " + std::to_string(_loginPort)));
        QVERIFY(loginPath->create(name.toStdString(), deadControl, connection));
        const auto strandedUsers = Korrin::UserManagerPrx::uncheckedCast(
            _direct->stringToProxy(_framework.masterProxy().toStdString())
                ->ice_identity(users->ice_getIdentity()));
        strandedUsers->connect(QtIce::SignalForwarderPrx::uncheckedCast(_direct->stringToProxy("stranded")),
                               "userChanged(Ice::Long)", connection);
        QCOMPARE(subscriptions(), before + 3);

        if (remove) {
            QVERIFY(users->deleteUser(id));
        } else {
            Korrin::UserPtr account = users->getUser(id);
            account->isEnabled = false;
            QVERIFY(users->updateUser(account, QString()));
        }
        QVERIFY(ended(password));
        QVERIFY(ended(robot));
        QVERIFY2(waitFor([&] { return subscriptions() == before; }),
                 qPrintable(QStringLiteral("%1 subscriptions left").arg(subscriptions() - before)));
        // The session that could not be ended subscribes no more either.
        strandedUsers->connect(QtIce::SignalForwarderPrx::uncheckedCast(_direct->stringToProxy("stranded")),
                               "userAdded(Ice::Long)", connection);
        QCOMPARE(subscriptions(), before);
    }
};

QTEST_GUILESS_MAIN(tst_LmSessionEnd)
#include "tst_lmsessionend.moc"
