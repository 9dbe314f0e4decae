// End to end through Debian's glacier2router in front of korrin-master:
// logins, the pushes and access lists of a new account, and the
// escalations a logged-in client must not get away with.
#include "schemafixture.h"

#include <LoopbackFramework.h>

#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>
#include <korrin/master.h>
#include <korrin/nodeinfo.h>
#include <korrin/sessionManager.h>
#include <korrin/usermanager.h>

#include <QtIce/SignalPayload.h>

#include <Glacier2/Glacier2.h>
#include <Ice/Ice.h>

#include <QDeadlineTimer>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QSettings>
#include <QThread>
#include <QtTest>

using namespace Korrin;

namespace
{

// Records every pushed signal as "name id".
class Recorder : public QtIce::SignalForwarder
{
public:
    // Runs on Ice threads while the test thread reads, hence the mutex. The signature is cut at
    // its bracket and only the first argument is kept: "groupAdded(Ice::Long)" with 7 becomes
    // "groupAdded 7". A signal without arguments is recorded by its bare name.
    void forward(const std::string& signal, const std::string&, const QByteArray& arguments,
                 const Ice::Current&) override
    {
        QVariantList values;
        QtIce::SignalPayload::decode(arguments, &values);
        const QString name = QString::fromStdString(signal).section(QLatin1Char('('), 0, 0);
        QMutexLocker locker(&_mutex);
        _events.append(values.isEmpty() ? name : QStringLiteral("%1 %2").arg(name, values.first().toString()));
    }
    // Returns a copy taken under the lock, so a caller can go through it while more events arrive.
    QStringList events()
    {
        QMutexLocker locker(&_mutex);
        return _events;
    }
    void clear()
    {
        QMutexLocker locker(&_mutex);
        _events.clear();
    }

private:
    QMutex _mutex;
    QStringList _events;
};

// One client: its own communicator, router session and callback adapter.
struct Client
{
    Ice::CommunicatorPtr ic;
    Glacier2::RouterPrx router;
    SessionPrx session;
    MasterPrx master;
    UserManagerPrx users;
    ACLManagerPrx acls;
    HSetManagerPrx sets;
    // Null until the first subscribe, which needs a router and so a completed login.
    Ice::ObjectAdapterPtr callbacks;

    Client()
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // In milliseconds: a call that gets no answer throws after ten seconds instead of hanging
        // the test.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        // Shared means one context for all threads of the communicator, so the auth entry that
        // login puts there goes out with every later call.
        init.properties->setProperty("Ice.ImplicitContext", "Shared");
        init.properties->setProperty("Ice.Warn.Connections", "0");
        // Turns off automatic retries, so that a lost session or connection shows as an exception
        // at the first call.
        init.properties->setProperty("Ice.RetryIntervals", "-1");
        // Registered rights refer to their parents and children.
        init.properties->setProperty("Ice.AcceptClassCycles", "1");
        // Such cycles would never reach a reference count of zero; this lets Ice free them.
        init.properties->setProperty("Ice.CollectObjects", "1");
        ic = Ice::initialize(init);
    }
    ~Client() { ic->destroy(); }

    // Logs in; throws what the router throws.
    void login(const QString& endpoint, const QString& name, const QString& password, bool apiKey = false)
    {
        // The router proxy is made before a default router is set, so the first login talks to the
        // router directly; proxies created afterwards are routed through it. checkedCast makes a
        // call, so an unreachable router fails here.
        router = Glacier2::RouterPrx::checkedCast(ic->stringToProxy(endpoint.toStdString()));
        ic->setDefaultRouter(router);
        Ice::Context context;
        if (apiKey) {
            context["isApiKey"] = "";
        }
        // A refused login throws here, before any of the members below is set, so login can be
        // called again on the same client, as the waiting loops do. The cast itself makes no call.
        session = SessionPrx::uncheckedCast(router->createSession(name.toStdString(), password.toStdString(), context));
        // The session's identity name is what identifies the caller to the master. It has to be in
        // the context before getMaster, the first call on the session.
        ic->getImplicitContext()->put("auth", session->ice_getIdentity().name);
        master = session->getMaster();
        users = master->getUserManager();
        acls = master->getACLManager();
        sets = master->getHSetManager();
    }

    std::string sessionId() const { return session->ice_getIdentity().name; }

