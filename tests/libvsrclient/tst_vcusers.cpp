// The user manager, the hierarchical set manager and the access control list
// manager end to end against the local platform master, through the router:
// loading, the typed signals that follow what another session changes, the
// requests and their refusals, the access control lists of a seeded catalog
// entry, and the local operations on subjects, rights and lists.
#include "ClientTestSupport.h"
#include "LoggedInClient.h"
#include "MasterControl.h"

#include <LoopbackFramework.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/HSetManager.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/UserManager.h>

#include <QtIce/QIceObjectProxy.h>
#include <common/entitycatalog.h>
#include <common/master.h>
#include <common/topologycatalog.h>
#include <korrin/AccessRightsHelper.h>
#include <korrin/proxies_accessrights.h>
#include <korrin/proxies_hsetmanager.h>
#include <korrin/proxies_sessionManager.h>
#include <korrin/proxies_usermanager.h>

#include <Ice/Ice.h>

#include <QDataStream>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using VsrClient::ACLManager;
using VsrClient::HSetManager;
using VsrClient::UserManager;

namespace
{

// Upper bound in milliseconds for the polling waits. They return as soon as their condition holds,
// so the large value costs time only when a test is about to fail.
const int Wait = 20000;

// Packs an id into the bytes that fireSignal takes as one argument. The template argument is
// spelled out so that the variant holds exactly the Ice::Long named in the fired signatures, such
// as "userChanged(Ice::Long)".
LocalMasterControl::Bytes idArgument(Ice::Long id)
{
    return MasterControl::argument(QVariant::fromValue<Ice::Long>(id));
}

// The first arguments of every emission a spy recorded.
QList<qlonglong> ids(const QSignalSpy& spy)
{
    // Order and repeats are kept, so a caller can count how often an id was announced. Every
    // recorded signal must have at least one argument, because first() on an empty list is
    // invalid.
    QList<qlonglong> result;
    for(const QList<QVariant>& emission : spy)
    {
        result.append(emission.first().toLongLong());
    }
    return result;
}

// Repeats collapse here, so a comparison of sets alone cannot show that something was announced
// twice; where that matters the size of the list is compared as well.
template<class T>
QSet<T> toSet(const QList<T>& list)
{
    return QSet<T>(list.begin(), list.end());
}

// Converts to qlonglong, the element type of ids(), so that the server's id lists and the recorded
// emissions can be compared as sets.
QSet<qlonglong> toIdSet(const Korrin::LongList& list)
{
    QSet<qlonglong> result;
    for(Ice::Long id : list)
    {
        result.insert(id);
    }
    return result;
}

// The three managers of one logged-in client, children of one holder as the
// session's managers are children of the session.
struct Managers
{
    // Needs a client that is already logged in, since the proxies come from its master and its
    // object adapter. With load set to false nothing is requested yet, which lets a test attach
    // its spies before the first signal can arrive.
    explicit Managers(LoggedInClient& client, bool load = true)
    {
        const Korrin::MasterPrx master = client.helper->master();
        const Ice::ObjectAdapterPtr adapter = client.helper->objectAdapter();
        userProxy = qtProxy<Korrin::ProxyUserManager>(master->getUserManager(), adapter);
        sessionProxy = qtProxy<Korrin::ProxySessionManager>(master->getSessionManager(), adapter);
        hSetProxy = qtProxy<Korrin::ProxyHSetManager>(master->getHSetManager(), adapter);
        aclProxy = qtProxy<Korrin::ProxyACLManager>(master->getACLManager(), adapter);
        authManager = master->getAuthManager();
        users = new UserManager(&holder);
        hSets = new HSetManager(&holder);
        acls = new ACLManager(&holder);
        if(load)
        {
            this->load();
        }
    }

    // Starts all three loads and waits for them together. The spies are created before the
    // requests, so no loaded() can be missed. On a timeout the macro returns from this method
    // only, and the caller learns of it from the loaded flag, which then stays false.
    void load()
    {
        QSignalSpy usersLoaded(users, &UserManager::loaded);
        QSignalSpy hSetsLoaded(hSets, &HSetManager::loaded);
        QSignalSpy aclsLoaded(acls, &ACLManager::loaded);
        users->load(userProxy, authManager, sessionProxy);
        hSets->load(hSetProxy);
        acls->load(aclProxy);
        // Each count must be exactly 1. A manager that reported loaded() twice before the others
        // were done would keep the condition false until the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(usersLoaded.size() == 1 && hSetsLoaded.size() == 1 && aclsLoaded.size() == 1, Wait);
        loaded = true;
    }

    // Owns the three managers as their QObject parent, so the raw pointers below are never deleted
    // by hand. Members are destroyed in reverse order, hence this struct gives up its proxy
    // references before the holder deletes the managers.
    QObject holder;
    QSharedPointer<Korrin::ProxyUserManager> userProxy;
    QSharedPointer<Korrin::ProxySessionManager> sessionProxy;
    QSharedPointer<Korrin::ProxyHSetManager> hSetProxy;
    QSharedPointer<Korrin::ProxyACLManager> aclProxy;
    Korrin::AuthManagerPrx authManager;
    UserManager* users = nullptr;
    HSetManager* hSets = nullptr;
    ACLManager* acls = nullptr;
    // Becomes true only after all three managers have reported loaded(). The tests that work on
    // the shared managers check it first, so a failed load shows as one clear failure in each of
    // them and not as odd cache contents.
    bool loaded = false;
};

} // namespace

