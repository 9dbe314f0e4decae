// What the user, hierarchical set and access control list managers do with
// the answers and pushes they receive, fed to them directly, without a
// server: storing, replacing and announcing objects, the unknown set, and
// when the access rights helper is built.
#include <libvsrclient/ACLManager.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/HSetManager.h>
#include <libvsrclient/UserManager.h>

#include <korrin/AccessRightsHelper.h>

#include <QSignalSpy>
#include <QtTest>

namespace
{

// The managers with their answer and push slots in reach of the test.
class Users : public VsrClient::UserManager
{
public:
    using UserManager::_getApiKeySlot;
    using UserManager::_getApiKeyUpdateSlot;
    using UserManager::_getGroupUpdateSlot;
    using UserManager::_getUserUpdateSlot;
    using UserManager::_handleGroupPtrSlot;
    using UserManager::_handleUserPtrSlot;
    using UserManager::_loadApiKeySlot;
};

// A using declaration in the public part makes an inherited slot callable from outside the class.
// It works as long as the base lets derived classes reach the slot; made private there, this would
// no longer compile.
class Sets : public VsrClient::HSetManager
{
public:
    using HSetManager::_loadGetHSetsSlot;
};

// These two slots take the two load answers that the access rights helper depends on, so a test
// can choose their order and content.
class Acls : public VsrClient::ACLManager
{
public:
    using ACLManager::_loadGetRegisteredRightsSlot;
    using ACLManager::_loadGetTargetTypesSlot;
};

// Each call makes a new object, so two calls with one id give the distinct copies that the
// duplicate and replacement tests need. Fields other than id and name are left as the constructor
// sets them, and the returned handle keeps the object alive.
Korrin::UserPtr user(Ice::Long id, const QString& name)
{
    Korrin::UserPtr result = new Korrin::User;
    result->id = id;
    result->name = name;
    return result;
}

Korrin::GroupPtr group(Ice::Long id, const QString& name)
{
    Korrin::GroupPtr result = new Korrin::Group;
    result->id = id;
    result->name = name;
    return result;
}

Korrin::ApiKeyPtr apiKey(Ice::Long id, const QString& key)
{
    Korrin::ApiKeyPtr result = new Korrin::ApiKey;
    result->id = id;
    result->key = key;
    return result;
}

// Unlike the builders above, this returns a plain value, not a handle, so there is no null set to
// test.
Korrin::HierarchicalSet set(Ice::Long id, Ice::Long rank, const QString& name)
{
    Korrin::HierarchicalSet result;
    result.id = id;
    result.rank = rank;
    result.name = name;
    return result;
}

// Numbers the rights from 1 in list order, so 0 is never a valid id here: two names get ids 1 and
// 2. The count restarts with each call, so rights from separate calls can share an id.
Korrin::AccessRightList rights(const QStringList& names)
{
    Korrin::AccessRightList result;
    Ice::Long id = 0;
    for(const QString& name : names)
    {
        Korrin::AccessRightPtr right = new Korrin::AccessRight;
        right->id = ++id;
        right->name = name;
        result.append(right);
    }
    return result;
}

} // namespace

