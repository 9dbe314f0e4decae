// Memberships edited end to end through the router by a user below the
// administrator's top set, who sees only itself and its own groups: the
// user and group editors send what they show, and the members and groups
// that the editor cannot see stay where they are.
#include "RoutedClient.h"

#include <LoopbackFramework.h>

#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>

#include <QtTest>

class tst_LmGroupMembers : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    QScopedPointer<RoutedClient> _admin;
    QScopedPointer<RoutedClient> _mallory;
    Ice::Long _userSet = 0;
    Ice::Long _malloryId = 0;
    Ice::Long _bobId = 0;

    Korrin::UserManagerPrx adminUsers() const { return _admin->master->getUserManager(); }

    Ice::Long addUser(const QString& name)
    {
        Korrin::UserPtr user = new Korrin::User;
        user->name = name;
        user->isEnabled = true;
        user->hSetId = _userSet;
        return adminUsers()->addUser(user, QStringLiteral("pw-") + name);
    }

    Ice::Long groupNamed(const QString& name) const
    {
        for (Ice::Long id : adminUsers()->getGroups()) {
            if (adminUsers()->getGroup(id)->name == name) {
                return id;
            }
        }
        return 0;
    }

    // Gives mallory one right on a target ("u.%1", "g.%1").
    void grantMallory(const QString& target, const QString& rightName, Ice::Long hSetId)
    {
        Ice::Long right = 0;
        for (const Korrin::AccessRightPtr& registered : _admin->master->getACLManager()->getRegisteredRights()) {
            if (registered->name == rightName) {
                right = registered->id;
            }
        }
        QVERIFY2(right != 0, qPrintable(rightName));
        QVERIFY(_admin->master->getACLManager()->setACL(target, QStringLiteral("u.%1").arg(_malloryId),
                                                         Korrin::LongList{ right }, hSetId));
    }

    // What an editor sends back unchanged: the ids among shown that it can see.
    static Korrin::LongList shown(const Korrin::LongList& ids, const Korrin::LongList& visible)
    {
        Korrin::LongList kept;
        for (Ice::Long id : ids) {
            if (visible.contains(id)) {
                kept.append(id);
            }
        }
        return kept;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        _userSet = _admin->master->getHSetManager()->addHSet(1, QStringLiteral("users"), QString());
        QVERIFY(_userSet > 0);
        _malloryId = addUser(QStringLiteral("mallory"));
        _bobId = addUser(QStringLiteral("bob"));
        QVERIFY(_malloryId > 0 && _bobId > 0);
        _mallory.reset(new RoutedClient);
        _mallory->login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));
        // Below the top set, mallory sees herself and her own groups only.
        QCOMPARE(_mallory->master->getUserManager()->getUsers(), Korrin::LongList{ _malloryId });
    }

    void cleanupTestCase()
    {
        _mallory.reset();
        _admin.reset();
        _framework.stop();
    }

    // Mallory may edit her own group, where the administrator put bob too.
    // Renamed from her editor, which lists her only, the group keeps bob;
    // the member she can see and takes out goes.
    void groupEditKeepsHiddenMembers()
    {
        const Ice::Long groupId = groupNamed(QStringLiteral("mallory"));
        QVERIFY(groupId > 0);
        Korrin::GroupPtr withBob = adminUsers()->getGroup(groupId);
        withBob->members.append(_bobId);
        QVERIFY(adminUsers()->updateGroup(withBob));

        const Korrin::UserManagerPrx users = _mallory->master->getUserManager();
        Korrin::GroupPtr edited = users->getGroup(groupId);
        QCOMPARE(edited->members.size(), 2);
        edited->name = QStringLiteral("mallory-team");
        edited->members = shown(edited->members, users->getUsers());
        QCOMPARE(edited->members, Korrin::LongList{ _malloryId });
        QVERIFY(users->updateGroup(edited));
        Korrin::GroupPtr stored = adminUsers()->getGroup(groupId);
        QCOMPARE(stored->name, QStringLiteral("mallory-team"));
        QVERIFY2(stored->members.contains(_bobId), "a member the editor could not see was removed");
        QVERIFY(stored->members.contains(_malloryId));

        edited->members.clear();
        QVERIFY(users->updateGroup(edited));
        QCOMPARE(adminUsers()->getGroup(groupId)->members, Korrin::LongList{ _bobId });
    }

    // Mallory may edit bob and take members out of "ops", a group she is
    // not in and so cannot see. Saving bob from her editor, which lists
    // none of his groups, leaves his memberships alone; the administrator,
    // who sees every group, still takes him out.
    void userEditKeepsHiddenGroups()
    {
        Korrin::GroupPtr ops = new Korrin::Group;
        ops->name = QStringLiteral("ops");
        ops->members = Korrin::LongList{ _bobId };
        const Ice::Long opsId = adminUsers()->addGroup(ops);
        QVERIFY(opsId > 0);
        const Korrin::GroupPtr storedOps = adminUsers()->getGroup(opsId);
        grantMallory(QStringLiteral("g.%1").arg(opsId), QStringLiteral("korrin.usermanager.group.users.remove"),
                     storedOps->hSetId);
        grantMallory(QStringLiteral("u.%1").arg(_bobId), QStringLiteral("korrin.usermanager.user.edit"), _userSet);

        const Korrin::UserManagerPrx users = _mallory->master->getUserManager();
        QVERIFY(!users->getGroups().contains(opsId));
        Korrin::UserPtr bob = users->getUser(_bobId);
        const Korrin::LongList bobsGroups = bob->groups;
        QVERIFY(bobsGroups.contains(opsId));
        bob->firstname = QStringLiteral("Bob");
        bob->groups = shown(bob->groups, users->getGroups());
        QVERIFY(users->updateUser(bob, QString()));
        const Korrin::UserPtr stored = adminUsers()->getUser(_bobId);
        QCOMPARE(stored->firstname, QStringLiteral("Bob"));
        QCOMPARE(stored->groups, bobsGroups);
        QVERIFY(adminUsers()->getGroup(opsId)->members.contains(_bobId));

        Korrin::UserPtr byAdmin = adminUsers()->getUser(_bobId);
        byAdmin->groups.removeAll(opsId);
        QVERIFY(adminUsers()->updateUser(byAdmin, QString()));
        QVERIFY(!adminUsers()->getGroup(opsId)->members.contains(_bobId));
    }
};

QTEST_GUILESS_MAIN(tst_LmGroupMembers)
#include "tst_lmgroupmembers.moc"