    // Connects one recorder to all given signals. The call returns before it is certain that the
    // subscriptions are in effect, so the tests follow it with a two-way call before they cause an
    // event.
    Recorder* subscribe(const QtIce::SignalEmitterPrx& emitter, const QList<QByteArray>& signatures)
    {
        if (!callbacks) {
            // An adapter made with the router has no endpoint of its own: pushes come back over
            // the client's connection to the router.
            callbacks = ic->createObjectAdapterWithRouter("", router);
            callbacks->activate();
        }
        Recorder* recorder = new Recorder;
        Ice::Identity id;
        id.name = IceUtil::generateUUID();
        // The router finds the client for a callback by this category; with another one the pushes
        // would not get here. The unique name lets several recorders share the adapter.
        id.category = router->getCategoryForClient();
        const QtIce::SignalForwarderPrx forwarder =
            QtIce::SignalForwarderPrx::uncheckedCast(callbacks->add(recorder, id));
        for (const QByteArray& signature : signatures) {
            emitter->connect(forwarder, signature.toStdString());
        }
        return recorder;
    }
};

// Polls every 20 ms, with the timeout in milliseconds. The condition is tested before the
// deadline, so it runs at least once and a late success still counts. Sleeping without an event
// loop is enough, as the recorders are filled on Ice threads.
bool waitFor(const std::function<bool()>& condition, int timeout = 10000)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // An exception thrown by the condition is not caught here; it leaves waitFor and ends the
        // test.
        QThread::msleep(20);
    }
    return true;
}

// Returns 0 for a name that is not registered. Valid ids are positive, so callers can test the
// result with > 0.
Ice::Long rightId(const ACLManagerPrx& acls, const QString& name)
{
    for (const AccessRightPtr& right : acls->getRegisteredRights()) {
        if (right->name == name) {
            return right->id;
        }
    }
    return 0;
}

// The id stays unset, as the master assigns it. A set of -1 leaves the choice of the hierarchical
// set to the master.
UserPtr newUser(const QString& name, const LongList& groups = LongList(), Ice::Long set = -1)
{
    UserPtr user = new User;
    user->name = name;
    user->isEnabled = true;
    user->groups = groups;
    user->hSetId = set;
    return user;
}

} // namespace

// All tests work on one running installation through the administrator's session in _admin.
// Accounts and groups stay from one test to the next, so each test uses names of its own, and the
// order of the slots matters: the last one kills the router.
class tst_RouterLogin : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    QScopedPointer<Client> _admin;
    Ice::Long _usersSet = -1;
    // The platform's simulated nodes, there from the start.
    QStringList _simulatedNodes;

    // The node daemons registered with the master, without the simulated ones.
    NodeInfoMap registeredNodes()
    {
        // The map is the caller's own copy, so erasing from it changes nothing in the master. What
        // remains is empty unless a node daemon has registered.
        NodeInfoMap nodes = _admin->master->getNodeInfoMap();
        for (const QString& name : qAsConst(_simulatedNodes)) {
            nodes.erase(name);
        }
        return nodes;
    }

    QString aclRights(const QString& target, const QString& subject)
    {
        // Reads the database directly, past the master and its access checks, to see what was
        // really stored. Rights and set id are joined by "@", as in "korrin.user@1".
        const QStringList rows = SchemaFixture::column(
            _framework.databasePath(),
            QStringLiteral("SELECT rights || '@' || hsetid FROM acls WHERE target='%1' AND subject='%2'").arg(target, subject));
        // An empty string means that no such access list exists, as value returns a default for a
        // missing row.
        return rows.value(0);
    }

    // A plain user made by the administrator; returns its id.
    Ice::Long addPlainUser(const QString& name)
    {
        // The password follows from the name: carol logs in with "pw-carol". A failure is only
        // logged and comes back as 0.
        const Ice::Long id = _admin->users->addUser(newUser(name), QStringLiteral("pw-") + name);
        if (id == 0) {
            qWarning("could not add %s", qPrintable(name));
        }
        return id;
    }

