/*
 * Runs the SQL-backed store of users, groups, memberships and API keys against a real database
 * file that is made afresh for each test. The tests change data through the store, check what its
 * caches answer, and then often build a second store on the same connection to see what really
 * reached the tables. SchemaFixture works on the file from the side: it plants rows, failing
 * triggers and renamed tables that the store itself would not produce, and reads columns back. Log
 * lines that a call is expected to write are registered before that call, because QtTest fails a
 * test whose ignored message never arrives.
 */
#include "schemafixture.h"

#include <korrin/server/SqlDatabase.h>
#include <korrin/server/SqlUserStorage.h>

#include <IceUtil/Exception.h>

#include <QLoggingCategory>
#include <QtTest>

#include <stdexcept>

using namespace Korrin;

namespace
{
// Fills in the fields a test may later compare after a reload, with both name parts derived from
// the login name: "bob" gives "First bob" and "Last bob". The id and the time stamps are left
// alone, since addUser() writes those into the object.
UserPtr newUser(const QString& name, Ice::Long hSetId = 1)
{
    UserPtr user = new User;
    user->name = name;
    user->isEnabled = true;
    user->hSetId = hSetId;
    user->firstname = QStringLiteral("First ") + name;
    user->lastname = QStringLiteral("Last ") + name;
    return user;
}

GroupPtr newGroup(const QString& name)
{
    GroupPtr group = new Group;
    group->name = name;
    group->hSetId = 1;
    return group;
}

// Leaves the key's hSetId unset; a loaded key takes that value from its owner, as apiKeys()
// checks.
ApiKeyPtr newKey(const QString& text, Ice::Long userId)
{
    ApiKeyPtr key = new ApiKey;
    key->key = text;
    key->userId = userId;
    key->description = QStringLiteral("key of %1").arg(userId);
    return key;
}

// Takes the list by value, so sorting leaves the caller's list as it was. It lets id lists be
// compared without relying on the order in which the store returns them.
QList<Ice::Long> sorted(LongList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Matches the line logged when a statement fails to run, whatever text follows it. The pattern
// accepts exactly one digit, so "Error 1 while executing query" matches and a two-digit code would
// not.
const QRegularExpression AnyExecutionError(QStringLiteral("^Error \\d while executing query"));
} // namespace

class tst_SqlUserStorage : public QObject
{
    Q_OBJECT

private slots:
    // Mutes debug output only; the critical messages that the tests wait for still get through.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false")); }
    void init();
    void cleanup();
    void loadsTheSeededAdministrator();
    void usersPersistAndLookupsReturnCopies();
    void renameMovesTheNameIndex();
    void unknownIdsAreRefused_data();
    void unknownIdsAreRefused();
    void memberships();
    void deletionsClearMemberships();
    void failedStatementsLeaveCachesAlone();
    void apiKeys();
    void loadSkipsDanglingMemberships();
    void loadFailures_data();
    void loadFailures();
    void keyWithoutOwnerStopsLoad();

private:
    SqlUserStorage* reload();