// Qt Test runs the slots in the order of their declaration, and they share state: initTestCase()
// logs the administrator in, loadsTheUserAdministration() creates _managers, and the later tests
// that use _managers begin by checking it. Changes are made through the plain proxies or fired
// through _control, and are then expected to show up in the caches and signals of _managers.
// Running one of those later tests by itself stops at its first check.
class tst_VcUsers : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _admin;
    // Null until loadsTheUserAdministration() has run, which is why the tests check the pointer
    // before the loaded flag.
    std::unique_ptr<Managers> _managers;
    // The administrator's plain proxies: the other session's changes.
    Korrin::UserManagerPrx _users;
    Korrin::HSetManagerPrx _hSets;
    Korrin::ACLManagerPrx _acls;
    Korrin::UserPtr _adminUser;
    // The set of rank 0, found in initTestCase(). Ranks grow downwards from it, so a smaller
    // number means a higher set.
    Korrin::HierarchicalSet _top;
    // Id of a key made before the managers load. The load test expects it in the cache without a
    // signal, and a later test repeats its push.
    Ice::Long _apiKeyId = 0;
    Vsr::EntityEntryPtr _debianWeb;
    MasterControl _control;
    // Maps a rank to the id of a set with that rank. It stays empty until ensureRankedSets() runs,
    // and that method takes a filled map as the sign that its work is done.
    QHash<int, Ice::Long> _setAtRank;
    QHash<int, Ice::Long> _groupAtRank;

    // Returns the id of the new user; callers treat 0 as failure. The user belongs to the given
    // set and to no group, so anything it may do has to come from elsewhere. For "bob" the
    // password becomes "Secret-bob-42", which password() must reproduce for a later login.
    Ice::Long addUser(const QString& name, Ice::Long hSetId)
    {
        Korrin::UserPtr user = new Korrin::User;
        user->name = name;
        user->isEnabled = true;
        user->hSetId = hSetId;
        return _users->addUser(user, QStringLiteral("Secret-%1-42").arg(name));
    }

    // Has to stay in step with the pattern in addUser(), because tests create a user there and log
    // in with the result of this method.
    QString password(const QString& name) const { return QStringLiteral("Secret-%1-42").arg(name); }

    // Sets at ranks 1 and 2 below the top, and one group in each of the
    // three sets, known to the administrator's managers.
    void ensureRankedSets()
    {
        // The sets and groups are made once and shared by all rows of the two tests that need
        // them. A second pass would add further sets of the same ranks.
        if(!_setAtRank.isEmpty())
        {
            return;
        }
        _setAtRank.insert(0, _top.id);
        _setAtRank.insert(1, _hSets->addHSet(1, QStringLiteral("Rank one"), QString()));
        _setAtRank.insert(2, _hSets->addHSet(2, QStringLiteral("Rank two"), QString()));
        for(int rank : { 0, 1, 2 })
        {
            QVERIFY(_setAtRank.value(rank) > 0);
            // Waits until the administrator's own cache knows the set, since the hierarchy tests
            // are answered from there. An id not yet known yields the rank 4294967295, which
            // equals none of 0, 1 and 2, so the comparison cannot succeed too early.
            QTRY_COMPARE_WITH_TIMEOUT(_managers->hSets->hSet(_setAtRank.value(rank)).rank, Ice::Long(rank), Wait);
            Korrin::GroupPtr group = new Korrin::Group;
            group->name = QStringLiteral("rank %1").arg(rank);
            const Ice::Long id = _users->addGroup(group);
            QVERIFY(id != 0);
            // The group is read back before its set is assigned, so the update sends the record as
            // the server holds it, with hSetId as the one difference.
            group = _users->getGroup(id);
            group->hSetId = _setAtRank.value(rank);
            QVERIFY(_users->updateGroup(group));
            // The group may not have reached the cache yet, in which case getGroup() gives null
            // and 0 is compared instead. The set ids were checked to be above 0, so that
            // substitute can never match.
            QTRY_COMPARE_WITH_TIMEOUT(_managers->users->getGroup(id) ? _managers->users->getGroup(id)->hSetId : 0,
                                      Ice::Long(_setAtRank.value(rank)), Wait);
            // Recorded only after the wait, so a group found in this map is also known to the
            // manager together with its set.
            _groupAtRank.insert(rank, id);
        }
    }

    // Looks the id up by name, so no test has to carry a numeric right id. The administrator's
    // managers must be loaded, because a manager whose load failed has no rights helper.
    Ice::Long rightId(const QString& name) const
    {
        return _managers->acls->accessRightsHelper()->rightId(name);
    }

