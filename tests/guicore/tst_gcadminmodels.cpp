// The administration's shared table models end to end: a GUI session logged
// in to the local platform master as its administrator; the users, groups
// and API keys models over the session's user manager show the seeded
// accounts and follow users, groups and keys that another client of the
// same administrator adds, changes and removes; the users' state filter;
// clearing and binding again, and the API keys model following the main
// window's logins and logouts.
#include "AdminTestSupport.h"

#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>

#include <AdminModelText.h>
#include <ApiKeysModel.h>
#include <CapronaSession.h>
#include <GroupsModel.h>
#include <UsersFilterProxyModel.h>
#include <UsersModel.h>

#include <libvsrclient/UserManager.h>

#include <korrin/master.h>
#include <korrin/usermanager.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace
{

// Milliseconds allowed for a change made through the proxy to travel back from the platform into
// the models.
const int Wait = 20000;

} // namespace

// Checks the users, groups and API keys models against a running local platform. A test changes
// accounts through _users, the plain proxy that plays another client, while the models read
// _manager, the GUI session's cache, which the platform updates a little later; hence the polling
// QTRY checks after most changes. One login serves all tests, from initTestCase() to
// cleanupTestCase(), so each test removes the accounts and keys it adds and counts rows relative
// to what it found at its start.
class tst_GcAdminModels : public QObject
{
    Q_OBJECT

    AdminSession _admin;
    // Shortcuts to the fields of _admin, filled by initTestCase() once the session has started and
    // not usable before.
    VsrClient::UserManager* _manager = nullptr;
    Korrin::UserManagerPrx _users;
    qlonglong _adminId = 0;

    // Adds an enabled user in the administrator's own hSetId and returns the new id, which callers
    // check to be above 0. The password varies with the length of the name: "mel" gets
    // "Secret-3-42". The models need not know the user yet when this returns, so callers wait for
    // it.
    Ice::Long addUser(const QString& name, const QString& first, const QString& last)
    {
        Korrin::UserPtr user = new Korrin::User;
        user->name = name;
        user->firstname = first;
        user->lastname = last;
        user->isEnabled = true;
        user->hSetId = _admin.client.helper->currentUser()->hSetId;
        return _users->addUser(user, QStringLiteral("Secret-%1-42").arg(name.size()));
    }

private slots:
    void initTestCase()
    {
        // start() returns the reason for a failure as text, so it can be printed. If this check
        // fails, QtTest runs none of the test functions.
        const QString failure = _admin.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        _manager = _admin.manager;
        _users = _admin.users;
        _adminId = _admin.adminId;
    }

    void cleanupTestCase()
    {
        // A session that does not end within the time stop() allows fails the run, even when every
        // test has passed.
        QVERIFY(_admin.stop());
    }

    // The seeded accounts: one row per cached user, the administrator online
    // with its session in the tool tip; titles and row ids.
    void seededRows()
    {
        Cpn::UsersModel users;
        // A users model is empty until it is given a manager.
        QCOMPARE(users.rowCount(), 0);
        users.setUserManager(_manager);
        QCOMPARE(users.rowCount(), _manager->users().size());
        QCOMPARE(users.columnCount(), 9);
        // The table is flat: a cell used as parent has neither rows nor columns, so views find no
        // children under it.
        QCOMPARE(users.columnCount(users.index(0, 0)), 0);
        QCOMPARE(users.rowCount(users.index(0, 0)), 0);

        const int admin = rowOf(users, 1, _admin.framework.adminName());
        // rowOf() gives -1 for a missing name, so the row is checked before it is used as an
        // index.
        QVERIFY(admin >= 0);
        QCOMPARE(users.userId(admin), _adminId);
        QCOMPARE(users.index(admin, 0).data().toLongLong(), _adminId);
        QCOMPARE(users.index(admin, 3).data(Qt::UserRole + 1).toLongLong(), _adminId);
        QCOMPARE(users.index(admin, 7).data().toString(), QStringLiteral("-"));
        QCOMPARE(users.index(admin, 8).data().toString(), QStringLiteral("Online"));
        QVERIFY(users.index(admin, 0).data(Qt::UserRole + 2).toBool());
        // UserRole + 3 tells whether the user is online: true here, and false for the user in
        // usersFollowThePlatform() who never logs in.
        QVERIFY(users.index(admin, 0).data(Qt::UserRole + 3).toBool());
        // 129 is Qt::AlignLeft (1) combined with Qt::AlignVCenter (128).
        QCOMPARE(users.index(admin, 5).data(Qt::TextAlignmentRole).toInt(), 129);
        QVERIFY(!users.index(admin, 5).data(Qt::DecorationRole).isValid());

        const QString tip = users.index(admin, 2).data(Qt::ToolTipRole).toString();
        // The tool tip describes the whole row, so columns 2 and 6 give the same text.
        QCOMPARE(tip, users.index(admin, 6).data(Qt::ToolTipRole).toString());
        QVERIFY2(tip.startsWith(QStringLiteral("<b>Login:&nbsp;</b><i>%1</i>").arg(_admin.framework.adminName())),
                 qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("<br/>Enabled:&nbsp;Yes<br/>Current&nbsp;session(s):<br/>"
                                             "Connected&nbsp;from&nbsp;")),
                 qPrintable(tip));
        // The keys of this map are the session ids, and the tip shows each listed session with its
        // id in brackets. The first one is enough to prove the link.
        const QStringList sessionIds = _manager->userSessions(_adminId).keys();
        QVERIFY(!sessionIds.isEmpty());
        QVERIFY2(tip.contains(QStringLiteral("&nbsp;(%1)").arg(sessionIds.first())), qPrintable(tip));