    // Members are destroyed in reverse order, so the store goes before its database, and the
    // database before the directory that holds its file. Keep this order of declaration.
    QScopedPointer<QTemporaryDir> _dir;
    QString _path;
    QScopedPointer<SqlDatabase> _db;
    QScopedPointer<SqlUserStorage> _storage;
};

// QtTest calls this before each test function and before each row of a data-driven one, so no test
// sees rows left by another.
void tst_SqlUserStorage::init()
{
    // Replacing the pointer deletes the previous test's directory; cleanup() has closed the store
    // and the connection by then.
    _dir.reset(new QTemporaryDir);
    _path = SchemaFixture::createDatabase(*_dir);
    _db.reset(new SqlDatabase(_path));
    _storage.reset(SqlUserStorage::create(_db.data()));
}

// The store goes first because it was created on a bare pointer to the database.
void tst_SqlUserStorage::cleanup()
{
    _storage.reset();
    _db.reset();
}

// Builds a second store over the same connection. It starts from the tables and shares no cache
// with _storage, so it shows what a restart would load. The caller owns the result.
SqlUserStorage* tst_SqlUserStorage::reload()
{
    return SqlUserStorage::create(_db.data());
}

void tst_SqlUserStorage::loadsTheSeededAdministrator()
{
    const UserPtr admin = _storage->getUser(1);
    QVERIFY(admin);
    QCOMPARE(admin->name, QStringLiteral("admin"));
    QVERIFY(admin->isEnabled);
    QCOMPARE(admin->hSetId, Ice::Long(1));
    QCOMPARE(admin->groups, LongList({ 1 }));
    QVERIFY(admin->createdOn > 0);
    const GroupPtr group = _storage->getGroup(1);
    QVERIFY(group);
    QCOMPARE(group->name, QStringLiteral("admin"));
    QCOMPARE(group->members, LongList({ 1 }));
    QCOMPARE(_storage->getUserId(QStringLiteral("admin")), Ice::Long(1));
    // Name lookup is case-sensitive, and 0 is the answer for a name that is not found.
    QCOMPARE(_storage->getUserId(QStringLiteral("Admin")), Ice::Long(0));
    QCOMPARE(_storage->getApiKeyIds(), LongList());
}

void tst_SqlUserStorage::usersPersistAndLookupsReturnCopies()
{
    const UserPtr bob = newUser(QStringLiteral("bob"));
    const Ice::Long id = _storage->addUser(bob);
    // Id 1 belongs to the seeded administrator, so a new user must get a higher one.
    QVERIFY(id > 1);
    // addUser() also writes the new id and both time stamps back into the object it was given.
    QCOMPARE(bob->id, id);
    QVERIFY(bob->createdOn > 0);
    QCOMPARE(bob->createdOn, bob->modifiedOn);

    // Changes to a returned user must not reach the cache, neither in a plain field nor in the
    // list of groups, so the next two lookups still give the old values.
    const UserPtr copy = _storage->getUser(id);
    copy->name = QStringLiteral("mallory");
    copy->groups.append(99);
    QCOMPARE(_storage->getUser(id)->name, QStringLiteral("bob"));
    QCOMPARE(_storage->getUser(id)->groups, LongList());

    const GroupPtr group = newGroup(QStringLiteral("staff"));
    const Ice::Long groupId = _storage->addGroup(group);
    QVERIFY(groupId > 1);
    QCOMPARE(group->createdOn, group->modifiedOn);
    group->name = QStringLiteral("renamed staff");
    // The same object can be passed straight to updateGroup() because addGroup() has stored the
    // new id in it.
    QVERIFY(_storage->updateGroup(group));

    QScopedPointer<SqlUserStorage> reloaded(reload());
    const UserPtr stored = reloaded->getUser(id);
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("bob"));
    QCOMPARE(stored->firstname, QStringLiteral("First bob"));
    QCOMPARE(stored->lastname, QStringLiteral("Last bob"));
    QVERIFY(stored->isEnabled);
    QCOMPARE(stored->createdOn, bob->createdOn);
    QCOMPARE(reloaded->getGroup(groupId)->name, QStringLiteral("renamed staff"));
    QCOMPARE(sorted(reloaded->getUserIds()), QList<Ice::Long>({ 1, id }));
    QCOMPARE(sorted(reloaded->getGroupIds()), QList<Ice::Long>({ 1, groupId }));
}

