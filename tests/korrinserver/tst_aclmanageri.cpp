// The access-control manager inside the daemon: right tests over users,
// groups, hierarchical sets and everybody under the rank rules, the rules
// for setting lists, and sets that do not exist.
#include "schemafixture.h"

#include <korrin/server/ACLManagerI.h>
#include <korrin/server/Constants.h>
#include <korrin/server/HSetManagerI.h>
#include <korrin/server/SqlACLStorage.h>
#include <korrin/server/SqlDatabase.h>
#include <korrin/server/SqlHSetStorage.h>
#include <korrin/server/SqlUserStorage.h>
#include <korrin/server/UserManagerI.h>

#include <korrin/AccessRightsHelper.h>

#include <Ice/Ice.h>

#include <QLoggingCategory>
#include <QtTest>

using namespace Korrin;

// Qt Test runs init() and cleanup() around each test function and each data row, so lists granted
// in one case do not reach the next. Lists pair a target with a subject: "u.", "g." and "h." with
// an id name a user, a group or a set, "o" stands for everybody and "*" matches anything.
class tst_ACLManagerI : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> _dir;
    Ice::CommunicatorPtr _ic;
    SqlDatabase* _db = nullptr;
    SqlHSetStorage* _setStorage = nullptr;
    SqlACLStorage* _aclStorage = nullptr;
    HSetManagerI* _sets = nullptr;
    UserManagerI* _users = nullptr;
    ACLManagerI* _acls = nullptr;
    // Set id by rank: the schema's top set is 1 (rank 0); ranks 1 to 3 follow.
    QHash<int, Ice::Long> _setIds;

    Ice::Long right(const char* name) { return _acls->accessRightsHelper()->rightId(QString::fromLatin1(name)); }

    // Builds the user in memory and writes no row for it. A rank outside 0 to 3, such as the -1
    // used below, falls back to set id 99, which no row in hsets has.
    UserPtr user(Ice::Long id, int rank, const LongList& groups = LongList())
    {
        UserPtr u = new User;
        u->id = id;
        u->name = QStringLiteral("user%1").arg(id);
        u->hSetId = _setIds.value(rank, 99);
        u->groups = groups;
        return u;
    }

    // Places a list with a null user as the setter, since at the start of a test nobody holds a
    // right to hand on. The rank must be 0 to 3. A failing QVERIFY leaves this helper only: the
    // failure is recorded, but the calling test goes on.
    void grant(const QString& target, const QString& subject, const char* rightName, int rank)
    {
        QVERIFY(_acls->setACL(target, subject, { right(rightName) }, _setIds.value(rank), UserPtr()));
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("korrin.*=false")); }

    void init()
    {
        _dir.reset(new QTemporaryDir);
        const QString path = SchemaFixture::createDatabase(*_dir);
        // Raw SQL adds the sets and the group before the managers open the file. Group 7 goes into
        // set 3, which has rank 2; a smaller rank stands higher.
        SchemaFixture::exec(path, { QStringLiteral("INSERT INTO hsets (id, rank, name) VALUES (2, 1, 'one'), (3, 2, 'two'), "
                                                   "(4, 3, 'three')"),
                                    QStringLiteral("INSERT INTO groups (id, name, hsetid) VALUES (7, 'seven', 3)") });
        _setIds = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } };
        _ic = Ice::initialize();
        // An adapter without a name needs no endpoint configuration, and it is never activated:
        // the tests call the managers directly.
        const Ice::ObjectAdapterPtr adapter = _ic->createObjectAdapter("");
        _db = new SqlDatabase(path);
        _users = new UserManagerI(SqlUserStorage::create(_db), adapter);
        _setStorage = new SqlHSetStorage(_db);
        _sets = new HSetManagerI(_setStorage, adapter);
        _aclStorage = new SqlACLStorage(_db);
        _acls = new ACLManagerI(_aclStorage, _sets, _users, adapter);
        // Ties the Slice type ids to target types, so that a User object with id 20 can be matched
        // with lists on "u.20".
        _acls->registerACLTargetType(QString::fromStdString(User::ice_staticId()), AclTypeUser);
        _acls->registerACLTargetType(QString::fromStdString(Group::ice_staticId()), AclTypeGroup);
        for (const QString& name : { RightUserAdd, RightUserEdit, RightUserSession, RightUserPassword }) {
            _acls->registerAccessRight(name);
        }
        _acls->initStorage();
    }

    void cleanup()
    {
        // Tears down against the order of construction: the communicator first, then the ACL
        // manager before the set and user managers it was given, the storages after the managers,
        // and the database they share last.
        _ic->destroy();
        delete _acls;
        delete _sets;
        delete _users;
        delete _aclStorage;
        delete _setStorage;
        delete _db;
    }

    void testRightForObject_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("granted");
        QTest::addColumn<int>("aclRank");
        QTest::addColumn<int>("userRank");
        QTest::addColumn<int>("objectRank");
        QTest::addColumn<QString>("tested");
        QTest::addColumn<bool>("expected");
        // The user is u.10, the object u.20; set 2 has rank 1.
        QTest::newRow("ancestor on every user") << "u.*" << "u.10" << "korrin.usermanager" << 1 << 1 << 1
                                                << "korrin.usermanager.user.edit" << true;
        // The list's set has rank 1 and the object rank 2, so the list stands above the object and
        // counts.
        QTest::newRow("list above the object") << "u.*" << "u.10" << "korrin.usermanager" << 1 << 1 << 2
                                               << "korrin.usermanager.user.edit" << true;
        // Only the list's rank differs from the row before: 3 is below the object's 2, so the same
        // grant no longer counts.
        QTest::newRow("list below the object") << "u.*" << "u.10" << "korrin.usermanager" << 3 << 1 << 2
                                               << "korrin.usermanager.user.edit" << false;
        QTest::newRow("root for everybody") << "*" << "o" << "*" << 0 << 3 << 3 << "korrin.user.password" << true;
        // The list reaches the user through his set, h.2. That set has rank 1, above the object's
        // rank 2.
        QTest::newRow("own set above the object") << "u.20" << "h.2" << "korrin.user" << 1 << 1 << 2
                                                  << "korrin.user.session" << true;
        // The list itself still has rank 1, but the user's set h.3 has rank 2, the same as the
        // object. A right held through one's own set needs an object strictly below that set.
        QTest::newRow("own set level with the object") << "u.20" << "h.3" << "korrin.user" << 1 << 2 << 2
                                                       << "korrin.user.session" << false;
        // Both rights lie under "korrin.user", yet holding one does not give the other. The ranks
        // are all 0, so they cannot be the cause of the refusal.
        QTest::newRow("sibling right") << "u.20" << "u.10" << "korrin.user.session" << 0 << 0 << 0
                                       << "korrin.user.password" << false;
        // The list matches through group 7, which the test function gives to the user in each row;
        // the user's own set has rank 3, level with the object.
        QTest::newRow("group membership") << "u.20" << "g.7" << "korrin.user" << 0 << 3 << 3
                                          << "korrin.user.password" << true;
    }

    void testRightForObject()
    {
        QFETCH(QString, target);
        QFETCH(QString, subject);
        QFETCH(QString, granted);
        QFETCH(int, aclRank);
        QFETCH(int, userRank);
        QFETCH(int, objectRank);
        QFETCH(QString, tested);
        QFETCH(bool, expected);
        // A right that is not registered is never held, so the name tested by the first rows is
        // registered before the lists are looked at.
        _acls->registerAccessRight(QStringLiteral("korrin.usermanager.user.edit"));
        grant(target, subject, granted.toLatin1().constData(), aclRank);
        const UserPtr object = user(20, objectRank);
        QCOMPARE(_acls->testRightForObject(object, user(10, userRank, { 7 }), tested), expected);
    }

    void testRightCountsEveryRankButNoSet()
    {
        // testRight() has no object to compare ranks with, so even a list in the lowest set, rank
        // 3, counts.
        grant(UserManagerTarget, QStringLiteral("u.10"), "korrin.usermanager.user.add", 3);
        // User 11 below is in set 1 and matches h.1, but a list held through a set is not counted
        // by testRight().
        grant(QStringLiteral("usermanager"), QStringLiteral("h.1"), "korrin.user", 0);
        QVERIFY(_acls->testRight(UserManagerTarget, user(10, 0), RightUserAdd));
        QVERIFY(!_acls->testRight(UserManagerTarget, user(11, 0), RightUser));
        // Names and ids that are not registered are never held.
        grant(QStringLiteral("*"), QStringLiteral("o"), "*", 0);
        QVERIFY(!_acls->testRight(UserManagerTarget, user(11, 0), QStringLiteral("korrin.nothing")));
        QVERIFY(!_acls->testRight(UserManagerTarget, user(11, 0), Ice::Long(0), Ice::emptyCurrent));
    }

    void unknownSetsNeverCountAsTop()
    {
        // Own set unknown, group 7 in the set of rank 2: the group's set.
        QCOMPARE(_acls->_getUserTopHSetId(user(10, -1, { 7 })), _setIds.value(2));
        // With no group to fall back on the answer is -1, not the id of some existing set.
        QCOMPARE(_acls->_getUserTopHSetId(user(10, -1)), Ice::Long(-1));
        // A user without a set holds nothing, not even what everybody holds.
        grant(QStringLiteral("*"), QStringLiteral("o"), "*", 0);
        QVERIFY(!_acls->testRightForObject(user(20, 3), user(10, -1), RightUser));
        // And sets no list.
        QVERIFY(!_acls->setACL(QStringLiteral("u.20"), QStringLiteral("u.10"), { right("korrin.user") }, -1, user(10, -1)));
    }

    void settingLists()
    {
        const QString target = QStringLiteral("u.20");
        // Nothing to remove.
        QVERIFY(!_acls->setACL(target, QStringLiteral("u.11"), {}, -1, UserPtr()));
        // A user of rank 2 holding every right.
        grant(QStringLiteral("*"), QStringLiteral("u.12"), "*", 2);
        const UserPtr twelve = user(12, 2);
        // Set 2 has rank 1, above the setter's own rank 2, so he may not place the list there
        // although he holds the rights.
        QVERIFY(!_acls->setACL(target, QStringLiteral("u.11"), { right("korrin.user") }, _setIds.value(1), twelve));
        QVERIFY(_acls->setACL(target, QStringLiteral("u.11"), { right("korrin.user") }, -1, twelve));
        // With -1 as the set, the list was filed under the setter's own set.
        QCOMPARE(_acls->getACL(target, QStringLiteral("u.11"), Ice::emptyCurrent).hSetId, twelve->hSetId);
        // Rights the setter does not hold are not handed on.
        const UserPtr thirteen = user(13, 2);
        grant(target, QStringLiteral("u.13"), "korrin.user.session", 2);
        QVERIFY(!_acls->setACL(target, QStringLiteral("u.14"), { right("korrin.user") }, -1, thirteen));
        // The same setter may pass on the one right he holds; the refusal above came from asking
        // for its parent, which covers more.
        QVERIFY(_acls->setACL(target, QStringLiteral("u.14"), { right("korrin.user.session") }, -1, thirteen));
        // A user below the top does not change his own list; at the top he does.
        QVERIFY(!_acls->setACL(QStringLiteral("*"), QStringLiteral("u.12"), { right("korrin.user") }, -1, twelve));
        grant(QStringLiteral("*"), QStringLiteral("u.15"), "*", 0);
        QVERIFY(_acls->setACL(QStringLiteral("*"), QStringLiteral("u.15"), { right("korrin.user") }, -1, user(15, 0)));
        // An empty list removes.
        QVERIFY(_acls->setACL(target, QStringLiteral("u.11"), {}, -1, UserPtr()));
        // A list that does not exist comes back as an object with an empty target, not as an
        // error.
        QVERIFY(!_acls->getACL(target, QStringLiteral("u.11"), Ice::emptyCurrent).target.size());
    }
};

// The guiless main starts a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_ACLManagerI)
#include "tst_aclmanageri.moc"