// Qt Test runs each private slot as a test, and one with a _data companion once for each row of
// it. The tests build their own manager, so no cache or signal count carries over from one to the
// next.
class tst_VcUsersLogic : public QObject
{
    Q_OBJECT

private slots:
    // A user is announced when first stored; a second copy of it, or no
    // object, changes nothing; a replacement is announced as a change, also
    // for a user that was not stored.
    void usersStoredAndReplaced()
    {
        Users users;
        // The spies must exist before the first slot is called, since they record only what is
        // emitted after they are connected.
        QSignalSpy added(&users, &VsrClient::UserManager::userAdded);
        QSignalSpy changed(&users, &VsrClient::UserManager::userChanged);

        users._handleUserPtrSlot(user(7, QStringLiteral("ada")));
        users._handleUserPtrSlot(user(9, QStringLiteral("bo")));
        // The expected message has to be announced before the call that logs it, and its text must
        // match exactly. If it never comes the test fails, so this also checks that the duplicate
        // was noticed.
        QTest::ignoreMessage(QtDebugMsg, "User with ID 7 already registered.");
        users._handleUserPtrSlot(user(7, QStringLiteral("other")));
        QTest::ignoreMessage(QtDebugMsg, "Could not build user node. User data is null");
        users._handleUserPtrSlot(Korrin::UserPtr());
        // Four calls give two announcements, for 7 and 9. The name still being "ada" below shows
        // that the first copy of user 7 was kept.
        QCOMPARE(added.size(), 2);
        QCOMPARE(users.userName(7), QStringLiteral("ada"));
        // Names come in the order asked for, not by id, and the unknown id 8 is left out without a
        // gap.
        QCOMPARE(users.userNames({ 9, 8, 7 }), QStringList({ QStringLiteral("bo"), QStringLiteral("ada") }));

        users._getUserUpdateSlot(user(7, QStringLiteral("ada lovelace")));
        users._getUserUpdateSlot(user(12, QStringLiteral("cy")));
        // User 12 was new to the manager, yet the update slot reports it as a change, so the count
        // of additions stays at 2.
        QCOMPARE(added.size(), 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).first().toLongLong(), 12);
        QCOMPARE(users.userName(7), QStringLiteral("ada lovelace"));
        QVERIFY(users.hasUser(12));
        // The users are now 7, 9 and 12: replacing 7 added no second record.
        QCOMPARE(users.userNamesById().size(), 3);
        QCOMPARE(users.users().size(), 3);