void tst_SqlUserStorage::renameMovesTheNameIndex()
{
    const Ice::Long id = _storage->addUser(newUser(QStringLiteral("bob")));
    // This is a copy, so the rename takes effect only through updateUser(), which finds the user
    // by id. Afterwards the new name must lead to that id and the old one to 0; a leftover entry
    // would let the old name still find the user.
    UserPtr changed = _storage->getUser(id);
    changed->name = QStringLiteral("robert");
    changed->isEnabled = false;
    changed->hSetId = 7;
    changed->groups = LongList({ 1 }); // ignored: memberships have their own calls
    QVERIFY(_storage->updateUser(changed));

    QCOMPARE(_storage->getUserId(QStringLiteral("robert")), id);
    QCOMPARE(_storage->getUserId(QStringLiteral("bob")), Ice::Long(0));
    const UserPtr cached = _storage->getUser(id);
    QVERIFY(!cached->isEnabled);
    QCOMPARE(cached->groups, LongList());
    // The set the row now holds is the one the access checks see.
    QCOMPARE(cached->hSetId, Ice::Long(7));
    QScopedPointer<SqlUserStorage> reloaded(reload());
    QCOMPARE(reloaded->getUser(id)->hSetId, Ice::Long(7));
    QVERIFY(!reloaded->getUser(id)->isEnabled);
}

// Each row names a call and the exact line it must log. Id 42 is used by no user, group or key in
// the fresh database.
void tst_SqlUserStorage::unknownIdsAreRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    QTest::newRow("getUser") << "getUser" << "No user with id 42 exists";
    QTest::newRow("updateUser") << "updateUser" << "No user with id 42 exists";
    QTest::newRow("deleteUser") << "deleteUser" << "No user with id 42 exists";
    QTest::newRow("getGroup") << "getGroup" << "No group with id 42 exists";
    QTest::newRow("updateGroup") << "updateGroup" << "No group with id 42 exists";
    QTest::newRow("deleteGroup") << "deleteGroup" << "No group with id 42 exists";
    // The lookup words its refusal differently from update and delete, and the text is matched in
    // full.
    QTest::newRow("getApiKey") << "getApiKey" << "API key with id 42 does not exist";
    QTest::newRow("updateApiKey") << "updateApiKey" << "No API key with id 42 exists";
    QTest::newRow("deleteApiKey") << "deleteApiKey" << "No API key with id 42 exists";
    QTest::newRow("addUserToGroup user") << "addUserToGroup user" << "No user with id 42 exists";
    QTest::newRow("addUserToGroup group") << "addUserToGroup group" << "No group with id 42 exists";
    // Here user 1 exists and group 42 does not, so the message is about the group.
    QTest::newRow("removeUserFromGroup") << "removeUserFromGroup" << "No group with id 42 exists";
}

void tst_SqlUserStorage::unknownIdsAreRefused()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    UserPtr user = newUser(QStringLiteral("x"));
    // The update calls take the id from the object, so it has to be set by hand here.
    user->id = 42;
    GroupPtr group = newGroup(QStringLiteral("x"));
    group->id = 42;
    ApiKeyPtr key = newKey(QStringLiteral("x"), 1);
    key->id = 42;

    QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
    // Starts as false so that an operation name matching no branch below fails the test instead of
    // passing unnoticed. The negation covers both kinds of refusal, a null handle from the getters
    // and false from the other calls.
    bool refused = false;
    if (operation == "getUser") refused = !_storage->getUser(42);
    else if (operation == "updateUser") refused = !_storage->updateUser(user);
    else if (operation == "deleteUser") refused = !_storage->deleteUser(42);
    else if (operation == "getGroup") refused = !_storage->getGroup(42);
    else if (operation == "updateGroup") refused = !_storage->updateGroup(group);
    else if (operation == "deleteGroup") refused = !_storage->deleteGroup(42);
    else if (operation == "getApiKey") refused = !_storage->getApiKey(42);
    else if (operation == "updateApiKey") refused = !_storage->updateApiKey(key);
    else if (operation == "deleteApiKey") refused = !_storage->deleteApiKey(42);
    else if (operation == "addUserToGroup user") refused = !_storage->addUserToGroup(42, 1);
    else if (operation == "addUserToGroup group") refused = !_storage->addUserToGroup(1, 42);
    else if (operation == "removeUserFromGroup") refused = !_storage->removeUserFromGroup(1, 42);
    QVERIFY(refused);
    QVERIFY(!_storage->getApiKeyByKey(QStringLiteral("x"))); // never logs
}