        // Below the first row, just past the last and well past it: each must give -1 instead of
        // reading outside the list.
        for (int row : { -1, users.rowCount(), users.rowCount() + 3 }) {
            QCOMPARE(users.userId(row), qlonglong(-1));
        }
        QCOMPARE(users.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
        QCOMPARE(users.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Groups"));
        QCOMPARE(users.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Login status"));
        // Row headers count from 1, so section 2 reads 3.
        QCOMPARE(users.headerData(2, Qt::Vertical).toInt(), 3);

        Cpn::GroupsModel groups;
        groups.setUserManager(_manager);
        QCOMPARE(groups.rowCount(), _manager->groups().size());
        QCOMPARE(groups.columnCount(), 4);
        QCOMPARE(columnTexts(groups, 0, Qt::DisplayRole).size(), groups.rowCount());
        QCOMPARE((QStringList{ groups.headerData(0, Qt::Horizontal).toString(),
                               groups.headerData(3, Qt::Horizontal).toString() }),
                 (QStringList{ "Name", "Users" }));
        // Section 4 is the first one past the four columns. The next check shows that a valid
        // section has no tool tip either.
        QVERIFY(!groups.headerData(4, Qt::Horizontal).isValid());
        QVERIFY(!groups.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QCOMPARE(groups.groupId(-1), qlonglong(-1));
        QCOMPARE(groups.groupId(groups.rowCount()), qlonglong(-1));

        // Seeded keys, if any, in ascending id order.
        Cpn::ApiKeysModel keys;
        QList<qlonglong> expected = _manager->apiKeyIds();
        // apiKeyIds() is not taken to be sorted, so the expected ids are put in order before
        // comparing.
        std::sort(expected.begin(), expected.end());
        QList<qlonglong> shown;
        for (int row = 0; row < keys.rowCount(); ++row) {
            shown.append(keys.index(row, 2).data(Qt::UserRole).toLongLong());
        }
        QCOMPARE(shown, expected);
        QCOMPARE(keys.columnCount(), 3);
        QCOMPARE(keys.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Key"));
        QCOMPARE(keys.headerData(1, Qt::Vertical).toInt(), 2);
    }

    // A user added, changed and removed by another client: its row, texts
    // and escaped tool tip, the row-wide change, and the state filter.
    void usersFollowThePlatform()
    {
        Cpn::UsersModel users;
        users.setUserManager(_manager);
        // Also the index of the row to come, as new users are appended: with three rows before,
        // the new one is row 3.
        const int before = users.rowCount();
        QSignalSpy inserted(&users, &QAbstractItemModel::rowsInserted);

        // The name holds <, >, & and a double quote, so the tool tip below is right only if each
        // of them is escaped.
        const QString name = QStringLiteral("o<b>&\"x");
        const Ice::Long id = addUser(name, QString(), QStringLiteral("Doe"));
        QVERIFY(id > 0);
        QTRY_COMPARE_WITH_TIMEOUT(users.rowCount(), before + 1, Wait);
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are parent, first and last, so position 1 is the first new
        // row.
        QCOMPARE(inserted.first().at(1).toInt(), before);
        QCOMPARE(users.userId(before), qlonglong(id));
        QCOMPARE(users.index(before, 1).data().toString(), name);
        QCOMPARE(users.index(before, 3).data().toString(), QStringLiteral("Doe"));
        // Every user has a main group of its own name.
        QCOMPARE(users.index(before, 6).data().toString(), name);
        QCOMPARE(users.index(before, 8).data().toString(), QStringLiteral("-"));
        QVERIFY(!users.index(before, 0).data(Qt::UserRole + 3).toBool());
        QVERIFY(!users.index(before, 4).data().toString().isEmpty());
        // An empty first name leaves "Doe" without a leading blank, and a user with no session
        // gets no part about sessions.
        QCOMPARE(users.index(before, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>Login:&nbsp;</b><i>o&lt;b&gt;&amp;&quot;x</i><br/><b>Name:&nbsp;</b><i>Doe</i>"
                                "<br/>Enabled:&nbsp;Yes"));

        // A group that holds the user shows in its Groups cell.
        Korrin::GroupPtr group = new Korrin::Group;
        group->name = QStringLiteral("night shift");
        group->hSetId = _admin.client.helper->currentUser()->hSetId;
        const Ice::Long groupId = _users->addGroup(group);
        QVERIFY(groupId > 0);
        // The group is fetched again so that the update starts from the stored record and not from
        // the local draft.
        group = _users->getGroup(groupId);
        group->members.append(id);
        QVERIFY(_users->updateGroup(group));
        QTRY_VERIFY_WITH_TIMEOUT(users.index(before, 6).data().toString().contains(QStringLiteral("night shift")), 5000);
        // The cell must list the user's groups in the manager's order, joined by a comma and a
        // blank.
        QCOMPARE(users.index(before, 6).data().toString(),
                 _manager->groupNames(_manager->getUser(id)->groups).join(", "));

        // A change: every column of that row, no roles listed.
        QSignalSpy changed(&users, &QAbstractItemModel::dataChanged);
        Korrin::UserPtr user = _users->getUser(id);
        user->firstname = QStringLiteral("Jane");
        user->isEnabled = false;
        QVERIFY(_users->updateUser(user, QString()));
        QTRY_COMPARE_WITH_TIMEOUT(users.index(before, 7).data().toString(), QStringLiteral("Disabled"), Wait);
        QVERIFY(!changed.isEmpty());
        // The number of signals is left open, but each must span columns 0 to 8 of this one row.
        // An empty role list tells views that any role may have changed.
        for (const QList<QVariant>& emission : changed) {
            QCOMPARE(emission.at(0).toModelIndex(), users.index(before, 0));
            QCOMPARE(emission.at(1).toModelIndex(), users.index(before, 8));
            QVERIFY(emission.at(2).value<QVector<int>>().isEmpty());
        }
        // Now that both names are set they are joined by a non-breaking space, as the tip is HTML.
        QVERIFY(users.index(before, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("<br/><b>Name:&nbsp;</b><i>Jane&nbsp;Doe</i><br/>Enabled:&nbsp;No")));

        // The state filter: the administrator is enabled and online, the
        // new user disabled and offline.
        Cpn::UsersFilterProxyModel filter;
        filter.setSourceModel(&users);
        struct Case
        {
            bool enabled, disabled, online, offline;
            bool admin, other;
        };
        // The first four flags go to the filter; the last two say whether the administrator and
        // the new user must show. A user has to pass both pairs. With only disabled and online
        // shown, the administrator fails the first pair and the new user the second, so neither
        // appears.
        const QList<Case> cases{
            { true, true, true, true, true, true },     { false, true, true, true, false, true },
            { true, false, true, true, true, false },   { true, true, false, true, false, true },
            { true, true, true, false, true, false },   { false, false, true, true, false, false },
            { true, true, false, false, false, false }, { false, true, true, false, false, false },
        };
        // One filter serves all cases, so every setter has to take effect on rows that are already
        // filtered.
        for (const Case& c : cases) {
            filter.setShowEnabled(c.enabled);
            filter.setShowDisabled(c.disabled);
            filter.setShowOnline(c.online);
            filter.setShowOffline(c.offline);
            const QStringList shown = columnTexts(filter, 1);
            QCOMPARE(shown.contains(_admin.framework.adminName()), c.admin);
            QCOMPARE(shown.contains(name), c.other);
        }

        // Removal, then notices about ids the model does not list.
        QVERIFY(_users->deleteUser(id));
        QTRY_COMPARE_WITH_TIMEOUT(users.rowCount(), before, Wait);
        QCOMPARE(rowOf(users, 1, name), -1);
        QSignalSpy removed(&users, &QAbstractItemModel::rowsRemoved);
        changed.clear();
        // The signals are emitted by hand for an id that is already gone. Within one thread they
        // are delivered at once, so the spies can be read without waiting. The model must neither
        // report a change nor remove another row.
        Q_EMIT _manager->userChanged(id);
        Q_EMIT _manager->userRemoved(id);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(removed.size(), 0);
        QCOMPARE(users.rowCount(), before);

        QVERIFY(_users->deleteGroup(groupId));
        // Waiting until the cache has dropped the group keeps it out of the row counts of the
        // tests that follow.
        QTRY_VERIFY_WITH_TIMEOUT(!_manager->hasGroup(groupId), Wait);
    }

    // A group added, renamed, given members and removed: its cells, a change
    // confined to its row, its id under UserRole.
    void groupsFollowThePlatform()
    {
        Cpn::GroupsModel groups;
        groups.setUserManager(_manager);
        const Ice::Long member = addUser(QStringLiteral("mel"), QString(), QString());
        QVERIFY(member > 0);
        // With its main group.
        QTRY_VERIFY_WITH_TIMEOUT(_manager->hasUser(member) && rowOf(groups, 0, QStringLiteral("mel")) >= 0, Wait);
        // Counted only after the main group of "mel" has arrived; otherwise its row could be
        // mistaken for that of the group added next.
        const int before = groups.rowCount();

        Korrin::GroupPtr group = new Korrin::Group;
        group->name = QStringLiteral("ops");
        group->hSetId = _admin.client.helper->currentUser()->hSetId;
        const Ice::Long id = _users->addGroup(group);
        QVERIFY(id > 0);
        QTRY_COMPARE_WITH_TIMEOUT(groups.rowCount(), before + 1, Wait);
        QCOMPARE(groups.groupId(before), qlonglong(id));
        QCOMPARE(groups.index(before, 0).data().toString(), QStringLiteral("ops"));
        QCOMPARE(groups.index(before, 3).data().toString(), QString());
        QVERIFY(!groups.index(before, 1).data().toString().isEmpty());
        // The id is available from each of the four columns, so a selected cell is enough to find
        // its group.
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(groups.index(before, c).data(Qt::UserRole).toLongLong(), qlonglong(id));
            QCOMPARE(groups.index(before, c).data(Qt::TextAlignmentRole).toInt(), 129);
            QVERIFY(!groups.index(before, c).data(Qt::ToolTipRole).isValid());
        }

        QSignalSpy changed(&groups, &QAbstractItemModel::dataChanged);
        group = _users->getGroup(id);
        group->name = QStringLiteral("operations");
        // The member ids are turned into login names, in this order, so the cell reads the
        // administrator's name, a comma and "mel".
        group->members = { _adminId, member };
        QVERIFY(_users->updateGroup(group));
        QTRY_COMPARE_WITH_TIMEOUT(groups.index(before, 0).data().toString(), QStringLiteral("operations"), Wait);
        QCOMPARE(groups.index(before, 3).data().toString(),
                 QStringLiteral("%1, mel").arg(_admin.framework.adminName()));
        QVERIFY(!changed.isEmpty());
        // As with the users, a change covers the whole row, here columns 0 to 3, and names no
        // roles.
        for (const QList<QVariant>& emission : changed) {
            QCOMPARE(emission.at(0).toModelIndex(), groups.index(before, 0));
            QCOMPARE(emission.at(1).toModelIndex(), groups.index(before, 3));
            QVERIFY(emission.at(2).value<QVector<int>>().isEmpty());
        }

        // An emptied member list.
        group->members = {};
        QVERIFY(_users->updateGroup(group));
        QTRY_COMPARE_WITH_TIMEOUT(groups.index(before, 3).data().toString(), QString(), Wait);

        QVERIFY(_users->deleteGroup(id));
        QTRY_COMPARE_WITH_TIMEOUT(groups.rowCount(), before, Wait);
        QCOMPARE(rowOf(groups, 0, QStringLiteral("operations")), -1);
        QVERIFY(_users->deleteUser(member));
        QSignalSpy removed(&groups, &QAbstractItemModel::rowsRemoved);
        // The spy still holds the signals of the changes above, and the sum below must count only
        // the two notices that follow.
        changed.clear();
        Q_EMIT _manager->groupChanged(id);
        Q_EMIT _manager->groupRemoved(id);
        QCOMPARE(changed.size() + removed.size(), 0);
    }

    // Keys added, described anew and removed; new keys are appended.
    void apiKeysFollowThePlatform()
    {
        Cpn::ApiKeysModel keys;
        const int before = keys.rowCount();
        QCOMPARE(before, _manager->apiKeyIds().size());

        QList<Ice::Long> ids;
        // The keys are added one at a time, each awaited before the next, so that "first" is sure
        // to take row `before` and "second" the row after it.
        for (const char* description : { "first", "second" }) {
            Korrin::ApiKeyPtr key = new Korrin::ApiKey;
            // The owner set here is what column 0 shows, as a login name instead of an id.
            key->userId = _adminId;
            key->description = QString::fromLatin1(description);
            key->hSetId = _admin.client.helper->currentUser()->hSetId;
            const Ice::Long id = _users->addApiKey(key);
            QVERIFY(id > 0);
            ids.append(id);
            QTRY_COMPARE_WITH_TIMEOUT(keys.rowCount(), before + ids.size(), Wait);
        }
        const int row = before + 1;
        QCOMPARE(keys.index(row, 0).data(Qt::UserRole).toLongLong(), qlonglong(ids.last()));
        QCOMPARE(keys.index(row, 0).data().toString(), _admin.framework.adminName());
        // The key is shown by its last four characters only, for display
        // and edit alike.
        const QString full = _manager->apiKeyValue(ids.last());
        // Only keys of more than eight characters show their ending, so the mask expected below
        // applies only if the issued key is longer than that.
        QVERIFY(full.size() > 8);
        // Twelve bullets and four characters give 16 in all, whatever the length of the key, so
        // the mask does not tell how long it is.
        const QString masked = QString(12, QChar(0x2022)) + full.right(4);
        QCOMPARE(keys.index(row, 1).data().toString(), masked);
        QCOMPARE(keys.index(row, 1).data(Qt::EditRole).toString(), masked);
        QCOMPARE(keys.index(row, 2).data().toString(), QStringLiteral("second"));
        QCOMPARE(keys.index(row, 2).data(Qt::TextAlignmentRole).toInt(), 129);
        QVERIFY(!keys.index(row, 2).data(Qt::ToolTipRole).isValid());

        QSignalSpy changed(&keys, &QAbstractItemModel::dataChanged);
        Korrin::ApiKeyPtr key = _users->getApiKey(ids.last());
        key->description = QStringLiteral("renamed");
        QVERIFY(_users->updateApiKey(key));
        QTRY_COMPARE_WITH_TIMEOUT(keys.index(row, 2).data().toString(), QStringLiteral("renamed"), Wait);
        QVERIFY(!changed.isEmpty());
        // Here the row ends at column 2, and again the whole of it is announced.
        for (const QList<QVariant>& emission : changed) {
            QCOMPARE(emission.at(0).toModelIndex(), keys.index(row, 0));
            QCOMPARE(emission.at(1).toModelIndex(), keys.index(row, 2));
            QVERIFY(emission.at(2).value<QVector<int>>().isEmpty());
        }

        // A rebuild lists every key in ascending id order.
        keys.setUserManager(_manager);
        QCOMPARE(keys.index(before, 0).data(Qt::UserRole).toLongLong(), qlonglong(ids.first()));

        for (Ice::Long id : ids) {
            QVERIFY(_users->deleteApiKey(id));
        }
        QTRY_COMPARE_WITH_TIMEOUT(keys.rowCount(), before, Wait);
        QSignalSpy removed(&keys, &QAbstractItemModel::rowsRemoved);
        // A second notice for a key that is already removed must not take away another row.
        Q_EMIT _manager->apiKeyRemoved(ids.first());
        QCOMPARE(removed.size(), 0);
    }

    // Short keys are not half given away; every mask has the same length.
    void maskedApiKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        const QString bullets(12, QChar(0x2022));
        // An empty key stays empty; bullets would suggest that there is one.
        QTest::newRow("empty") << QString() << QString();
        // At eight characters the last four would be half the key, so only the bullets are shown.
        QTest::newRow("eight characters") << QStringLiteral("abcdefgh") << bullets;
        // Nine is the shortest length that shows an ending: "abcdefghi" gives the bullets and
        // "fghi".
        QTest::newRow("nine characters") << QStringLiteral("abcdefghi") << bullets + QStringLiteral("fghi");
        // A key of 36 characters gets the same twelve bullets as the short ones, followed by its
        // last four characters.
        QTest::newRow("issued key") << QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")
                                    << bullets + QStringLiteral("950e");
    }

    void maskedApiKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QCOMPARE(Cpn::maskedApiKey(key), shown);
    }

    // clear() and the main window's disconnection empty the models until
    // they are bound again; a manager destroyed under a bound model leaves
    // it answering nothing.
    void clearAndBindAgain()
    {
        // The window is made before the API keys model, which follows its session signals. The
        // users and groups models are bound and cleared by hand.
        Cpn::CpnMainWindow window;
        Cpn::UsersModel users;
        Cpn::GroupsModel groups;
        users.setUserManager(_manager);
        groups.setUserManager(_manager);
        Cpn::ApiKeysModel keys;
        // Makes sure that there are rows to lose; otherwise the checks for emptiness below would
        // prove nothing.
        QVERIFY(users.rowCount() > 0);

        users.clear();
        groups.clear();
        Q_EMIT window.sessionDisconnected();
        for (const QAbstractItemModel* model : std::initializer_list<const QAbstractItemModel*>{ &users, &groups, &keys }) {
            QCOMPARE(model->rowCount(), 0);
            // With no rows left, asking for the first cell must give an invalid value.
            QVERIFY(!model->data(model->index(0, 0)).isValid());
        }

        // A key added while the page is unbound shows after the next login.
        Korrin::ApiKeyPtr key = new Korrin::ApiKey;
        key->userId = _adminId;
        key->description = QStringLiteral("while away");
        const Ice::Long keyId = _users->addApiKey(key);
        QVERIFY(keyId > 0);
        // The manager has to know the key before the next check. Only then does a count of 0 show
        // that the unbound model ignored it, and not that the news is still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(_manager->hasApiKey(keyId), Wait);
        QCOMPARE(keys.rowCount(), 0);
        // Binding happens during the emit, so the full list, including the key missed meanwhile,
        // can be compared right away.
        Q_EMIT window.sessionConnected(_admin.session);
        QCOMPARE(keys.rowCount(), _manager->apiKeyIds().size());
        QVERIFY(columnTexts(keys, 2).contains(QStringLiteral("while away")));
        // The removal has to arrive without another login, which shows that the model follows the
        // manager's signals again.
        QVERIFY(_users->deleteApiKey(keyId));
        QTRY_VERIFY_WITH_TIMEOUT(!columnTexts(keys, 2).contains(QStringLiteral("while away")), Wait);

        users.setUserManager(_manager);
        QCOMPARE(users.rowCount(), _manager->users().size());

        // A separate manager, so that destroying it leaves the shared session alone. The model is
        // still bound to it when it goes, and must then answer like an empty one and not reach for
        // the deleted object.
        auto* gone = new VsrClient::UserManager;
        groups.setUserManager(gone);
        delete gone;
        QVERIFY(!groups.data(groups.index(0, 0)).isValid());
        QCOMPARE(groups.groupId(0), qlonglong(-1));
    }
};

// CpnMainWindow is a widget and needs a QApplication, which QTEST_MAIN creates when Qt Widgets is
// in use.
QTEST_MAIN(tst_GcAdminModels)
#include "tst_gcadminmodels.moc"