private slots:
    // Brings up the platform, the administrator's session and the shared fixtures. The control is
    // enabled before the start and opened at the end, once the platform runs. If a check fails
    // here, Qt Test skips the test functions.
    void initTestCase()
    {
        _framework.setControlEnabled(true);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY2(_admin.logIn(_framework), qPrintable(_admin.errorString));
        const Korrin::MasterPrx master = _admin.helper->master();
        _users = master->getUserManager();
        _hSets = master->getHSetManager();
        _acls = master->getACLManager();
        _adminUser = _admin.helper->currentUser();
        QVERIFY(_adminUser);
        for(const Korrin::HierarchicalSet& set : _hSets->getHSets())
        {
            // The loop does not stop at the first match. If no set had rank 0, _top would keep its
            // empty name and the comparison after the loop would fail.
            if(set.rank == 0)
            {
                _top = set;
            }
        }
        QCOMPARE(_top.name, QStringLiteral("Top"));

        // An API key exists before the managers load.
        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->userId = _adminUser->id;
        key->description = QStringLiteral("build robot");
        _apiKeyId = _users->addApiKey(key);
        QVERIFY(_apiKeyId != 0);

        const Vsr::EntityCatalogPrx entities = _admin.platformMaster()->getEntityCatalog();
        // The entry is searched by name, so the tests rely on no particular id in the seeded
        // catalog. A null answer for an id is passed over.
        for(Ice::Long id : entities->getEntries())
        {
            const Vsr::EntityEntryPtr entry = entities->getEntityEntry(id);
            if(entry && entry->name == QLatin1String("debian-web"))
            {
                _debianWeb = entry;
            }
        }
        QVERIFY(_debianWeb);

        QVERIFY(_control.open(_framework));
    }

    // Takes things down in the reverse order of their dependence: the managers hold proxies of the
    // administrator's session, the session needs the platform, and so the platform stops last.
    void cleanupTestCase()
    {
        _managers.reset();
        _admin.logOut();
        _control.close();
        _framework.stop();
    }

    // The whole administration arrives during the load: one userAdded and
    // groupAdded per object, sessions with their users, no apiKeyAdded;
    // loaded() once, after all of it.
    void loadsTheUserAdministration()
    {
        // Created without loading, because the signals under test are emitted during the load
        // itself and the spies have to be in place before it.
        _managers.reset(new Managers(_admin, false));
        UserManager* users = _managers->users;
        QSignalSpy userAdded(users, &UserManager::userAdded);
        QSignalSpy groupAdded(users, &UserManager::groupAdded);
        QSignalSpy apiKeyAdded(users, &UserManager::apiKeyAdded);
        QSignalSpy sessionAdded(users, &UserManager::sessionAdded);
        QSignalSpy userChanged(users, &UserManager::userChanged);
        QSignalSpy loaded(users, &UserManager::loaded);
        _managers->load();
        // A timeout inside load() ends only that method, so the outcome is checked again here
        // before anything is compared.
        QVERIFY(_managers->loaded);
        QCOMPARE(loaded.size(), 1);

        const QSet<qlonglong> serverUsers = toIdSet(_users->getUsers());
        const QSet<qlonglong> serverGroups = toIdSet(_users->getGroups());
        QCOMPARE(toSet(ids(userAdded)), serverUsers);
        // The sets being equal shows that no user is missing or foreign; the equal size shows that
        // none was announced twice. Emissions 1, 2, 2 would give the right set {1, 2} but a size
        // of 3 instead of 2.
        QCOMPARE(userAdded.size(), serverUsers.size());
        QCOMPARE(toSet(ids(groupAdded)), serverGroups);
        QCOMPARE(toSet(users->userNamesById().keys()), serverUsers);
        QCOMPARE(users->userName(_adminUser->id), _adminUser->name);
        QCOMPARE(users->getUser(_adminUser->id)->groups, _adminUser->groups);
        QVERIFY(users->hasGroup(_adminUser->groups.first()));

        QVERIFY(apiKeyAdded.isEmpty());
        QCOMPARE(toSet(users->apiKeyIds()), toIdSet(_users->getApiKeys()));
        QVERIFY(users->hasApiKey(_apiKeyId));
        // The value is compared with the server's, and the next check keeps two empty strings from
        // passing as a match.
        QCOMPARE(users->apiKeyValue(_apiKeyId), _users->getApiKey(_apiKeyId)->key);
        QVERIFY(!users->apiKeyValue(_apiKeyId).isEmpty());

        // The administrator's own session, announced after its user.
        const QString ownSession = QString::fromStdString(_admin.helper->session()->ice_getIdentity().name);
        // Sessions are keyed by the name in the Ice identity of their proxy, which is how the
        // client can recognise its own among them.
        QVERIFY(strings(sessionAdded).contains(ownSession));
        QCOMPARE(users->sessionInfo(ownSession).userId, Ice::Long(_adminUser->id));
        // The arrival of a session counts as a change of its user, since it decides whether the
        // user is connected.
        QVERIFY(ids(userChanged).contains(_adminUser->id));
        QVERIFY(users->isUserConnected(_adminUser->id));
        QVERIFY(users->userSessions(_adminUser->id).contains(ownSession));

        // Queries of what is not there.
        QCOMPARE(users->sessionInfo(QStringLiteral("no-such-session")).userId, Ice::Long(-1));
        // An unknown session gives a filler value with user id -1 and an empty address. Callers
        // have to test the id, as nothing is thrown.
        QVERIFY(users->sessionInfo(QStringLiteral("no-such-session")).clientAddress.isEmpty());
        QVERIFY(!users->isUserConnected(987654));
        QVERIFY(users->userName(987654).isNull());
        QVERIFY(!users->getUser(987654));
        // Unknown ids are left out while order and repeats stay, so three ids give two names here.
        // The result can therefore not be matched to the request by position.
        QCOMPARE(users->userNames({ _adminUser->id, 987654, _adminUser->id }),
                 QStringList({ _adminUser->name, _adminUser->name }));
    }

    // What the administrator's other calls change arrives as the typed
    // signals, and the caches follow.
    void followsUsersGroupsAndApiKeys()
    {
        QVERIFY(_managers && _managers->loaded);
        UserManager* users = _managers->users;
        QSignalSpy userAdded(users, &UserManager::userAdded);
        QSignalSpy userChanged(users, &UserManager::userChanged);
        QSignalSpy userRemoved(users, &UserManager::userRemoved);
        QSignalSpy groupAdded(users, &UserManager::groupAdded);
        QSignalSpy groupChanged(users, &UserManager::groupChanged);
        QSignalSpy groupRemoved(users, &UserManager::groupRemoved);
        QSignalSpy apiKeyAdded(users, &UserManager::apiKeyAdded);
        QSignalSpy apiKeyChanged(users, &UserManager::apiKeyChanged);
        QSignalSpy apiKeyRemoved(users, &UserManager::apiKeyRemoved);

        const Ice::Long bob = addUser(QStringLiteral("bob"), _top.id);
        QVERIFY(bob != 0);
        QTRY_VERIFY_WITH_TIMEOUT(ids(userAdded).contains(bob), Wait);
        QCOMPARE(users->userName(bob), QStringLiteral("bob"));

        // Edits a copy fetched from the server through the plain proxy, not the object in the
        // manager's cache. The new first name can thus reach the cache only by way of the push.
        Korrin::UserPtr changed = _users->getUser(bob);
        changed->firstname = QStringLiteral("Robert");
        // Drops what bob's creation may have caused, so that the wait below looks at later
        // emissions.
        userChanged.clear();
        QVERIFY(_users->updateUser(changed, QString()));
        // A userChanged for bob might still stem from his creation, so the signal alone proves
        // little. The first name in the cache shows that the update itself has been fetched.
        QTRY_VERIFY_WITH_TIMEOUT(ids(userChanged).contains(bob)
                                     && users->getUser(bob)->firstname == QLatin1String("Robert"),
                                 Wait);

        Korrin::GroupPtr group = new Korrin::Group;
        group->name = QStringLiteral("operators");
        const Ice::Long operators = _users->addGroup(group);
        QVERIFY(operators != 0);
        QTRY_VERIFY_WITH_TIMEOUT(ids(groupAdded).contains(operators), Wait);
        QCOMPARE(users->groupName(operators), QStringLiteral("operators"));
        group = _users->getGroup(operators);
        group->name = QStringLiteral("night operators");
        QVERIFY(_users->updateGroup(group));
        QTRY_VERIFY_WITH_TIMEOUT(users->groupName(operators) == QLatin1String("night operators"), Wait);
        // Checked at once, without a further wait: by the time the new name can be read from the
        // cache, groupChanged must have been emitted too.
        QVERIFY(ids(groupChanged).contains(operators));
        // The group never received a member, which matters because the server refuses to delete a
        // group that is not empty.
        QVERIFY(_users->deleteGroup(operators));
        QTRY_VERIFY_WITH_TIMEOUT(ids(groupRemoved).contains(operators), Wait);
        QVERIFY(!users->hasGroup(operators));

        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->userId = bob;
        const Ice::Long keyId = _users->addApiKey(key);
        QVERIFY(keyId != 0);
        QTRY_VERIFY_WITH_TIMEOUT(ids(apiKeyAdded).contains(keyId), Wait);
        // The client sent only the owner's id, so the key's value was made by the server. The
        // manager must hold it by the time it emits apiKeyAdded.
        QCOMPARE(users->apiKeyValue(keyId), _users->getApiKey(keyId)->key);
        key = _users->getApiKey(keyId);
        key->description = QStringLiteral("deploy");
        QVERIFY(_users->updateApiKey(key));
        QTRY_VERIFY_WITH_TIMEOUT(users->getApiKey(keyId)->description == QLatin1String("deploy"), Wait);
        QVERIFY(ids(apiKeyChanged).contains(keyId));

        QVERIFY(_users->deleteApiKey(keyId));
        QTRY_VERIFY_WITH_TIMEOUT(ids(apiKeyRemoved).contains(keyId), Wait);
        QVERIFY(!users->hasApiKey(keyId));

        QVERIFY(_users->deleteUser(bob));
        QTRY_VERIFY_WITH_TIMEOUT(ids(userRemoved).contains(bob), Wait);
        QVERIFY(!users->hasUser(bob));
        // The waits above are satisfied by one emission or several, so the single announcement of
        // the removal is checked separately.
        QCOMPARE(ids(userRemoved).count(bob), 1);
    }

    // Pushes fired by the test control: a second userAdded of a cached user
    // changes nothing, a second apiKeyAdded is announced again, a removal of
    // an unknown id is ignored.
    void repeatedAndUnknownPushes()
    {
        QVERIFY(_managers && _managers->loaded);
        UserManager* users = _managers->users;
        // The test control addresses the object that sends a push by the name in its Ice identity,
        // here the user manager.
        const std::string identity = _users->ice_getIdentity().name;
        QSignalSpy userAdded(users, &UserManager::userAdded);
        QSignalSpy userRemoved(users, &UserManager::userRemoved);
        QSignalSpy apiKeyAdded(users, &UserManager::apiKeyAdded);

        // Qt Test fails the function if this message does not appear, so the line also proves that
        // the repeated userAdded reached the manager and was recognised. The text must match
        // exactly.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QStringLiteral("User with ID %1 already registered.").arg(_adminUser->id)));
        _control->fireSignal(identity, "userAdded(Ice::Long)", { idArgument(_adminUser->id) });
        _control->fireSignal(identity, "userRemoved(Ice::Long)", { idArgument(987654) });
        // Sent last on purpose. The two pushes before it should cause no signal and so offer
        // nothing to wait for; the arrival of this one marks the point at which their absence can
        // be checked.
        _control->fireSignal(identity, "apiKeyAdded(Ice::Long)", { idArgument(_apiKeyId) });
        QTRY_COMPARE_WITH_TIMEOUT(ids(apiKeyAdded), QList<qlonglong>{ _apiKeyId }, Wait);
        QVERIFY(userAdded.isEmpty());
        QVERIFY(userRemoved.isEmpty());
        QVERIFY(users->hasUser(_adminUser->id));

        // The pushes about one id are handled in their order: a removal
        // waits for the fetch of the change before it, whose answer would
        // otherwise bring the user back.
        const Ice::Long gina = addUser(QStringLiteral("gina"), _top.id);
        QVERIFY(gina != 0);
        QTRY_VERIFY_WITH_TIMEOUT(users->hasUser(gina), Wait);
        QSignalSpy userChanged(users, &UserManager::userChanged);
        // Records both signals in one list, because two separate spies could not tell which came
        // first. The lambdas hold a reference to this local while the manager outlives the
        // function, so the connections are cut at the end.
        QList<QString> order;
        connect(users, &UserManager::userChanged, this, [&order, gina](qlonglong id) {
            if(id == gina)
                order << QStringLiteral("changed");
        });
        connect(users, &UserManager::userRemoved, this, [&order, gina](qlonglong id) {
            if(id == gina)
                order << QStringLiteral("removed");
        });
        // The two pushes are fired back to back, so the removal arrives while the fetch started by
        // the change may still be under way.
        _control->fireSignal(identity, "userChanged(Ice::Long)", { idArgument(gina) });
        _control->fireSignal(identity, "userRemoved(Ice::Long)", { idArgument(gina) });
        // Pushes of gina's creation may still arrive first (a late
        // "changed"); what matters is that the removal comes last and stays.
        QTRY_VERIFY_WITH_TIMEOUT(order.contains(QStringLiteral("removed")), Wait);
        // Leaves time for a late answer to the fetch. If it were applied after the removal, it
        // would add another "changed" to the list or bring gina back into the cache.
        QTest::qWait(200);
        // "changed removed" and "changed changed removed" both pass. "removed" alone fails because
        // the change was lost, and "removed changed" fails because the order was broken.
        QVERIFY2(order.size() >= 2 && order.last() == QLatin1String("removed")
                     && order.count(QStringLiteral("removed")) == 1
                     && order.at(order.size() - 2) == QLatin1String("changed"),
                 qPrintable(order.join(QLatin1Char(' '))));
        QVERIFY(!users->hasUser(gina));
        // Ends both recordings before the list they write to goes out of scope.
        disconnect(users, nullptr, this, nullptr);
    }

    // Another client's session arrives with its user and leaves again; a
    // disconnected user's sessions are all dropped.
    void followsSessions()
    {
        QVERIFY(_managers && _managers->loaded);
        UserManager* users = _managers->users;
        const Ice::Long carol = addUser(QStringLiteral("carol"), _top.id);
        QVERIFY(carol != 0);
        // Carol has to be in the cache before anyone logs in as her, so that the signals recorded
        // next belong to her session and not to the creation of her account.
        QTRY_VERIFY_WITH_TIMEOUT(users->hasUser(carol), Wait);

        QSignalSpy sessionAdded(users, &UserManager::sessionAdded);
        QSignalSpy sessionRemoved(users, &UserManager::sessionRemoved);
        QSignalSpy userChanged(users, &UserManager::userChanged);
        LoggedInClient other;
        QVERIFY2(other.logIn(_framework, QStringLiteral("carol"), password(QStringLiteral("carol"))),
                 qPrintable(other.errorString));
        const QString otherSession = QString::fromStdString(other.helper->session()->ice_getIdentity().name);
        QTRY_VERIFY_WITH_TIMEOUT(strings(sessionAdded).contains(otherSession), Wait);
        QCOMPARE(users->sessionInfo(otherSession).userId, Ice::Long(carol));
        QVERIFY(ids(userChanged).contains(carol));
        QVERIFY(users->isUserConnected(carol));

        // Forgets the change caused by the login, so the check after the logout can only be met by
        // a new emission.
        userChanged.clear();
        other.logOut();
        QTRY_VERIFY_WITH_TIMEOUT(strings(sessionRemoved).contains(otherSession), Wait);
        QVERIFY(ids(userChanged).contains(carol));
        QVERIFY(!users->isUserConnected(carol));

        // Two sessions of carol. The push that the user was disconnected
        // drops both, without userChanged; a later sessionDestroyed of one
        // of them is ignored.
        LoggedInClient first;
        LoggedInClient second;
        QVERIFY(first.logIn(_framework, QStringLiteral("carol"), password(QStringLiteral("carol"))));
        QVERIFY(second.logIn(_framework, QStringLiteral("carol"), password(QStringLiteral("carol"))));
        // Both sessions must be cached before the push is fired, otherwise it would find only one
        // to drop and the count of two could not be reached.
        QTRY_COMPARE_WITH_TIMEOUT(users->userSessions(carol).size(), 2, Wait);
        // Taken now because the push empties this list. The ids are needed afterwards to compare
        // the removals and to name a session that is already gone.
        const QStringList carolSessions = users->userSessions(carol).keys();
        sessionRemoved.clear();
        userChanged.clear();
        // Pushes about sessions come from the session manager, so its identity is used here and
        // not that of the user manager.
        const std::string sessionManager = _admin.helper->master()->getSessionManager()->ice_getIdentity().name;
        _control->fireSignal(sessionManager, "userDisconnected(Ice::Long)", { idArgument(carol) });
        QTRY_COMPARE_WITH_TIMEOUT(sessionRemoved.size(), 2, Wait);
        QCOMPARE(toSet(strings(sessionRemoved)), toSet(carolSessions));
        // This differs from the ordinary logout above, which does emit userChanged for the user.
        QVERIFY(userChanged.isEmpty());
        QVERIFY(!users->isUserConnected(carol));
        _control->fireSignal(sessionManager, "sessionDestroyed(QString)",
                             { MasterControl::argument(carolSessions.first()) });

        // The administrator's request closes carol's sessions on the server.
        QSignalSpy firstClosed(first.helper.data(), &Korrin::SessionHelper::disconnected);
        QSignalSpy secondClosed(second.helper.data(), &Korrin::SessionHelper::disconnected);
        // The fired push changed only the view of the listening clients, while both sessions are
        // still open on the server. That is why the request has something to close and both
        // helpers can report disconnected.
        users->disconnectUser(carol);
        QTRY_VERIFY_WITH_TIMEOUT(firstClosed.size() == 1 && secondClosed.size() == 1, Wait);
        // Still the two removals from before. Neither the repeated sessionDestroyed nor the real
        // end of the sessions may announce them a second time.
        QCOMPARE(sessionRemoved.size(), 2);
        QVERIFY(userChanged.isEmpty());
    }

    // A negative answer of the server is reported with its message; what
    // the server accepts is reported by nothing but its pushes.
    void reportsRefusedRequests_data()
    {
        // The rows name a request, the signal expected to report it and the full message. %1 and
        // %2 stand for a name and an id known only at run time, and an empty message means that
        // the request itself must report nothing.
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("groupError");
        QTest::addColumn<QString>("message");

        QTest::newRow("update unknown group") << "updateGroup" << true << "Could not update group ghost (ID:987654)";
        // The two spaces after "group" are intended: the unknown group has an empty name, which
        // leaves the blank before it and the blank after it side by side.
        QTest::newRow("delete unknown group")
            << "deleteUnknownGroup" << true << "Could not delete group  (ID:987654).\nA group needs to be empty to be deleted.";
        // Uses the administrator's first group, which cannot be empty since the administrator
        // belongs to it.
        QTest::newRow("delete group with members")
            << "deleteMainGroup" << true << "Could not delete group %1 (ID:%2).\nA group needs to be empty to be deleted.";
        QTest::newRow("clone without password") << "cloneRefused" << false << "Could not clone user %1 (ID:%2)";
        QTest::newRow("clone") << "clone" << false << QString();
        QTest::newRow("delete unknown user") << "deleteUnknownUser" << false << QString();
    }

    // Sends one request through the manager and compares what the two error signals report. Rows
    // with a message wait for that error; rows without one use a request known to be refused as a
    // marker for the end.
    void reportsRefusedRequests()
    {
        QFETCH(QString, request);
        QFETCH(bool, groupError);
        QFETCH(QString, message);
        QVERIFY(_managers && _managers->loaded);
        UserManager* users = _managers->users;
        QSignalSpy userErrors(users, &UserManager::userErrorOccured);
        QSignalSpy groupErrors(users, &UserManager::groupErrorOccured);
        // Counted before the request, because the clone row measures its success by the growth of
        // the cache.
        const int knownUsers = users->users().size();
        const Ice::Long mainGroup = _adminUser->groups.first();

        if(request == QLatin1String("updateGroup"))
        {
            Korrin::GroupPtr ghost = new Korrin::Group;
            ghost->id = 987654;
            ghost->name = QStringLiteral("ghost");
            users->updateGroup(ghost);
        }
        else if(request == QLatin1String("deleteUnknownGroup"))
        {
            users->deleteGroup(987654);
        }
        else if(request == QLatin1String("deleteMainGroup"))
        {
            users->deleteGroup(mainGroup);
            message = message.arg(users->groupName(mainGroup)).arg(mainGroup);
        }
        else if(request == QLatin1String("cloneRefused") || request == QLatin1String("clone"))
        {
            const Korrin::UserPtr model = users->getUser(_adminUser->id);
            const bool refused = request == QLatin1String("cloneRefused");
            // The last argument asks for two copies. The empty password makes the server refuse,
            // and the row with a password expects the cache to grow by exactly two, for example
            // from 6 users to 8.
            users->cloneUser(model, refused ? QString() : QStringLiteral("Clone-password-42"), 2);
            message = message.arg(model->name).arg(model->id);
            if(!refused)
            {
                // The copies become visible only through the server's pushes, so their number in
                // the cache is what tells that the request succeeded.
                QTRY_COMPARE_WITH_TIMEOUT(users->users().size(), knownUsers + 2, Wait);
            }
        }
        else if(request == QLatin1String("deleteUnknownUser"))
        {
            users->deleteUser(987654);
        }

        QSignalSpy& expected = groupError ? groupErrors : userErrors;
        if(message.isEmpty())
        {
            // A refused request sent after it: its answer comes after the
            // request's own, which reported nothing.
            users->deleteGroup(987654);
            QTRY_COMPARE_WITH_TIMEOUT(groupErrors.size(), 1, Wait);
            // Gives a stray second error time to arrive before the counts are taken as final.
            QTest::qWait(100);
            QVERIFY(userErrors.isEmpty());
            QCOMPARE(groupErrors.size(), 1);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(expected.size(), 1, Wait);
        QCOMPARE(expected.first().first().toString(), message);
        // Sums both spies, so an error sent through the wrong signal, or through both, fails even
        // when the text is right.
        QCOMPARE(userErrors.size() + groupErrors.size(), 1);
    }

    // A user below the top sees only itself, is refused a group, and is told
    // of a user the client did not know through userChanged, not userAdded.
    void restrictedUser()
    {
        // Rank 1 puts the set one step below the top, so a member of it has less reach than the
        // users created elsewhere in the top set.
        const Ice::Long staffSet = _hSets->addHSet(1, QStringLiteral("Staff"), QStringLiteral("below the top"));
        QVERIFY(staffSet > 0);
        const Ice::Long erin = addUser(QStringLiteral("erin"), staffSet);
        QVERIFY(erin != 0);
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework, QStringLiteral("erin"), password(QStringLiteral("erin"))),
                 qPrintable(client.errorString));
        Managers managers(client);
        UserManager* users = managers.users;
        // The managers were loaded inside the constructor. Had that timed out, erin would probably
        // be missing here and the comparison would fail, so the flag is not checked separately.
        QCOMPARE(toSet(users->userNamesById().keys()), QSet<qlonglong>{ erin });

        QSignalSpy groupErrors(users, &UserManager::groupErrorOccured);
        Korrin::GroupPtr group = new Korrin::Group;
        group->name = QStringLiteral("erins friends");
        users->addGroup(group);
        QTRY_COMPARE_WITH_TIMEOUT(groupErrors.size(), 1, Wait);
        QCOMPARE(groupErrors.first().first().toString(),
                 QStringLiteral("Could not add group erins friends. Please contact your administrator."));

        QSignalSpy userAdded(users, &UserManager::userAdded);
        QSignalSpy userChanged(users, &UserManager::userChanged);
        // Erin's client has never heard of the administrator, so the push names an id absent from
        // its cache. The manager fetches the user and stores it, yet still announces it as a
        // change.
        _control->fireSignal(_users->ice_getIdentity().name, "userChanged(Ice::Long)",
                             { idArgument(_adminUser->id) });
        QTRY_VERIFY_WITH_TIMEOUT(ids(userChanged).contains(_adminUser->id), Wait);
        QVERIFY(users->hasUser(_adminUser->id));
        QVERIFY(userAdded.isEmpty());
    }

    // Sets load whole, follow the server's changes, and an unknown id gives
    // the unknown set.
    void hierarchicalSets()
    {
        QVERIFY(_managers && _managers->loaded);
        HSetManager* sets = _managers->hSets;
        const Korrin::HierarchicalSet top = sets->hSet(_top.id);
        QCOMPARE(top.name, QStringLiteral("Top"));
        QCOMPARE(top.rank, Ice::Long(0));

        const Korrin::HierarchicalSet unknown = sets->hSet(987654);
        QCOMPARE(unknown.id, Ice::Long(-1));
        // This is 2^32 - 1. As ranks grow downwards, it places the unknown set below every set
        // with an ordinary rank. The LL suffix is needed because the number does not fit a 32-bit
        // int.
        QCOMPARE(unknown.rank, Ice::Long(4294967295LL));
        QVERIFY(unknown.name.isEmpty() && unknown.description.isEmpty());

        const Ice::Long lab = _hSets->addHSet(1, QStringLiteral("Lab"), QStringLiteral("lab machines"));
        QVERIFY(lab > 0);
        QTRY_COMPARE_WITH_TIMEOUT(sets->hSet(lab).name, QStringLiteral("Lab"), Wait);
        Korrin::HierarchicalSet changed = _hSets->getHSet(lab);
        changed.name = QStringLiteral("Laboratory");
        QVERIFY(_hSets->updateHSet(changed));
        QTRY_COMPARE_WITH_TIMEOUT(sets->hSet(lab).name, QStringLiteral("Laboratory"), Wait);
        QVERIFY(_hSets->removeHSet(lab));
        // The manager has no signal spied on here; the removal shows by the id falling back to -1,
        // the value for an unknown set.
        QTRY_COMPARE_WITH_TIMEOUT(sets->hSet(lab).id, Ice::Long(-1), Wait);
    }

    // A request that fails while loading counts as answered: every manager
    // still reports loaded(), with empty caches and no rights helper; the
    // blocking calls hand the failure to their caller.
    void failedLoadsStillComplete()
    {
        const Korrin::MasterPrx master = _admin.helper->master();
        const Ice::ObjectAdapterPtr adapter = _admin.helper->objectAdapter();
        // An identity under which the server has no object, so each call through it ends in
        // ObjectNotExistException. The proxies are made with uncheckedCast because checkedCast
        // would contact the server and throw before the managers were even involved.
        const Ice::Identity missing = Ice::stringToIdentity("no-such-object");
        // Separate managers under their own holder keep this test from disturbing the shared,
        // loaded ones.
        QObject holder;
        UserManager* users = new UserManager(&holder);
        HSetManager* sets = new HSetManager(&holder);
        ACLManager* acls = new ACLManager(&holder);
        QSignalSpy usersLoaded(users, &UserManager::loaded);
        QSignalSpy setsLoaded(sets, &HSetManager::loaded);
        QSignalSpy aclsLoaded(acls, &ACLManager::loaded);

        users->load(qtProxy<Korrin::ProxyUserManager>(
                        Korrin::UserManagerPrx::uncheckedCast(master->ice_identity(missing)), adapter),
                    master->getAuthManager(),
                    qtProxy<Korrin::ProxySessionManager>(
                        Korrin::SessionManagerPrx::uncheckedCast(master->ice_identity(missing)), adapter));
        sets->load(qtProxy<Korrin::ProxyHSetManager>(Korrin::HSetManagerPrx::uncheckedCast(master->ice_identity(missing)),
                                                     adapter));
        acls->load(qtProxy<Korrin::ProxyACLManager>(Korrin::ACLManagerPrx::uncheckedCast(master->ice_identity(missing)),
                                                    adapter));
        QTRY_VERIFY_WITH_TIMEOUT(usersLoaded.size() == 1 && setsLoaded.size() == 1 && aclsLoaded.size() == 1, Wait);
        QVERIFY(users->users().isEmpty());
        QVERIFY(users->sessions().isEmpty());
        // The top set does exist on the server. Getting the unknown set for its id shows that this
        // manager's cache stayed empty.
        QCOMPARE(sets->hSet(_top.id).id, Ice::Long(-1));
        QVERIFY(!acls->accessRightsHelper());
        QVERIFY_EXCEPTION_THROWN(acls->getACL(QStringLiteral("entityEntry.1"), QStringLiteral("o")),
                                 Ice::ObjectNotExistException);
        // Several requests of one load fail independently. The pause would reveal a loaded() that
        // is emitted once more when a late failure comes in.
        QTest::qWait(100);
        QCOMPARE(usersLoaded.size(), 1);
    }

    // Lists of a seeded catalog entry read, written and tested through the
    // server; what another user may not do is refused.
    void accessControlListsOfACatalogEntry()
    {
        QVERIFY(_managers && _managers->loaded);
        ACLManager* acls = _managers->acls;
        Korrin::AccessRightsHelper* helper = acls->accessRightsHelper();
        QVERIFY(helper);
        QVERIFY(helper->hasRight(QStringLiteral("veslora.entityentry.read")));
        QCOMPARE(acls->rightPrefix(_debianWeb), QStringLiteral("veslora.entityentry"));
        const QString target = helper->targetKeyFromObject(_debianWeb);
        // A target key is the type's name, a dot and the id, so an entry with id 7 gives
        // "entityEntry.7". The lists are stored and read under this key.
        QCOMPARE(target, QStringLiteral("entityEntry.%1").arg(_debianWeb->id));

        const Ice::Long dave = addUser(QStringLiteral("dave"), _top.id);
        QVERIFY(dave != 0);
        const Korrin::UserPtr daveUser = _users->getUser(dave);
        // The subject key of a user is "u." followed by the id, so user 12 becomes "u.12".
        const QString subject = QStringLiteral("u.%1").arg(dave);
        const QString read = QStringLiteral("veslora.entityentry.read");
        const QString use = QStringLiteral("veslora.entityentry.use");

        // Taken before anything is written. Dave has no group and no list yet, so the right he has
        // afterwards must come from the list set below.
        QVERIFY(!acls->testRightForObject(_debianWeb, daveUser, read));
        QVERIFY(acls->getACL(target, subject).rights.isEmpty());
        QVERIFY(acls->setACL(target, subject, { rightId(read) }, _top.id));
        const Korrin::AccessControlList stored = acls->getACL(target, subject);
        QCOMPARE(stored.target, target);
        QCOMPARE(stored.subject, subject);
        QCOMPARE(stored.rights, Korrin::LongList{ rightId(read) });
        QCOMPARE(stored.hSetId, Ice::Long(_top.id));
        QVERIFY(acls->testRightForObject(_debianWeb, daveUser, read));
        // Each right is granted by itself: a list that holds read does not bring use with it.
        QVERIFY(!acls->testRightForObject(_debianWeb, daveUser, use));
        // A named level needs its complete set of rights, so read alone is shown as custom.
        QCOMPARE(acls->accessLevelName(_debianWeb, stored.rights), QStringLiteral("Custom access"));

        // A right the server did not register is refused without asking it
        // (asked, the null user would fail on the server).
        QVERIFY(!acls->testRightForObject(_debianWeb, Korrin::UserPtr(), QStringLiteral("veslora.no.such.right")));

        // Dave may not grant the use right it does not hold.
        {
            // The block ends dave's session before the test goes on. The client is declared first,
            // so the managers that use it are destroyed before it.
            LoggedInClient client;
            QVERIFY(client.logIn(_framework, QStringLiteral("dave"), password(QStringLiteral("dave"))));
            Managers daves(client);
            QVERIFY(!daves.acls->setACL(target, subject, { rightId(read), rightId(use) }, _top.id));
            // The refused list also held read, which dave does have. The stored list is unchanged,
            // so the write was turned down as a whole and not trimmed to the permitted part.
            QCOMPARE(daves.acls->getACL(target, subject).rights, Korrin::LongList{ rightId(read) });
        }

        // An empty list removes the entry.
        QVERIFY(acls->setACL(target, subject, {}, _top.id));
        QVERIFY(acls->getACL(target, subject).rights.isEmpty());
        QVERIFY(!acls->testRightForObject(_debianWeb, daveUser, read));
    }

    // ADMIN, GROUP, TOP and ADMINNAME are placeholders for values known only at run time, which
    // the test puts in. The expected types are 0 for a user, 1 for a group, 2 for a set, 3 for
    // everyone and 4 for a subject that cannot be read.
    void subjectNames_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("everyone") << "o" << "Everyone" << 3;
        QTest::newRow("user") << "u.ADMIN" << "User/ADMINNAME" << 0;
        QTest::newRow("unknown user") << "u.987654" << "ERROR:Invalid" << 0;
        // Expects the administrator's first group to carry the same name as the administrator.
        QTest::newRow("group") << "g.GROUP" << "Group/ADMINNAME" << 1;
        QTest::newRow("unknown group") << "g.987654" << "ERROR:Invalid" << 1;
        QTest::newRow("set") << "h.TOP" << "HSet/Top" << 2;
        QTest::newRow("unknown set") << "h.987654" << "ERROR:Invalid" << 2;
        QTest::newRow("invalid") << "x.1" << "ERROR:Invalid" << 4;
    }

    void subjectNames()
    {
        QFETCH(QString, subject);
        QFETCH(QString, name);
        QFETCH(int, type);
        QVERIFY(_managers && _managers->loaded);
        const Ice::Long group = _adminUser->groups.first();
        // replace() changes the string in place and returns it, so the calls can be chained. With
        // the id 1, "u.ADMIN" becomes "u.1", and subjects without a placeholder stay as they are.
        subject.replace(QLatin1String("ADMIN"), QString::number(_adminUser->id))
            .replace(QLatin1String("GROUP"), QString::number(group))
            .replace(QLatin1String("TOP"), QString::number(_top.id));
        name.replace(QLatin1String("ADMINNAME"), _adminUser->name);
        ACLManager* acls = _managers->acls;
        QCOMPARE(acls->subjectName(subject), name);
        QCOMPARE(acls->subjectType(subject), type);
        // Derived from the expected name, so the rows need no extra column. An unknown user still
        // has type 0, which means that the type alone does not say whether an object exists.
        const bool known = !name.startsWith(QLatin1String("ERROR"));
        QCOMPARE(bool(acls->subjectUser(subject)), known && type == 0);
        QCOMPARE(bool(acls->subjectGroup(subject)), known && type == 1);
        // A set is returned by value and cannot be null, so the id -1 takes the place of the null
        // pointer tested for users and groups. For "o" all three lookups come back without a
        // result.
        QCOMPARE(acls->subjectHSet(subject).id != -1, known && type == 2);
    }

    // The level depends on the type of the item and on the exact set of rights. The bare prefix
    // gives Manager, the complete set for that type gives Shared, and one right more or fewer
    // gives Custom access.
    void accessLevels_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("level");
        QTest::newRow("entry manager") << "entry" << QStringList{ "veslora.entityentry" } << "Manager";
        QTest::newRow("entry shared")
            << "entry" << QStringList{ "veslora.entityentry.use", "veslora.entityentry.read", "veslora.entityentry.updateentry" }
            << "Shared";
        QTest::newRow("entry read only") << "entry" << QStringList{ "veslora.entityentry.read" } << "Custom access";
        QTest::newRow("entry shared and more")
            << "entry"
            << QStringList{ "veslora.entityentry.use", "veslora.entityentry.read", "veslora.entityentry.updateentry",
                            "veslora.entityentry.delete" }
            << "Custom access";
        // The shared set of a folder includes delete, whereas adding delete to the shared set of
        // an entry turns it into custom access.
        QTest::newRow("folder shared")
            << "folder" << QStringList{ "veslora.folder.updatefolder", "veslora.folder.read", "veslora.folder.delete" }
            << "Shared";
        // The same three rights that make an entry Shared mean nothing special on a folder, so the
        // comparison has to use the item's own type.
        QTest::newRow("folder with entry rights")
            << "folder" << QStringList{ "veslora.entityentry.use", "veslora.entityentry.read", "veslora.entityentry.updateentry" }
            << "Custom access";
        QTest::newRow("topology manager") << "topology" << QStringList{ "veslora.topologyentry" } << "Manager";
    }

    void accessLevels()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rights);
        QFETCH(QString, level);
        QVERIFY(_managers && _managers->loaded);
        Vsr::CatalogItemPtr item;
        if(kind == QLatin1String("entry"))
        {
            item = _debianWeb;
        }
        else if(kind == QLatin1String("folder"))
        {
            // An empty object is enough, since only its type decides which set of rights the level
            // is compared with.
            item = new Vsr::Folder;
        }
        else
        {
            item = new Vsr::TopologyEntry;
        }
        const Korrin::LongList ids = _managers->acls->accessRightsHelper()->rightsFromNameList(rights);
        // Confirms that each name produced an id, so a name the server does not know fails here
        // and not as a puzzling wrong level.
        QCOMPARE(ids.size(), rights.size());
        QCOMPARE(_managers->acls->accessLevelName(item, ids), level);
    }

    // A new list names its target by key, takes the prefix of the target's
    // type (or the suffixes as whole names where the type has none) and
    // keeps only registered rights, sorted.
    void makeACL()
    {
        QVERIFY(_managers && _managers->loaded);
        ACLManager* acls = _managers->acls;
        // Each suffix is joined to the prefix of the entry's type: ".use" becomes
        // "veslora.entityentry.use". ".nothing" yields a name that no registered right has and is
        // left out.
        const Korrin::AccessControlList acl =
            acls->makeACL(_debianWeb, QStringLiteral("o"), { QStringLiteral(".use"), QStringLiteral(".read"),
                                                             QStringLiteral(".nothing") });
        QCOMPARE(acl.target, QStringLiteral("entityEntry.%1").arg(_debianWeb->id));
        QCOMPARE(acl.subject, QStringLiteral("o"));
        Korrin::LongList expected{ rightId(QStringLiteral("veslora.entityentry.use")),
                                   rightId(QStringLiteral("veslora.entityentry.read")) };
        // The ids are looked up at run time and their order is not known beforehand, so the
        // expected list is sorted to match the order makeACL() promises.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(acl.rights, expected);
        // Without a session there is no current user to take a set from.
        QCOMPARE(acl.hSetId, Ice::Long(-1));

        // A user account: its type has no prefix of the table.
        const Korrin::AccessControlList userAcl =
            acls->makeACL(_users->getUser(_adminUser->id), QStringLiteral("o"),
                          { QStringLiteral("korrin.usermanager.user.edit"), QStringLiteral(".read") });
        QVERIFY(acls->rightPrefix(_users->getUser(_adminUser->id)).isNull());
        // Without a prefix the strings are taken as they stand. The full name is a registered
        // right and stays, while ".read" by itself names none and is dropped.
        QCOMPARE(userAcl.rights, Korrin::LongList{ rightId(QStringLiteral("korrin.usermanager.user.edit")) });
    }

    // The copied column gives the names in the order of the source rights, because the test
    // compares lists and not sets.
    void duplicateACLs_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QStringList>("dropped");
        // Each right turns into its counterpart at the same position: delete becomes use, read
        // stays read, updatefolder becomes updateentry, and the bare folder prefix becomes the
        // bare entry prefix.
        QTest::newRow("folder to entry")
            << "folder" << "entry"
            << QStringList{ "veslora.folder.delete", "veslora.folder.read", "veslora.folder.updatefolder", "veslora.folder" }
            << QStringList{ "veslora.entityentry.use", "veslora.entityentry.read", "veslora.entityentry.updateentry",
                            "veslora.entityentry" }
            << QStringList();
        // The topology right has no counterpart on a folder, so one right of the two remains and
        // the other is expected in a warning.
        QTest::newRow("entry to folder")
            << "entry" << "folder" << QStringList{ "veslora.entityentry.updateentry", "veslora.topologyentry.read" }
            << QStringList{ "veslora.folder.updatefolder" } << QStringList{ "veslora.topologyentry.read" };
        // Between items of the same kind nothing is translated. The topology right, dropped in the
        // row above, therefore passes through unchanged and without a warning.
        QTest::newRow("folder to folder")
            << "folder" << "folder" << QStringList{ "veslora.folder.delete", "veslora.topologyentry.read" }
            << QStringList{ "veslora.folder.delete", "veslora.topologyentry.read" } << QStringList();
        QTest::newRow("entry to entry")
            << "entry" << "entry" << QStringList{ "veslora.entityentry.delete" }
            << QStringList{ "veslora.entityentry.delete" } << QStringList();
    }

    // Lists copied between a folder and an entry have their rights
    // translated, those without a counterpart dropped with a warning.
    void duplicateACLs()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, rights);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, dropped);
        QVERIFY(_managers && _managers->loaded);
        ACLManager* acls = _managers->acls;
        Korrin::AccessRightsHelper* helper = acls->accessRightsHelper();

        QObject owner;
        // Builds a client-side item around a bare server object. Only the id is filled in, because
        // the target key needs no more than type and id. The items belong to owner and are deleted
        // when the function ends.
        const auto item = [&owner](const QString& kind, Ice::Long id) -> VsrClient::CatalogItem* {
            if(kind == QLatin1String("folder"))
            {
                Vsr::FolderPtr folder = new Vsr::Folder;
                folder->id = id;
                return new VsrClient::FolderEntry(folder, &owner);
            }
            Vsr::EntityEntryPtr entry = new Vsr::EntityEntry;
            entry->id = id;
            return new VsrClient::EntityEntry(entry, &owner);
        };
        // Source and destination have different ids, so a target copied without being rewritten
        // would be noticed: for a folder and an entry, "folder.11" has to become "entityEntry.22".
        VsrClient::CatalogItem* source = item(from, 11);
        VsrClient::CatalogItem* destination = item(to, 22);

        Korrin::AccessControlList acl;
        acl.target = helper->targetKeyFromObject(source->aclTarget());
        acl.subject = QStringLiteral("g.5");
        acl.hSetId = 3;
        for(const QString& name : rights)
        {
            acl.rights.append(helper->rightId(name));
        }
        // A second list that differs only in its subject shows that every list is translated and
        // that each keeps its own subject.
        Korrin::AccessControlList everyone = acl;
        everyone.subject = QStringLiteral("o");

        // The warning is issued once per list and dropped right. With two lists and one dropped
        // right it must be announced to Qt Test twice, or the second one would not be covered.
        for(int i = 0; i < 2; ++i)
        {
            for(const QString& name : dropped)
            {
                QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Right %1 unknown, it will not be copied").arg(name)));
            }
        }
        const Korrin::ACLList copies = acls->duplicateACLs({ acl, everyone }, source, destination);
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies.at(0).subject, QStringLiteral("g.5"));
        QCOMPARE(copies.at(1).subject, QStringLiteral("o"));
        for(const Korrin::AccessControlList& copy : copies)
        {
            QCOMPARE(copy.target, QStringLiteral("%1.22").arg(to == QLatin1String("folder") ? "folder" : "entityEntry"));
            QCOMPARE(copy.hSetId, Ice::Long(3));
            // Translated back into names in order, so a right that moved to another position would
            // fail as well as one that is missing.
            QCOMPARE(helper->nameListFromRights(copy.rights), copied);
        }
    }

    // Whether a target lies within the reach of a user's own set or of one
    // of the user's groups' sets.
    void targetInUserHierarchy_data()
    {
        // In targetRank, -1 stands for a target whose set is unknown; in groupRank it stands for a
        // user without a group.
        QTest::addColumn<int>("targetRank");
        QTest::addColumn<int>("userRank");
        QTest::addColumn<int>("groupRank");
        QTest::addColumn<bool>("inHierarchy");
        // A target is in reach when its rank number is at least that of the user's set or of a
        // group's set. Equal ranks, 2 and 2, are still in reach.
        QTest::newRow("same rank") << 2 << 2 << -1 << true;
        QTest::newRow("target above user") << 1 << 2 << -1 << false;
        // The user's own rank 2 does not reach the target at rank 1, but the group at rank 0 does.
        // One sufficient set is enough.
        QTest::newRow("target above user, group at top") << 1 << 2 << 0 << true;
        QTest::newRow("target above user and group") << 1 << 2 << 2 << false;
        QTest::newRow("target below user") << 2 << 1 << -1 << true;
        // An unknown set has the rank 4294967295, which is not above the user's rank 2, so the
        // target counts as being in reach.
        QTest::newRow("target in no set") << -1 << 2 << -1 << true;
    }

    void targetInUserHierarchy()
    {
        QFETCH(int, targetRank);
        QFETCH(int, userRank);
        QFETCH(int, groupRank);
        QFETCH(bool, inHierarchy);
        QVERIFY(_managers && _managers->loaded);

        ensureRankedSets();

        Vsr::EntityEntryPtr target = new Vsr::EntityEntry;
        // Any id the manager does not know will do here; it leads to the unknown set and not to an
        // error.
        target->hSetId = targetRank < 0 ? 987654 : _setAtRank.value(targetRank);
        // Neither the user nor the target is sent to the server. The answer comes from the sets
        // and groups the managers have cached, which is why ensureRankedSets() waits for them to
        // arrive.
        Korrin::UserPtr user = new Korrin::User;
        user->hSetId = _setAtRank.value(userRank);
        if(groupRank >= 0)
        {
            user->groups.append(_groupAtRank.value(groupRank));
        }
        QCOMPARE(_managers->acls->isTargetInUserHierarchy(target, user), inHierarchy);
    }

    // Within a whole session, a new list takes the set of the current user
    // or of one of the user's groups, whichever ranks highest.
    void newListTakesTheCurrentUsersHighestSet_data()
    {
        // The user's own set has rank 2 in every row, and the listed groups are added to it. The
        // last two rows hold the same groups in opposite order, so taking simply the first or the
        // last group would fail in one of them.
        QTest::addColumn<QList<int>>("groupRanks");
        QTest::addColumn<int>("chosenRank");
        QTest::newRow("own set only") << QList<int>() << 2;
        QTest::newRow("a group above") << QList<int>{ 1 } << 1;
        QTest::newRow("the highest group wins") << QList<int>{ 1, 0 } << 0;
        QTest::newRow("a lower group later changes nothing") << QList<int>{ 0, 1 } << 0;
    }

    void newListTakesTheCurrentUsersHighestSet()
    {
        QFETCH(QList<int>, groupRanks);
        QFETCH(int, chosenRank);
        QVERIFY(_managers && _managers->loaded);
        ensureRankedSets();

        // The users stay on the server between the rows, so each row needs a name of its own:
        // frank1, frank2 and so on.
        static int count = 0;
        const QString name = QStringLiteral("frank%1").arg(++count);
        Korrin::UserPtr user = new Korrin::User;
        user->name = name;
        user->isEnabled = true;
        user->hSetId = _setAtRank.value(2);
        for(int rank : groupRanks)
        {
            user->groups.append(_groupAtRank.value(rank));
        }
        QVERIFY(_users->addUser(user, password(name)) != 0);

        LoggedInClient client;
        QVERIFY2(client.logIn(_framework, name, password(name)), qPrintable(client.errorString));
        QObject wrapper;
        // The guarded pointer turns null when the session object is destroyed, which is how the
        // test later notices that it is gone.
        QPointer<VsrClient::Session> session = VsrClient::Session::create(client.helper, &wrapper);
        QVERIFY(session);
        QVERIFY(session->aclManager());
        QCOMPARE(session->currentUser()->name, name);
        // The groups can only be resolved through the user manager, so without one the expected
        // rank has no basis. The session is still ended properly before the row is skipped.
        if(!session->userManager())
        {
            client.logOut();
            QVERIFY(QTest::qWaitFor([&] { return session.isNull(); }, Wait));
            QSKIP("The session made no user manager: the groups of the current user are unknown");
        }
        const Korrin::AccessControlList acl =
            session->aclManager()->makeACL(_debianWeb, QStringLiteral("o"), { QStringLiteral(".read") });
        // Here the list gets a real set, in contrast to makeACL(), where the manager stands
        // outside a session and the id stays -1.
        QCOMPARE(acl.hSetId, Ice::Long(_setAtRank.value(chosenRank)));
        QCOMPARE(acl.rights, Korrin::LongList{ rightId(QStringLiteral("veslora.entityentry.read")) });

        // The logout makes the session disappear. Waiting for that keeps its teardown from
        // overlapping with the destruction of the client and the wrapper at the end of the
        // function.
        client.logOut();
        QVERIFY(QTest::qWaitFor([&] { return session.isNull(); }, Wait));
    }
};

// Provides main() with an application object, whose event loop the spies and waits depend on. The
// moc output is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_VcUsers)
#include "tst_vcusers.moc"