void tst_SqlUserStorage::memberships()
{
    const Ice::Long bob = _storage->addUser(newUser(QStringLiteral("bob")));
    const Ice::Long staff = _storage->addGroup(newGroup(QStringLiteral("staff")));
    QVERIFY(_storage->addUserToGroup(bob, staff));
    QVERIFY(_storage->addUserToGroup(bob, 1));
    // The lists keep the order of joining, not of ids: staff has the higher id but was joined
    // first.
    QCOMPARE(_storage->getUser(bob)->groups, LongList({ staff, 1 }));
    QCOMPARE(_storage->getGroup(1)->members, LongList({ 1, bob }));

    // Adding again: the insert runs and the table refuses a second row;
    // each list still holds the id once.
    QTest::ignoreMessage(QtCriticalMsg, AnyExecutionError);
    // A refused insert logs twice, once for the failed statement and once for the operation with
    // its ids.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Error adding user %1 to group %2").arg(bob).arg(staff)));
    QVERIFY(!_storage->addUserToGroup(bob, staff));
    QCOMPARE(_storage->getUser(bob)->groups, LongList({ staff, 1 }));
    QCOMPARE(_storage->getGroup(staff)->members, LongList({ bob }));

    QVERIFY(_storage->removeUserFromGroup(bob, staff));
    QVERIFY(_storage->removeUserFromGroup(bob, staff)); // not a member: still true
    QCOMPARE(_storage->getUser(bob)->groups, LongList({ 1 }));
    QCOMPARE(_storage->getGroup(staff)->members, LongList());

    QScopedPointer<SqlUserStorage> reloaded(reload());
    QCOMPARE(reloaded->getUser(bob)->groups, LongList({ 1 }));
    // Both sides of a membership are rebuilt from the join table, so the removed one must be gone
    // there too, not just from the cached lists.
    QCOMPARE(reloaded->getGroup(1)->members, LongList({ 1, bob }));
}

void tst_SqlUserStorage::deletionsClearMemberships()
{
    const Ice::Long bob = _storage->addUser(newUser(QStringLiteral("bob")));
    const Ice::Long staff = _storage->addGroup(newGroup(QStringLiteral("staff")));
    QVERIFY(_storage->addUserToGroup(bob, staff));
    // The administrator joins staff so that each deletion has something to leave behind: staff
    // keeps member 1 once bob is gone, and user 1 keeps group 1 once staff is gone.
    QVERIFY(_storage->addUserToGroup(1, staff));
    QVERIFY(_storage->addUserToGroup(bob, 1));
    QVERIFY(_storage->addApiKey(newKey(QStringLiteral("bobs-key-12345"), bob)) > 0);

    QVERIFY(_storage->deleteUser(bob));
    QCOMPARE(_storage->getGroup(staff)->members, LongList({ 1 }));
    QCOMPARE(_storage->getGroup(1)->members, LongList({ 1 }));
    QCOMPARE(_storage->getUserId(QStringLiteral("bob")), Ice::Long(0));

    QVERIFY(_storage->deleteGroup(staff));
    QCOMPARE(_storage->getUser(1)->groups, LongList({ 1 }));

    // The database dropped the memberships and the key with their owners, so
    // the next start loads cleanly.
    QCOMPARE(SchemaFixture::column(_path, QStringLiteral("SELECT userId || '/' || groupId FROM join_groups_users")),
             QStringList({ QStringLiteral("1/1") }));
    QVERIFY(SchemaFixture::column(_path, QStringLiteral("SELECT key FROM api_keys")).isEmpty());
    QScopedPointer<SqlUserStorage> reloaded(reload());
    QCOMPARE(reloaded->getApiKeyIds(), LongList());
}