        // An expected message covers one occurrence, so it is set up again for this second null
        // user.
        QTest::ignoreMessage(QtDebugMsg, "Could not build user node. User data is null");
        users._getUserUpdateSlot(Korrin::UserPtr());
        QCOMPARE(changed.size(), 2);
    }

    void groupsStoredAndReplaced()
    {
        Users users;
        QSignalSpy added(&users, &VsrClient::UserManager::groupAdded);
        QSignalSpy changed(&users, &VsrClient::UserManager::groupChanged);
        users._handleGroupPtrSlot(group(3, QStringLiteral("ops")));
        QTest::ignoreMessage(QtDebugMsg, "Group with ID 3 already registered.");
        users._handleGroupPtrSlot(group(3, QStringLiteral("dev")));
        QTest::ignoreMessage(QtDebugMsg, "Could not build group node. Group data is null");
        users._handleGroupPtrSlot(Korrin::GroupPtr());
        users._getGroupUpdateSlot(group(3, QStringLiteral("night ops")));
        // The duplicate and the null group add nothing to the count, and the update is counted as
        // a change alone.
        QCOMPARE(added.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(users.groupName(3), QStringLiteral("night ops"));
        QCOMPARE(users.groupNames({ 4, 3 }), QStringList{ QStringLiteral("night ops") });
        // Null is stricter than empty: a group that is not known can be told from one whose name
        // is an empty string.
        QVERIFY(users.groupName(4).isNull());
    }

    // API keys loaded are not announced; one added by a push is, even when
    // it was already known; no object announces nothing.
    void apiKeysStoredAndAnnounced()
    {
        Users users;
        QSignalSpy added(&users, &VsrClient::UserManager::apiKeyAdded);
        QSignalSpy changed(&users, &VsrClient::UserManager::apiKeyChanged);
        users._loadApiKeySlot(apiKey(5, QStringLiteral("k-5")));
        QVERIFY(added.isEmpty());
        QCOMPARE(users.apiKeyValue(5), QStringLiteral("k-5"));

        // The push finds key 5 already stored by the load and logs that, but still announces it.
        QTest::ignoreMessage(QtDebugMsg, "API key with ID 5 already registered.");
        users._getApiKeySlot(apiKey(5, QStringLiteral("k-5")));
        users._getApiKeySlot(apiKey(6, QStringLiteral("k-6")));
        QTest::ignoreMessage(QtDebugMsg, "Could not build API key node. API key data is null");
        users._getApiKeySlot(Korrin::ApiKeyPtr());
        // The two announcements are for 5 and 6; the null key adds none.
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.at(0).first().toLongLong(), 5);

        users._getApiKeyUpdateSlot(apiKey(6, QStringLiteral("k-6b")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(users.apiKeyValue(6), QStringLiteral("k-6b"));
        QVERIFY(users.apiKeyValue(7).isNull());
        // The keys are 5 and 6: neither the repeated push nor the update made another entry.
        QCOMPARE(users.apiKeyIds().size(), 2);
    }

    // Without a server the manager answers from its empty caches.
    void unknownSessionsAndUsers()
    {
        Users users;
        // A session that is not cached gives a filled-in placeholder, recognised by user id -1,
        // and not an error or an exception.
        const Korrin::SessionInfo info = users.sessionInfo(QStringLiteral("s-1"));
        QCOMPARE(info.userId, Ice::Long(-1));
        QCOMPARE(info.createdOn, Ice::Long(0));
        QVERIFY(info.clientAddress.isEmpty() && info.serverAddress.isEmpty());
        QVERIFY(!users.isUserConnected(1));
        QVERIFY(users.userSessions(1).isEmpty());
        // Nothing is sent for a user the manager does not know.
        QSignalSpy errors(&users, &VsrClient::UserManager::userErrorOccured);
        users.deleteUser(1);
        QVERIFY(errors.isEmpty());
    }

    // The later of two sets with one id is kept; an id that is not cached
    // gives the unknown set, ranked below every set.
    void hierarchicalSets()
    {
        Sets sets;
        // Both copies of set 2 arrive in one answer with the same rank, so the name alone tells
        // which one was kept.
        sets._loadGetHSetsSlot({ set(1, 0, QStringLiteral("Top")), set(2, 1, QStringLiteral("Old")),
                                 set(2, 1, QStringLiteral("New")) });
        QCOMPARE(sets.hSet(1).name, QStringLiteral("Top"));
        QCOMPARE(sets.hSet(2).name, QStringLiteral("New"));
        const Korrin::HierarchicalSet unknown = sets.hSet(3);
        QCOMPARE(unknown.id, Ice::Long(-1));
        // A larger rank stands lower, so the unknown set takes 4294967295, the largest unsigned
        // 32-bit value. It needs the 64-bit type, as a signed 32-bit one would not hold it.
        QCOMPARE(unknown.rank, Ice::Long(0xFFFFFFFFLL));
        QVERIFY(unknown.name.isEmpty() && unknown.description.isEmpty());
        QVERIFY(sets.hSet(2).rank < unknown.rank);
    }

    // The helper is built by whichever load answer comes second, never from
    // an empty answer, and only once.
    void accessRightsHelperBuiltOnce_data()
    {
        // The values in each row must follow the order and types of these columns, and QFETCH
        // finds them by these names.
        QTest::addColumn<bool>("rightsFirst");
        QTest::addColumn<bool>("emptyRights");
        QTest::addColumn<bool>("emptyTypes");
        QTest::addColumn<bool>("built");
        QTest::newRow("rights first") << true << false << false << true;
        QTest::newRow("types first") << false << false << false << true;
        // In this row and the next the empty answer comes first and a filled one second. A manager
        // that merely counted answers would build the helper here.
        QTest::newRow("no rights") << true << true << false << false;
        QTest::newRow("no types") << false << false << true << false;
    }

    void accessRightsHelperBuiltOnce()
    {
        QFETCH(bool, rightsFirst);
        QFETCH(bool, emptyRights);
        QFETCH(bool, emptyTypes);
        QFETCH(bool, built);
        Acls acls;
        const Korrin::AccessRightList list =
            emptyRights ? Korrin::AccessRightList() : rights({ QStringLiteral("veslora.entityentry"),
                                                               QStringLiteral("veslora.entityentry.read") });
        Korrin::StringStringMap types;
        if(!emptyTypes)
        {
            types.insert(QStringLiteral("::Vsr::EntityEntry"), QStringLiteral("entityEntry"));
        }
        if(rightsFirst)
        {
            acls._loadGetRegisteredRightsSlot(list);
            // One answer is not enough, whichever it is; the same check stands in the other
            // branch.
            QVERIFY(!acls.accessRightsHelper());
            acls._loadGetTargetTypesSlot(types);
        }
        else
        {
            acls._loadGetTargetTypesSlot(types);
            QVERIFY(!acls.accessRightsHelper());
            acls._loadGetRegisteredRightsSlot(list);
        }
        QCOMPARE(acls.accessRightsHelper() != nullptr, built);
        if(!built)
        {
            // Without a helper nothing is named.
            QCOMPARE(acls.subjectName(QStringLiteral("o")), QStringLiteral("ERROR:Invalid"));
            QCOMPARE(acls.subjectType(QStringLiteral("o")), 4);
            QVERIFY(acls.rightPrefix(new Vsr::EntityEntry).isNull());
            // The rest uses the helper, which is null in these rows.
            return;
        }
        Korrin::AccessRightsHelper* helper = acls.accessRightsHelper();
        // The manager is the helper's parent, so Qt deletes the helper with it and the test must
        // not.
        QCOMPARE(helper->parent(), &acls);
        // A later, different list of rights must leave the built helper in place: callers may hold
        // the pointer. The prefix checked below is still found, though this list does not contain
        // it.
        acls._loadGetRegisteredRightsSlot(rights({ QStringLiteral("other") }));
        QCOMPARE(acls.accessRightsHelper(), helper);
        QCOMPARE(acls.rightPrefix(new Vsr::EntityEntry), QStringLiteral("veslora.entityentry"));
        QCOMPARE(acls.subjectName(QStringLiteral("o")), QStringLiteral("Everyone"));
    }

    // A right test that cannot be put to the server refuses the right, with
    // no call (there is no proxy to call: a call would throw), and logs its
    // cause once however often it is asked.
    void untestableRightsAreRefused_data()
    {
        QTest::addColumn<bool>("helper");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("logged");
        // The two rows reach a refusal by different ways: here there is no helper at all, while in
        // the next one the helper exists but does not know the right.
        QTest::newRow("rights not loaded")
            << false << "veslora.entityentry.read"
            << "The access rights are not loaded: right veslora.entityentry.read is refused";
        QTest::newRow("right not registered")
            << true << "isomanager.manageIso"
            << "Right isomanager.manageIso is not registered by the server: it is refused";
    }

    void untestableRightsAreRefused()
    {
        QFETCH(bool, helper);
        QFETCH(QString, right);
        QFETCH(QString, logged);
        Acls acls;
        if(helper)
        {
            acls._loadGetRegisteredRightsSlot(
                rights({ QStringLiteral("veslora.entityentry"), QStringLiteral("veslora.entityentry.read") }));
            acls._loadGetTargetTypesSlot({ { QStringLiteral("::Vsr::EntityEntry"), QStringLiteral("entityEntry") } });
            QVERIFY(acls.accessRightsHelper());
        }
        const Korrin::ACLTargetPtr target = new Vsr::EntityEntry;
        const Korrin::UserPtr someone = user(4, QStringLiteral("dave"));

        QStringList warnings;
        {
            // A message handler is a plain function pointer, so the lambda cannot capture the list
            // and reaches it through a static. The pointer is set in a separate statement because
            // a static's initializer runs only once, while each row has a new list.
            static QStringList* sink = nullptr;
            sink = &warnings;
            // While this handler is in place it receives all messages instead of Qt Test, and
            // drops those that are not warnings. That is why it covers just the two calls.
            const QtMessageHandler previous = qInstallMessageHandler(
                [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                    if(type == QtWarningMsg)
                    {
                        sink->append(text);
                    }
                });
            const bool first = acls.testRightForObject(target, someone, right);
            const bool second = acls.testRightForObject(target, someone, right);
            // The old handler is put back before the checks. A failing QVERIFY returns from the
            // function at once, and would otherwise leave a handler installed that writes to a
            // destroyed list.
            qInstallMessageHandler(previous);
            QVERIFY(!first);
            QVERIFY(!second);
        }
        // Two refused calls, one warning: this also fails if the text differs or any other warning
        // was logged.
        QCOMPARE(warnings, QStringList{ logged });

        QList<QPair<bool, bool>> answers;
        QObject context;
        acls.testRightForObject(target, someone, right, &context,
                                [&answers](bool answered, bool granted) { answers.append({ answered, granted }); });
        // The callback must not run inside the call itself, even when the refusal is known at
        // once. It comes later through the event loop, which QTRY_COMPARE keeps running while it
        // waits.
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers.size(), 1);
        // The refusal counts as an answer: answered is true and granted is false, so a caller does
        // not take it for a failed request.
        QCOMPARE(answers.first(), qMakePair(true, false));
    }

    // A right with no counterpart registered on the other side of a copy
    // between an entry and a folder is dropped, never copied as id 0.
    void duplicatedListsHoldNoUnregisteredRight()
    {
        Acls acls;
        // The folder side has the read right but no plain "veslora.folder", so one of the two
        // rights copied below has a counterpart and the other has none.
        acls._loadGetRegisteredRightsSlot(rights({ QStringLiteral("veslora.entityentry"),
                                                   QStringLiteral("veslora.entityentry.read"),
                                                   QStringLiteral("veslora.folder.read") }));
        acls._loadGetTargetTypesSlot({ { QStringLiteral("::Vsr::EntityEntry"), QStringLiteral("entityEntry") },
                                       { QStringLiteral("::Vsr::Folder"), QStringLiteral("folder") } });
        Korrin::AccessRightsHelper* helper = acls.accessRightsHelper();
        QVERIFY(helper);

        Vsr::EntityEntryPtr entryData = new Vsr::EntityEntry;
        entryData->id = 11;
        Vsr::FolderPtr folderData = new Vsr::Folder;
        folderData->id = 22;
        // The ids 11 and 22 in the wrapped data are what the target strings "entityEntry.11" and
        // "folder.22" below are matched to.
        const VsrClient::EntityEntry source(entryData, nullptr);
        const VsrClient::FolderEntry destination(folderData, nullptr);

        Korrin::AccessControlList acl;
        acl.target = QStringLiteral("entityEntry.11");
        acl.subject = QStringLiteral("o");
        // Ids are looked up by name, so the test does not depend on how the rights were numbered.
        acl.rights = { helper->rightId(QStringLiteral("veslora.entityentry")),
                       helper->rightId(QStringLiteral("veslora.entityentry.read")) };
        // The copy swaps the entry prefix for the folder one: "veslora.entityentry.read" becomes
        // "veslora.folder.read", which is registered, and "veslora.entityentry" becomes
        // "veslora.folder", which is not and gives this warning.
        QTest::ignoreMessage(QtWarningMsg, "Right veslora.folder unknown, it will not be copied");
        const Korrin::ACLList copies = acls.duplicateACLs({ acl }, &source, &destination);
        // Losing one right does not drop the list: it is still copied, with its target changed to
        // the folder and the one remaining right.
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().target, QStringLiteral("folder.22"));
        QCOMPARE(copies.first().rights, Korrin::LongList{ helper->rightId(QStringLiteral("veslora.folder.read")) });
    }
};

// The moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code compiled in the same unit.
QTEST_MAIN(tst_VcUsersLogic)
#include "tst_vcuserslogic.moc"