private slots:
    void initTestCase()
    {
        // Has to come before start. Only the key node1 is authorised, the one that the node tests
        // use.
        _framework.setAuthorizedNodes({ QStringLiteral("node1") });
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        _admin.reset(new Client);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        // Accounts added without a set land in the last-ranked one, below
        // the administrator's top set.
        _usersSet = _admin->sets->addHSet(1, QStringLiteral("users"), QString());
        QVERIFY(_usersSet > 0);
        // Taken before any test starts a daemon, so everything listed now belongs to the platform
        // and registeredNodes can subtract it.
        for (const auto& node : _admin->master->getNodeInfoMap()) {
            _simulatedNodes << node.first;
        }
    }

    void cleanupTestCase()
    {
        // The client logs off while the router and the master are still there to answer.
        _admin.reset();
        _framework.stop();
    }

    void passwordLogins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("reason");
        QTest::newRow("good") << "admin" << true << QString();
        // A wrong password and an unknown name give reasons of the same form, so the answer does
        // not tell whether an account exists.
        QTest::newRow("wrong password") << "admin" << false << "Unable to authenticate user admin";
        QTest::newRow("unknown user") << "nobody" << true << "Unable to authenticate user nobody";
    }

    void passwordLogins()
    {
        QFETCH(QString, name);
        QFETCH(bool, rightPassword);
        QFETCH(QString, reason);
        Client client;
        const QString password = rightPassword ? _framework.adminPassword() : QStringLiteral("wrong");
        // An empty reason marks the row whose login must succeed.
        if (reason.isEmpty()) {
            client.login(_framework.routerEndpoint(), name, password);
            const SessionInfo info = client.session->getInfo();
            QCOMPARE(info.userId, Ice::Long(1));
            QCOMPARE(info.clientAddress, QStringLiteral("127.0.0.1"));
            QCOMPARE(client.master->getName(), QStringLiteral("Master"));
            return;
        }
        try {
            client.login(_framework.routerEndpoint(), name, password);
            // Reports and returns from the test function; it does not throw, so the handler below
            // cannot take it for a refusal.
            QFAIL("the login was accepted");
        } catch (const Glacier2::PermissionDeniedException& e) {
            QCOMPARE(QString::fromStdString(e.reason), reason);
        }
    }

    void apiKeyLogin()
    {
        ApiKeyPtr key = new ApiKey;
        key->userId = 1;
        key->description = QStringLiteral("robot");
        const Ice::Long id = _admin->users->addApiKey(key);
        QVERIFY(id > 0);
        const QString text = _admin->users->getApiKey(id)->key;
        QCOMPARE(text.size(), 36);

        // The key reaches the verifier's table a moment after addApiKey.
        Client robot;
        QVERIFY(waitFor([&] {
            // Only a refusal is tried again. Any other exception leaves the loop and fails the
            // test.
            try {
                // The password is arbitrary: with the API key flag the key alone opens the
                // session, and the session belongs to the key's user.
                robot.login(_framework.routerEndpoint(), text, QStringLiteral("any password"), true);
                return true;
            } catch (const Glacier2::PermissionDeniedException&) {
                return false;
            }
        }));
        QCOMPARE(robot.session->getInfo().userId, Ice::Long(1));

        // As a user name the key text is nobody.
        Client impostor;
        // The same text without the flag is looked up as a user name, and no such user exists.
        QVERIFY_EXCEPTION_THROWN(impostor.login(_framework.routerEndpoint(), text, QStringLiteral("x")),
                                 Glacier2::PermissionDeniedException);
        // Neither the key nor a session id reaches the log in the clear.
        for (const QByteArray& secret : { text.toUtf8(), QByteArray::fromStdString(robot.sessionId()) }) {
            // The log is searched line by line, so that a failure prints the line concerned and
            // not the whole log.
            for (const QByteArray& line : _framework.masterLog().split('\n')) {
                QVERIFY2(!line.contains(secret), line.constData());
            }
        }
    }

    // The router's own destroy, when its client logs out, ends the session.
    void logoutEndsTheSession()
    {
        const SessionManagerPrx sessions = _admin->master->getSessionManager();
        // Matches by identity name, which is the value sessionId returns. The administrator's
        // session is asked because it may list the sessions of others.
        const auto listed = [&sessions](const std::string& id) {
            for (const SessionPrx& session : sessions->getSessions()) {
                if (session->ice_getIdentity().name == id) {
                    return true;
                }
            }
            return false;
        };
        Client client;
        client.login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        const std::string id = client.sessionId();
        QVERIFY(listed(id));
        client.router->destroySession();
        // The session leaves the list some time after the router has answered, hence the polling.
        // The next line shows that only this one ended, although both belong to the same user.
        QVERIFY(waitFor([&] { return !listed(id); }));
        QVERIFY(listed(_admin->sessionId()));
    }

    void addUserPushesInOrderAndGrantsItsLists()
    {
        // Subscribed first: the master forwards an event some time after the
        // call that caused it has answered, so a change made just before
        // subscribing may still be announced after it.
        Recorder* recorder = _admin->subscribe(_admin->users, { "groupAdded(Ice::Long)", "userAdded(Ice::Long)",
                                                                "userChanged(Ice::Long)", "groupChanged(Ice::Long)" });
        // A two-way call behind the subscriptions: they are in place.
        _admin->users->getUsers();
        GroupPtr staff = new Group;
        staff->name = QStringLiteral("staff");
        // This call accounts for the first of the expected events, the groupAdded for staff; the
        // addUser below causes the other six.
        const Ice::Long staffId = _admin->users->addGroup(staff);
        QVERIFY(staffId > 0);
        const Ice::Long id = _admin->users->addUser(newUser(QStringLiteral("bob"), { staffId }), QStringLiteral("pw"));
        QVERIFY(id > 0);
        const UserPtr bob = _admin->users->getUser(id);
        // The master creates a main group named after the user and appends it, so it comes after
        // the requested staff group.
        const Ice::Long mainGroup = _admin->users->getUser(id)->groups.last();
        QCOMPARE(bob->groups, LongList({ staffId, mainGroup }));
        QCOMPARE(_admin->users->getGroup(mainGroup)->name, QStringLiteral("bob"));

        // Adding bob first announces his main group and himself, then a userChanged and a
        // groupChanged pair for each of his two groups, staff before the main group. With the
        // groupAdded for staff that makes seven.
        const QStringList expected = { QStringLiteral("groupAdded %1").arg(staffId),
                                       QStringLiteral("groupAdded %1").arg(mainGroup), QStringLiteral("userAdded %1").arg(id),
                                       QStringLiteral("userChanged %1").arg(id), QStringLiteral("groupChanged %1").arg(staffId),
                                       QStringLiteral("userChanged %1").arg(id), QStringLiteral("groupChanged %1").arg(mainGroup) };
        // Waits for the number of events only; the exact comparison that follows catches a wrong
        // order or an unexpected event.
        QVERIFY2(waitFor([&] { return recorder->events().size() >= expected.size(); }),
                 qPrintable(recorder->events().join(", ")));
        QVERIFY2(recorder->events() == expected, qPrintable(recorder->events().join(", ")));

        const QString user = QStringLiteral("u.%1").arg(id);
        // A new user gets rights on himself and on his main group, stored with set id 1. The order
        // of the rights within the text matters to this comparison.
        QCOMPARE(aclRights(user, user), QStringLiteral("korrin.usermanager.user.edit korrin.user@1"));
        QCOMPARE(aclRights(QStringLiteral("g.%1").arg(mainGroup), user),
                 QStringLiteral("korrin.usermanager.group.edit korrin.usermanager.group.users.add "
                                "korrin.usermanager.group.users.remove@1"));

        Client login;
        login.login(_framework.routerEndpoint(), QStringLiteral("bob"), QStringLiteral("pw"));
        QCOMPARE(login.session->getInfo().userId, id);
    }

    void cloneSkipsTakenNamesAndDeleteTakesTheMainGroup()
    {
        // Takes the second name in advance. Cloning "op" three times then counts past it and gives
        // op_1, op_3 and op_4.
        QVERIFY(addPlainUser(QStringLiteral("op_2")) > 0);
        const LongList clones = _admin->users->cloneUser(newUser(QStringLiteral("op")), 3, QStringLiteral("pw-op"));
        QCOMPARE(clones.size(), 3);
        QStringList names;
        for (Ice::Long id : clones) {
            names << _admin->users->getUser(id)->name;
        }
        QCOMPARE(names, QStringList({ "op_1", "op_3", "op_4" }));

        const UserPtr clone = _admin->users->getUser(clones.first());
        QCOMPARE(clone->groups.size(), 1);
        // The template asked for no groups, so the only one is the main group that the master
        // made.
        const Ice::Long mainGroup = clone->groups.first();
        QVERIFY(!_admin->users->deleteUser(1)); // nobody deletes himself
        QVERIFY(_admin->users->deleteUser(clone->id));
        // A deleted user or group is returned as null, not reported by an exception.
        QVERIFY(!_admin->users->getUser(clone->id));
        QVERIFY(!_admin->users->getGroup(mainGroup));
        // The access list on himself has to go with the account, or it would stay behind for an id
        // that no longer exists.
        QVERIFY(aclRights(QStringLiteral("u.%1").arg(clone->id), QStringLiteral("u.%1").arg(clone->id)).isEmpty());
        Client gone;
        QVERIFY_EXCEPTION_THROWN(gone.login(_framework.routerEndpoint(), QStringLiteral("op_1"), QStringLiteral("pw-op")),
                                 Glacier2::PermissionDeniedException);
    }

    void routerObjectsStayOutOfReach()
    {
        addPlainUser(QStringLiteral("mallory"));
        Client mallory;
        mallory.login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));

        // No proxy of the verifier; create is refused on the master's adapter.
        QVERIFY(!mallory.master->getAuthManager());
        const SessionManagerPrx sessions = mallory.master->getSessionManager();
        QVERIFY(sessions);
        // The proxy is handed out for listing sessions, but its create operation, which would open
        // one without a password, is refused.
        QVERIFY_EXCEPTION_THROWN(sessions->create("admin", 0), Glacier2::CannotCreateSessionException);
        // A user without administrative rights is shown only himself, so the first entry is
        // mallory's own id.
        QCOMPARE(mallory.session->getInfo().userId, mallory.users->getUsers().first());

        // Nor may a client pose as a node daemon, even with an authorised key.
        QVERIFY(!mallory.master->addNode(0, QStringLiteral("node1")));
        // The administrator is refused as well: it is the way through the router that counts, not
        // the rights of the caller.
        QVERIFY(!_admin->master->addNode(0, QStringLiteral("node1")));
        QVERIFY(registeredNodes().empty());

        // The login adapter itself: the router refuses to forward there.
        QSettings ini(_framework.masterConfigPath(), QSettings::IniFormat);
        // The test takes the real endpoints from the master's configuration, so a refusal cannot
        // be due to a wrong address.
        const QString endpoints = ini.value(QStringLiteral("Ice/Login.Endpoints")).toString();
        QVERIFY(!endpoints.isEmpty());
        // Made in mallory's communicator after the login, so the proxy uses the default router and
        // the call has to pass it.
        const Glacier2::SessionManagerPrx hidden = Glacier2::SessionManagerPrx::uncheckedCast(
            mallory.ic->stringToProxy("SessionManager:" + endpoints.toStdString()));
        // The base class is enough here: it matters that the call fails, not with which exception.
        QVERIFY_EXCEPTION_THROWN(hidden->create("admin", 0), Ice::Exception);
        const Glacier2::PermissionsVerifierPrx verifier = Glacier2::PermissionsVerifierPrx::uncheckedCast(
            mallory.ic->stringToProxy("PermissionsVerifier:" + endpoints.toStdString()));
        std::string reason;
        QVERIFY_EXCEPTION_THROWN(verifier->checkPermissions("admin", "guess", reason), Ice::Exception);
    }

    // What a user without administrative rights tries, and is refused.
    void escalationsAreRefused()
    {
        const Ice::Long carolId = addPlainUser(QStringLiteral("carol"));
        const Ice::Long eveId = addPlainUser(QStringLiteral("eve"));
        QVERIFY(carolId > 0 && eveId > 0);
        Client eve;
        eve.login(_framework.routerEndpoint(), QStringLiteral("eve"), QStringLiteral("pw-eve"));
        // Looking up the ids is open to eve; only their use is refused. Both must be found, or the
        // attempts below would fail for the wrong reason.
        const Ice::Long root = rightId(eve.acls, QStringLiteral("*"));
        const Ice::Long userEdit = rightId(eve.acls, QStringLiteral("korrin.usermanager.user.edit"));
        QVERIFY(root > 0 && userEdit > 0);
        const QString self = QStringLiteral("u.%1").arg(eveId);
        const QString carol = QStringLiteral("u.%1").arg(carolId);
        const HierarchicalSet top = eve.sets->getHSet(1);
        // Rank 0 is the highest, so set 1 stands above the set that plain users are put in.
        QCOMPARE(top.rank, Ice::Long(0));

        // Hierarchical sets.
        QCOMPARE(eve.sets->addHSet(0, QStringLiteral("mine"), QString()), Ice::Long(-1));
        HierarchicalSet moved = top;
        moved.name = QStringLiteral("renamed");
        // The refusals are checked twice, by the result here and by reading the name again below,
        // so a change made in spite of a false result would show.
        QVERIFY(!eve.sets->updateHSet(moved));
        QVERIFY(!eve.sets->removeHSet(1));
        QCOMPARE(eve.sets->getHSet(1).name, top.name);

        // Access lists: a new one granting what eve does not hold, her own,
        // the administrator's and another user's.
        QVERIFY(!eve.acls->setACL(QStringLiteral("*"), self, { root }, -1));
        QVERIFY(!eve.acls->setACL(QStringLiteral("usermanager"), self, { root }, -1));
        QVERIFY(!eve.acls->setACL(self, self, { root }, -1));
        QVERIFY(!eve.acls->removeACL(QStringLiteral("*"), QStringLiteral("u.1")));
        QVERIFY(!eve.acls->removeACL(carol, carol));
        QVERIFY(!eve.acls->setACL(carol, carol, {}, -1));
        // The lists of carol and of the administrator are still stored and none has appeared for
        // eve, read from the database and not through the calls that refused.
        QVERIFY(!aclRights(carol, carol).isEmpty());
        QVERIFY(!aclRights(QStringLiteral("*"), QStringLiteral("u.1")).isEmpty());
        QVERIFY(aclRights(QStringLiteral("*"), self).isEmpty());
        // What she holds she may hand on.
        QVERIFY(eve.acls->setACL(self, carol, { userEdit }, -1));

        // Her own account: no other set, no other user's name.
        UserPtr account = eve.users->getUser(eveId);
        account->hSetId = 1;
        QVERIFY(!eve.users->updateUser(account, QString()));
        // Read again to drop the changed set; the next attempts then differ from the stored
        // account by the name alone and cannot be refused because of the set.
        account = eve.users->getUser(eveId);
        account->name = QStringLiteral("carol");
        QVERIFY(!eve.users->updateUser(account, QString()));
        account->name = QStringLiteral("admin");
        QVERIFY(!eve.users->updateUser(account, QString()));
        // Asked through the administrator, whose view does not depend on what eve may see. Her set
        // is compared with that of carol, who was created in the same way.
        QCOMPARE(_admin->users->getUser(eveId)->name, QStringLiteral("eve"));
        QCOMPARE(_admin->users->getUser(eveId)->hSetId, _admin->users->getUser(carolId)->hSetId);
        // Her main group into the top set would lift her to the top rank.
        GroupPtr group = eve.users->getGroup(account->groups.first());
        // A group carries a set too, and membership passes its rank on, so moving the group would
        // be a roundabout way to the top.
        group->hSetId = 1;
        QVERIFY(!eve.users->updateGroup(group));
        // Had any attempt lifted her rank, more accounts than her own would be listed here.
        QCOMPARE(eve.users->getUsers(), LongList({ eveId }));

        // Somebody else's session: eve neither lists nor hears of it.
        QVERIFY(eve.master->getSessionManager()->getSessions().size() == 1);
        Recorder* eavesdropper = eve.subscribe(eve.master->getSessionManager(), { "sessionCreated(QString)" });
        // The witness subscribes to the same signal with the rights to hear it. Without it,
        // silence at eve's recorder could also mean that nothing had been sent yet.
        Recorder* witness = _admin->subscribe(_admin->master->getSessionManager(), { "sessionCreated(QString)" });
        eve.master->getName();
        _admin->master->getName();
        {
            Client another;
            another.login(_framework.routerEndpoint(), QStringLiteral("carol"), QStringLiteral("pw-carol"));
            // Once the witness has its event the master has sent its pushes, so eve's empty list
            // means that she was left out.
            QVERIFY(waitFor([&] { return !witness->events().isEmpty(); }));
            // The witness's push and eve's would leave the master together.
            eve.master->getName();
            QVERIFY2(eavesdropper->events().isEmpty(), qPrintable(eavesdropper->events().join(", ")));
        }
        // Rebuilds the administrator's session proxy in eve's communicator and sends it through
        // her router session, so the call arrives under her name.
        const SessionPrx adminSession = SessionPrx::uncheckedCast(
            eve.ic->stringToProxy(_admin->session->ice_toString())->ice_router(eve.router));
        // The call returns without an exception, so only the checks below show that it had no
        // effect: the administrator's session still answers and is still listed.
        adminSession->destroy();
        QCOMPARE(_admin->session->getInfo().userId, Ice::Long(1));
        QCOMPARE(_admin->master->getSessionManager()->getSession(_admin->sessionId())->ice_getIdentity(),
                 _admin->session->ice_getIdentity());
    }

    // A delegated user administrator cannot slip a new account into groups
    // it may not fill.
    void requestedGroupsNeedTheirRight()
    {
        const Ice::Long doraId = addPlainUser(QStringLiteral("dora"));
        const QString doraKey = QStringLiteral("u.%1").arg(doraId);
        const auto right = [this](const char* name) { return rightId(_admin->acls, QString::fromLatin1(name)); };
        // Dora may add users, but gets the password and membership rights below only for objects
        // in the users set. The administrators' group lies outside it.
        QVERIFY(_admin->acls->setACL(QStringLiteral("usermanager"), doraKey, { right("korrin.usermanager.user.add") }, -1));
        // Passwords and memberships of accounts and groups below the top set.
        QVERIFY(_admin->acls->setACL(QStringLiteral("u.*"), doraKey, { right("korrin.user.password") }, _usersSet));
        QVERIFY(_admin->acls->setACL(QStringLiteral("g.*"), doraKey, { right("korrin.usermanager.group.users.add") },
                                     _usersSet));
        Client dora;
        dora.login(_framework.routerEndpoint(), QStringLiteral("dora"), QStringLiteral("pw-dora"));
        const Ice::Long adminGroup = _admin->users->getUser(1)->groups.first();
        // The account is created all the same: a group that dora may not fill is left out of the
        // request and does not make it fail.
        const Ice::Long id = dora.users->addUser(newUser(QStringLiteral("trojan"), { adminGroup }), QStringLiteral("pw-t"));
        QVERIFY(id > 0);
        const UserPtr trojan = _admin->users->getUser(id);
        QVERIFY(!trojan->groups.contains(adminGroup));
        // Membership is kept on both sides, in the user's groups and in the group's members, so
        // both are checked.
        QVERIFY(!_admin->users->getGroup(adminGroup)->members.contains(id));

        Client login;
        login.login(_framework.routerEndpoint(), QStringLiteral("trojan"), QStringLiteral("pw-t"));
        // Confirms in practice that the new account has no wider view than a plain user, whatever
        // was stored.
        QCOMPARE(login.users->getUsers(), LongList({ id }));
        QCOMPARE(login.acls->setACL(QStringLiteral("*"), QStringLiteral("u.%1").arg(id),
                                    { rightId(login.acls, QStringLiteral("*")) }, -1),
                 false);
    }

    void unknownSetIsNotTheTop()
    {
        const Ice::Long set = _admin->sets->addHSet(1, QStringLiteral("short-lived"), QString());
        QVERIFY(set > 0);
        const Ice::Long id = _admin->users->addUser(newUser(QStringLiteral("orphan"), {}, set), QStringLiteral("pw-o"));
        QVERIFY(id > 0);
        // Leaves the account pointing at a set that no longer exists.
        QVERIFY(_admin->sets->removeHSet(set));
        Client orphan;
        orphan.login(_framework.routerEndpoint(), QStringLiteral("orphan"), QStringLiteral("pw-o"));
        // A set that cannot be found must rank below the others. If it counted as the top rank 0,
        // this list would hold the other accounts as well.
        QCOMPARE(orphan.users->getUsers(), LongList({ id }));
    }

    // Sessions end when an administrator disconnects the user, disables the
    // account or deletes the API key they were opened with.
    void sessionsEndOnDisconnectDisableAndKeyRemoval()
    {
        const Ice::Long id = addPlainUser(QStringLiteral("frank"));
        // Polls with a harmless call until it fails. LocalException covers the different ways in
        // which Ice reports a session or connection that is gone.
        const auto ended = [](Client& client) {
            return waitFor([&client] {
                try {
                    client.session->getInfo();
                    return false;
                } catch (const Ice::LocalException&) {
                    return true;
                }
            });
        };
        // Two sessions of one user, to show that disconnectUser ends them all and not just one.
        Client first;
        Client second;
        first.login(_framework.routerEndpoint(), QStringLiteral("frank"), QStringLiteral("pw-frank"));
        second.login(_framework.routerEndpoint(), QStringLiteral("frank"), QStringLiteral("pw-frank"));
        Recorder* recorder = _admin->subscribe(_admin->master->getSessionManager(), { "userDisconnected(Ice::Long)" });
        _admin->master->getSessionManager()->disconnectUser(id);
        QVERIFY(ended(first));
        QVERIFY(ended(second));
        QVERIFY(waitFor([&] { return recorder->events().contains(QStringLiteral("userDisconnected %1").arg(id)); }));

        ApiKeyPtr key = new ApiKey;
        key->userId = id;
        const Ice::Long keyId = _admin->users->addApiKey(key);
        const QString text = _admin->users->getApiKey(keyId)->key;
        // A new key reaches the verifier's table a moment after addApiKey.
        const auto keyLogin = [this](Client& client, const QString& key) {
            return waitFor([&] {
                try {
                    // No password is given: the key text goes in as the name, together with the
                    // API key flag.
                    client.login(_framework.routerEndpoint(), key, QString(), true);
                    return true;
                } catch (const Glacier2::PermissionDeniedException&) {
                    return false;
                }
            });
        };
        Client robot;
        QVERIFY(keyLogin(robot, text));
        Client third;
        third.login(_framework.routerEndpoint(), QStringLiteral("frank"), QStringLiteral("pw-frank"));
        // The key's session is not frank's password session, and back.
        _admin->master->getSessionManager()->disconnectUser(id);
        // Waiting for the password session first makes the next check meaningful: the
        // disconnection has been carried out and the key's session still answers.
        QVERIFY(ended(third));
        QCOMPARE(robot.session->getInfo().userId, id);
        // Deleting the key ends the session opened with it, the only one frank has left at this
        // point.
        QVERIFY(_admin->users->deleteApiKey(keyId));
        QVERIFY(ended(robot));

        // Disabling the account ends every session, its keys' too.
        Client fourth;
        fourth.login(_framework.routerEndpoint(), QStringLiteral("frank"), QStringLiteral("pw-frank"));
        ApiKeyPtr secondKey = new ApiKey;
        secondKey->userId = id;
        const QString secondText = _admin->users->getApiKey(_admin->users->addApiKey(secondKey))->key;
        Client secondRobot;
        // Logged in before the account is disabled, so that a password session and a key session
        // are both open when that happens.
        QVERIFY(keyLogin(secondRobot, secondText));
        UserPtr account = _admin->users->getUser(id);
        account->isEnabled = false;
        QVERIFY(_admin->users->updateUser(account, QString()));
        QVERIFY(ended(fourth));
        QVERIFY(ended(secondRobot));
        Client refused;
        try {
            refused.login(_framework.routerEndpoint(), QStringLiteral("frank"), QStringLiteral("pw-frank"));
            QFAIL("a disabled account logged in");
        } catch (const Glacier2::PermissionDeniedException& e) {
            // With the right password the reason names the disabled account, unlike the general
            // "Unable to authenticate user" of a wrong one.
            QCOMPARE(QString::fromStdString(e.reason), QStringLiteral("User frank is disabled"));
        }
    }

    // A node daemon registers; killed, its poller removes it. Clients see
    // both through the router.
    void nodeComesAndGoes()
    {
        Recorder* recorder =
            _admin->subscribe(_admin->master, { "nodeAdded(QString)", "nodeRemoved(QString)" });
        // Another two-way call behind the subscriptions, made before the daemon starts, so that
        // its nodeAdded cannot be missed.
        _admin->master->getName();

        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("node.ini"));
        {
            // The block closes the file, and so flushes it, before the daemon is started with it.
            // The key has to be the authorised node1.
            QFile file(config);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[Ice]\nNode.Endpoints=tcp -h 127.0.0.1\nMasterProxy=%1\n"
                                      "[Korrin]\nKey=node1\n")
                           .arg(_framework.masterProxy())
                           .toUtf8());
        }
        QProcess node;
        // Puts both output channels into one, so that the failure message below shows all that the
        // daemon printed.
        node.setProcessChannelMode(QProcess::MergedChannels);
        node.start(QStringLiteral(KORRIN_NODE), { config });
        QVERIFY(node.waitForStarted(10000));
        QVERIFY2(waitFor([&] { return recorder->events().size() >= 1; }, 20000), node.readAll().constData());
        // nodeAdded carries the proxy of the information servant as text: the identity
        // nodeInfo_node1, a space and then the rest.
        QVERIFY(recorder->events().first().startsWith(QLatin1String("nodeAdded nodeInfo_node1 ")));
        const NodeInfoMap nodes = registeredNodes();
        QCOMPARE(int(nodes.size()), 1);
        QCOMPARE(nodes.begin()->second->getName(), QStringLiteral("node1"));

        // A killed daemon cannot unregister itself, so its removal has to come from the master's
        // poller when the pings fail.
        node.kill();
        QVERIFY(node.waitForFinished(10000));
        QVERIFY2(waitFor([&] { return recorder->events().size() >= 2; }, 15000), qPrintable(recorder->events().join(", ")));
        // Unlike nodeAdded, the removal carries the plain node name. The exact index also shows
        // that nothing else was announced in between.
        QCOMPARE(recorder->events().at(1), QStringLiteral("nodeRemoved node1"));
        QVERIFY(registeredNodes().empty());
    }

    // Last: the fixture's router goes, and with it every client session.
    void killedRouterDropsClients()
    {
        QVERIFY(_framework.isRouterRunning());
        _framework.killRouter();
        QVERIFY(!_framework.isRouterRunning());
        // The master has to be alive still: then the failure below comes from the lost router
        // alone, through which the session proxy sends its calls.
        QVERIFY(_framework.isMasterRunning());
        QVERIFY_EXCEPTION_THROWN(_admin->session->getInfo(), Ice::LocalException);
    }
};

QTEST_GUILESS_MAIN(tst_RouterLogin)
#include "tst_routerlogin.moc"