// A change must reach the database before the caches follow it. Triggers make the statements fail,
// and after each failure the cached user, name index and member lists must read as before.
void tst_SqlUserStorage::failedStatementsLeaveCachesAlone()
{
    const Ice::Long bob = _storage->addUser(newUser(QStringLiteral("bob")));
    // The triggers come after bob is added, since the one on INSERT would have refused him as
    // well.
    SchemaFixture::exec(_path, { SchemaFixture::failingTrigger(QStringLiteral("INSERT"), QStringLiteral("users")),
                                 SchemaFixture::failingTrigger(QStringLiteral("UPDATE"), QStringLiteral("users")),
                                 SchemaFixture::failingTrigger(QStringLiteral("DELETE"), QStringLiteral("users")),
                                 SchemaFixture::failingTrigger(QStringLiteral("INSERT"), QStringLiteral("join_groups_users")) });

    const UserPtr carol = newUser(QStringLiteral("carol"));
    QTest::ignoreMessage(QtCriticalMsg, AnyExecutionError);
    QTest::ignoreMessage(QtCriticalMsg, "Error adding user \"carol\" to database");
    QCOMPARE(_storage->addUser(carol), Ice::Long(0));
    // On failure the caller's object stays untouched too, so it does not look like a stored user.
    QCOMPARE(carol->id, Ice::Long(0));
    QCOMPARE(carol->createdOn, Ice::Long(0));
    QCOMPARE(_storage->getUserId(QStringLiteral("carol")), Ice::Long(0));

    UserPtr renamed = _storage->getUser(bob);
    renamed->name = QStringLiteral("robert");
    QTest::ignoreMessage(QtCriticalMsg, AnyExecutionError);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Error updating user %1").arg(bob)));
    QVERIFY(!_storage->updateUser(renamed));
    QCOMPARE(_storage->getUser(bob)->name, QStringLiteral("bob"));
    QCOMPARE(_storage->getUserId(QStringLiteral("robert")), Ice::Long(0));

    QTest::ignoreMessage(QtCriticalMsg, AnyExecutionError);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Error deleting user %1 from database").arg(bob)));
    QVERIFY(!_storage->deleteUser(bob));
    QVERIFY(_storage->getUser(bob));

    QTest::ignoreMessage(QtCriticalMsg, AnyExecutionError);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Error adding user %1 to group 1").arg(bob)));
    QVERIFY(!_storage->addUserToGroup(bob, 1));
    QCOMPARE(_storage->getUser(bob)->groups, LongList());
    QCOMPARE(_storage->getGroup(1)->members, LongList({ 1 }));

    // A null handle is not answered with 0 and a log line; the Ice handle throws when it is
    // dereferenced.
    QVERIFY_EXCEPTION_THROWN(_storage->addUser(UserPtr()), IceUtil::NullHandleException);
}

void tst_SqlUserStorage::apiKeys()
{
    // The rows are written behind the store's back, so _storage does not know them and the test
    // works on a freshly loaded store. Set 3 differs from the seeded 1, which proves that the key
    // takes its owner's present value.
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO api_keys (key, userId, builtin) VALUES ('builtin-key-000001', 1, 1)"),
                                 QStringLiteral("UPDATE users SET hsetid = 3 WHERE id = 1") });
    QScopedPointer<SqlUserStorage> storage(reload());
    const ApiKeyPtr builtin = storage->getApiKeyByKey(QStringLiteral("builtin-key-000001"));
    QVERIFY(builtin);
    QVERIFY(storage->isBuiltinApiKey(builtin->id));
    QCOMPARE(builtin->hSetId, Ice::Long(3)); // the owner's set at load

    const ApiKeyPtr added = newKey(QStringLiteral("added-key-0000002"), 1);
    const Ice::Long id = storage->addApiKey(added);
    QVERIFY(id > builtin->id);
    QVERIFY(!storage->isBuiltinApiKey(id));
    QCOMPARE(storage->getApiKeyByKey(QStringLiteral("added-key-0000002"))->id, id);

    ApiKeyPtr change = storage->getApiKey(id);
    change->description = QStringLiteral("new words");
    // Only the description may change: the update succeeds, yet the key keeps its old text, so
    // callers holding it are not cut off.
    change->key = QStringLiteral("attempted-new-text");
    QVERIFY(storage->updateApiKey(change));
    QCOMPARE(storage->getApiKey(id)->description, QStringLiteral("new words"));
    QCOMPARE(storage->getApiKey(id)->key, QStringLiteral("added-key-0000002"));

    QVERIFY(storage->deleteApiKey(builtin->id));
    QVERIFY(!storage->getApiKeyByKey(QStringLiteral("builtin-key-000001")));
    // The id still counts as built in after the key itself has been deleted.
    QVERIFY(storage->isBuiltinApiKey(builtin->id));

    // A failed insert names the key masked.
    QTest::ignoreMessage(QtCriticalMsg, AnyExecutionError);
    // The text is already taken, so the table refuses the row. The log shows just the last four
    // characters: "added-key-0000002" becomes "****0002".
    QTest::ignoreMessage(QtCriticalMsg, "Error adding API key \"****0002\" to database");
    QCOMPARE(storage->addApiKey(newKey(QStringLiteral("added-key-0000002"), 1)), Ice::Long(0));
}

// One planted row names a group that does not exist (77), the other a user that does not exist
// (88). Loading must drop both and keep the valid membership 1/1.
void tst_SqlUserStorage::loadSkipsDanglingMemberships()
{
    // The side connection does not enforce foreign keys.
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO join_groups_users (userId, groupId) VALUES (1, 77)"),
                                 QStringLiteral("INSERT INTO join_groups_users (userId, groupId) VALUES (88, 1)") });
    QScopedPointer<SqlUserStorage> storage(reload());
    QCOMPARE(storage->getUser(1)->groups, LongList({ 1 }));
    QCOMPARE(storage->getGroup(1)->members, LongList({ 1 }));
}

void tst_SqlUserStorage::loadFailures_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    QTest::newRow("users") << "users" << "SqlUserStorage: Unable to get users from DB";
    QTest::newRow("groups") << "groups" << "SqlUserStorage: Unable to get groups from DB";
    QTest::newRow("join") << "join_groups_users" << "SqlUserStorage: Unable to get join table from DB";
    QTest::newRow("api keys") << "api_keys" << "SqlUserStorage: Unable to get API keys from DB";
}

// With its table renamed away, each of the four load queries fails while being prepared, not while
// running, and create() must throw with a text that names what could not be read.
void tst_SqlUserStorage::loadFailures()
{
    QFETCH(QString, table);
    QFETCH(QString, message);
    // Store and connection are closed before the rename, so the load below runs on a connection
    // opened after the change.
    _storage.reset();
    _db.reset();
    SchemaFixture::exec(_path, { QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table) });
    SqlDatabase db(_path);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while preparing query")));
    try {
        // Deleting the result avoids a leak should create() return after all; when it throws, the
        // delete is not reached.
        delete SqlUserStorage::create(&db);
        QFAIL("no exception");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

// Unlike a dangling membership, a key whose owner is missing is not skipped. Loading reads the set
// from the owner, here the absent user 99, and the null handle throws out of create().
void tst_SqlUserStorage::keyWithoutOwnerStopsLoad()
{
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO api_keys (key, userId) VALUES ('orphan-key-000001', 99)") });
    QVERIFY_EXCEPTION_THROWN(delete reload(), IceUtil::NullHandleException);
}

// Runs with a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_SqlUserStorage)
#include "tst_sqluserstorage.moc"
