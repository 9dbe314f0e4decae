/*
 * Serves users, groups, memberships and API keys from hash tables that create() fills from an SQL
 * database. An update or delete first checks the id in memory, then runs its statement with no
 * lock held, then takes a write lock and looks the object up again, because another thread may
 * have deleted it in between. Separate locks guard users, groups and keys; where users and groups
 * are locked together, users come first. A membership is held twice, in the user's groups and in
 * the group's members, so a change to one end has to reach the other.
 */
#include "SqlUserStorage.h"

#include "Constants.h"
#include "LogCategories.h"
#include "RequireNotNull.h"
#include "SqlDatabase.h"
#include "SqlPermissionsStorage.h"


#include <QDateTime>
#include <QReadLocker>
#include <QSqlRecord>
#include <QWriteLocker>

#include <stdexcept>

namespace Korrin
{

using Server::lcKorrinDb;

namespace
{
// Lets a caller edit what a lookup returned without changing the cached object. The clone is
// shallow: a handle inside the object would still be shared.
template <class T>
IceInternal::Handle<T> copyOf(const IceInternal::Handle<T>& object)
{
    // ice_clone() returns a handle to the base class, so the result has to be cast back to T.
    return IceInternal::Handle<T>::dynamicCast(object->ice_clone());
}

// Whether cache holds id, read under lock; a missing id is logged as
// "<noSuch> <id> exists".
template <class T>
bool isCached(QReadWriteLock& lock, const QHash<Ice::Long, T>& cache, Ice::Long id, const char* noSuch)
{
    // The lock is released on return, so a true answer can be out of date at once. Callers that go
    // on to change the object look it up again under the write lock.
    QReadLocker locker(&lock);
    if (!cache.contains(id)) {
        qCCritical(lcKorrinDb) << noSuch << id << "exists";
        return false;
    }
    return true;
}

// A copy of the cached object with id, read under lock; a missing id is
// logged as "<before> <id> <after>" and gives a null handle.
template <class T>
IceInternal::Handle<T> cachedCopy(QReadWriteLock& lock, const QHash<Ice::Long, IceInternal::Handle<T>>& cache,
                                  Ice::Long id, const char* before, const char* after)
{
    QReadLocker locker(&lock);
    // value() gives a null handle for an unknown id, so one lookup serves both as the test and as
    // the fetch.
    const IceInternal::Handle<T> object = cache.value(id);
    if (!object) {
        qCCritical(lcKorrinDb) << before << id << after;
        return IceInternal::Handle<T>();
    }
    // The copy is made while the read lock is still held, so no writer can change fields halfway
    // through it.
    return copyOf(object);
}

// The ids cache holds, read under lock.
template <class T>
LongList cachedIds(QReadWriteLock& lock, const QHash<Ice::Long, T>& cache)
{
    QReadLocker locker(&lock);
    LongList ids;
    ids.reserve(cache.size());
    // QHash has no defined order, so callers must not expect the ids sorted or in the same order
    // each time.
    for (auto it = cache.constBegin(); it != cache.constEnd(); ++it) {
        ids.append(it.key());
    }
    return ids;
}
} // namespace

// Leaves the tables empty; create() is the way to a usable object because it also runs load().
SqlUserStorage::SqlUserStorage(SqlDatabase* database) : _database(database) {}

// The caller owns the returned object and has to delete it.
SqlUserStorage* SqlUserStorage::create(SqlDatabase* database)
{
    SqlUserStorage* storage = new SqlUserStorage(database);
    try {
        storage->load();
    } catch (...) {
        // A load that fails halfway leaves partly filled tables, so the object is destroyed and
        // the exception passed on unchanged.
        delete storage;
        throw;
    }
    return storage;
}

// Milliseconds since the Unix epoch, independent of the time zone; used for createdOn and
// modifiedOn.
Ice::Long SqlUserStorage::now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QList<QSqlRecord> SqlUserStorage::selectAll(const QString& statement, const char* failure)
{
    QList<QSqlRecord> records;
    if (_database->executeQuery(statement, QList<QVariant>(), &records) == -1) {
        throw std::runtime_error(failure);
    }
    return records;
}

// Takes the users lock itself, so call it before locking for writing: a QReadWriteLock is not
// recursive by default, and the thread would wait for itself. The same holds for hasGroup() and
// hasApiKey() with their locks.
bool SqlUserStorage::hasUser(Ice::Long id)
{
    return isCached(_usersLock, _users, id, "No user with id");
}

bool SqlUserStorage::hasGroup(Ice::Long id)
{
    return isCached(_groupsLock, _groups, id, "No group with id");
}

bool SqlUserStorage::hasApiKey(Ice::Long id)
{
    return isCached(_apiKeysLock, _apiKeys, id, "No API key with id");
}

// The order of the queries matters: memberships are resolved against the users and groups already
// read, and API keys against their owners. All three write locks are held throughout, taken in the
// order users, groups, keys.
void SqlUserStorage::load()
{
    QWriteLocker usersLocker(&_usersLock);
    QWriteLocker groupsLocker(&_groupsLock);
    QWriteLocker apiKeysLocker(&_apiKeysLock);

    QList<QSqlRecord> records =
        selectAll(QStringLiteral("SELECT * FROM users"), "SqlUserStorage: Unable to get users from DB");
    for (const QSqlRecord& r : qAsConst(records)) {
        UserPtr user = new User;
        user->id = r.value(QStringLiteral("id")).toLongLong();
        user->name = r.value(QStringLiteral("name")).toString();
        user->isEnabled = r.value(QStringLiteral("isEnabled")).toBool();
        user->createdOn = r.value(QStringLiteral("createdOn")).toLongLong();
        user->modifiedOn = r.value(QStringLiteral("modifiedOn")).toLongLong();
        user->firstname = r.value(QStringLiteral("firstname")).toString();
        user->hSetId = r.value(QStringLiteral("hsetid")).toLongLong();
        user->lastname = r.value(QStringLiteral("lastname")).toString();
        _users.insert(user->id, user);
        // The index holds one id per name. If two rows share a name, the later one wins here,
        // while both users stay reachable by id.
        _userIdsByName.insert(user->name, user->id);
    }

    records = selectAll(QStringLiteral("SELECT * FROM groups"), "SqlUserStorage: Unable to get groups from DB");
    for (const QSqlRecord& r : qAsConst(records)) {
        GroupPtr group = new Group;
        group->id = r.value(QStringLiteral("id")).toLongLong();
        group->name = r.value(QStringLiteral("name")).toString();
        group->createdOn = r.value(QStringLiteral("createdOn")).toLongLong();
        group->modifiedOn = r.value(QStringLiteral("modifiedOn")).toLongLong();
        group->hSetId = r.value(QStringLiteral("hsetid")).toLongLong();
        _groups.insert(group->id, group);
    }

    records = selectAll(QStringLiteral("SELECT * FROM join_groups_users"),
                        "SqlUserStorage: Unable to get join table from DB");
    for (const QSqlRecord& r : qAsConst(records)) {
        const Ice::Long groupId = r.value(QStringLiteral("groupId")).toLongLong();
        const Ice::Long userId = r.value(QStringLiteral("userId")).toLongLong();
        const GroupPtr group = _groups.value(groupId);
        const UserPtr user = _users.value(userId);
        // A row naming a user or group that was not loaded is skipped before either list is
        // touched, so no membership ends up recorded at one end only.
        if (!group || !user) {
            continue;
        }
        // Both ends are filled from the one row: for userId 5 and groupId 2, group 2 gets member 5
        // and user 5 gets group 2.
        group->members.append(userId);
        user->groups.append(groupId);
    }

    records = selectAll(QStringLiteral("SELECT rowid,* FROM api_keys"),
                        "SqlUserStorage: Unable to get API keys from DB");
    for (const QSqlRecord& r : qAsConst(records)) {
        ApiKeyPtr key = new ApiKey;
        key->id = r.value(QStringLiteral("id")).toLongLong();
        key->key = r.value(QStringLiteral("key")).toString();
        key->userId = r.value(QStringLiteral("userId")).toLongLong();
        key->description = r.value(QStringLiteral("description")).toString();
        // The hSetId of a key is taken from its owner rather than from the key's own row, which is
        // why users must be in memory by now.
        const UserPtr owner = _users.value(key->userId);
        requireNotNull(owner);
        key->hSetId = owner->hSetId;
        _apiKeys.insert(key->id, key);
        // The flag is kept as a list of ids beside the key objects, and isBuiltinApiKey() answers
        // from that list.
        if (r.value(QStringLiteral("builtin")).toBool()) {
            _builtinApiKeys.append(key->id);
        }
        _apiKeyIdsByKey.insert(key->key, key->id);
    }
}

// ---- lookups ----

UserPtr SqlUserStorage::getUser(Ice::Long id)
{
    // The caller receives a copy, so edits take effect only once they are handed to updateUser().
    return cachedCopy(_usersLock, _users, id, "No user with id", "exists");
}

// An unknown name gives 0 and, unlike a failed lookup by id, is not logged.
Ice::Long SqlUserStorage::getUserId(const QString& name)
{
    QReadLocker locker(&_usersLock);
    return _userIdsByName.value(name, 0);
}

LongList SqlUserStorage::getUserIds()
{
    return cachedIds(_usersLock, _users);
}

GroupPtr SqlUserStorage::getGroup(Ice::Long id)
{
    return cachedCopy(_groupsLock, _groups, id, "No group with id", "exists");
}

LongList SqlUserStorage::getGroupIds()
{
    return cachedIds(_groupsLock, _groups);
}

ApiKeyPtr SqlUserStorage::getApiKey(Ice::Long id)
{
    return cachedCopy(_apiKeysLock, _apiKeys, id, "API key with id", "does not exist");
}

// Goes from key text to id and from id to object under one lock, so both tables are seen in the
// same state. An unknown text gives id 0, and then a null handle as long as no key has that id;
// nothing is logged.
ApiKeyPtr SqlUserStorage::getApiKeyByKey(const QString& key)
{
    QReadLocker locker(&_apiKeysLock);
    return _apiKeys.value(_apiKeyIdsByKey.value(key, 0));
}

LongList SqlUserStorage::getApiKeyIds()
{
    return cachedIds(_apiKeysLock, _apiKeys);
}

bool SqlUserStorage::isBuiltinApiKey(Ice::Long id)
{
    QReadLocker locker(&_apiKeysLock);
    return _builtinApiKeys.contains(id);
}

// ---- users ----

Ice::Long SqlUserStorage::addUser(const UserPtr& user)
{
    requireNotNull(user);
    // One stamp is used for the row and for memory; calling now() twice could leave the two
    // differing by milliseconds.
    const Ice::Long stamp = now();
    const qlonglong id = _database->executeQuery(
        QStringLiteral("INSERT INTO users (name, isEnabled, createdOn, modifiedOn, hsetid, firstname, lastname) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        QList<QVariant>() << user->name << user->isEnabled << qlonglong(stamp) << qlonglong(stamp) << qlonglong(user->hSetId)
                          << user->firstname << user->lastname);
    // On failure the caller's object is untouched and the result is 0, so callers have to test for
    // 0 and not for -1.
    if (id == -1) {
        qCCritical(lcKorrinDb) << "Error adding user" << user->name << "to database";
        return 0;
    }
    // The value returned for the INSERT becomes the id. It has to be set before the tables are
    // filled, because they are keyed by it.
    user->id = id;
    user->createdOn = stamp;
    user->modifiedOn = stamp;
    // Locked only after the statement has finished, so lookups are not held up by the database.
    QWriteLocker locker(&_usersLock);
    _users.insert(user->id, user);
    _userIdsByName.insert(user->name, user->id);
    return user->id;
}

// Writes the row first, then copies the changed fields into the cached object. Groups and
// createdOn in the argument are ignored; memberships have their own methods.
bool SqlUserStorage::updateUser(const UserPtr& user)
{
    requireNotNull(user);
    if (!hasUser(user->id)) {
        return false;
    }
    const Ice::Long stamp = now();
    if (_database->executeQuery(
            QStringLiteral("UPDATE users SET name=?, isEnabled=?, modifiedOn=?, hsetid=?, firstname=?, lastname=? "
                           "WHERE id=?"),
            QList<QVariant>() << user->name << user->isEnabled << qlonglong(stamp) << qlonglong(user->hSetId)
                              << user->firstname << user->lastname << qlonglong(user->id))
        == -1) {
        qCCritical(lcKorrinDb) << "Error updating user" << user->id;
        return false;
    }
    QWriteLocker locker(&_usersLock);
    // The first check released its lock before the statement ran, so the id may have gone since.
    const UserPtr cached = _users.value(user->id);
    if (!cached) {
        return false; // deleted meanwhile
    }
    // Must run before the cached name is overwritten, since the old name is needed to find the old
    // entry. Renaming user 5 from "ann" to "bob" drops "ann" if it points to 5 and adds "bob" for
    // 5; if "ann" points to user 7, that entry stays.
    if (cached->name != user->name) {
        if (_userIdsByName.value(cached->name) == cached->id) {
            _userIdsByName.remove(cached->name);
        }
        _userIdsByName.insert(user->name, cached->id);
    }
    // Fields are copied one by one instead of swapping in the caller's object, so the cached group
    // list and createdOn survive.
    cached->name = user->name;
    cached->isEnabled = user->isEnabled;
    cached->lastname = user->lastname;
    cached->firstname = user->firstname;
    // The row now holds the new set; the access checks read it from memory.
    cached->hSetId = user->hSetId;
    cached->modifiedOn = stamp;
    return true;
}

// Deletes the row, then the cached user and its name entry, and last its id from the member lists
// of its groups.
bool SqlUserStorage::deleteUser(Ice::Long id)
{
    if (!hasUser(id)) {
        return false;
    }
    if (_database->executeQuery(QStringLiteral("DELETE FROM users WHERE id=?"), QList<QVariant>() << qlonglong(id))
        == -1) {
        qCCritical(lcKorrinDb) << "Error deleting user" << id << "from database";
        return false;
    }
    // Carries the group ids out of the inner block, so the users lock can be released before the
    // groups lock is taken.
    LongList groups;
    {
        QWriteLocker locker(&_usersLock);
        // take() removes and returns the object in one step; of two threads deleting the same id,
        // only one gets it and does the cleanup.
        const UserPtr removed = _users.take(id);
        if (!removed) {
            return true; // deleted meanwhile
        }
        // Another user may carry the same name; only this user's entry goes.
        if (_userIdsByName.value(removed->name) == id) {
            _userIdsByName.remove(removed->name);
        }
        groups = removed->groups;
    }
    QWriteLocker locker(&_groupsLock);
    for (Ice::Long groupId : qAsConst(groups)) {
        const GroupPtr group = _groups.value(groupId);
        // The group may have been deleted after the users lock was released, in which case there
        // is no list left to clean.
        if (group) {
            group->members.removeAll(id);
        }
    }
    return true;
}

// ---- groups ----

Ice::Long SqlUserStorage::addGroup(const GroupPtr& group)
{
    // Follows the steps of addUser(), but groups have no index by name, so one insert into memory
    // is enough.
    requireNotNull(group);
    const Ice::Long stamp = now();
    const qlonglong id = _database->executeQuery(
        QStringLiteral("INSERT INTO groups (name, createdOn, modifiedOn, hsetid) VALUES (?, ?, ?, ?)"),
        QList<QVariant>() << group->name << qlonglong(stamp) << qlonglong(stamp) << qlonglong(group->hSetId));
    if (id == -1) {
        qCCritical(lcKorrinDb) << "Error adding group" << group->name << "to database";
        return 0;
    }
    group->id = id;
    group->createdOn = stamp;
    group->modifiedOn = stamp;
    QWriteLocker locker(&_groupsLock);
    _groups.insert(group->id, group);
    return group->id;
}

// Takes over name and hSetId only; a members list changed by the caller has no effect here.
bool SqlUserStorage::updateGroup(const GroupPtr& group)
{
    requireNotNull(group);
    if (!hasGroup(group->id)) {
        return false;
    }
    const Ice::Long stamp = now();
    if (_database->executeQuery(QStringLiteral("UPDATE groups SET name=?, modifiedOn=?, hsetid=? WHERE id=?"),
                                QList<QVariant>() << group->name << qlonglong(stamp) << qlonglong(group->hSetId)
                                                  << qlonglong(group->id))
        == -1) {
        qCCritical(lcKorrinDb) << "Error updating group" << group->id;
        return false;
    }
    QWriteLocker locker(&_groupsLock);
    const GroupPtr cached = _groups.value(group->id);
    if (!cached) {
        return false; // deleted meanwhile
    }
    cached->name = group->name;
    cached->hSetId = group->hSetId;
    cached->modifiedOn = stamp;
    return true;
}

// The counterpart of deleteUser(): the group goes first, then its id is removed from the groups of
// each former member.
bool SqlUserStorage::deleteGroup(Ice::Long id)
{
    if (!hasGroup(id)) {
        return false;
    }
    if (_database->executeQuery(QStringLiteral("DELETE FROM groups WHERE id=?"), QList<QVariant>() << qlonglong(id))
        == -1) {
        qCCritical(lcKorrinDb) << "Error deleting group" << id << "from database";
        return false;
    }
    LongList members;
    {
        QWriteLocker locker(&_groupsLock);
        const GroupPtr removed = _groups.take(id);
        if (!removed) {
            return true; // deleted meanwhile
        }
        members = removed->members;
    }
    // The groups lock is already released here. Holding it while waiting for the users lock would
    // reverse the order used by addUserToGroup() and could deadlock with it.
    QWriteLocker locker(&_usersLock);
    for (Ice::Long userId : qAsConst(members)) {
        const UserPtr user = _users.value(userId);
        if (user) {
            user->groups.removeAll(id);
        }
    }
    return true;
}

// ---- memberships ----

bool SqlUserStorage::addUserToGroup(Ice::Long userId, Ice::Long groupId)
{
    // Both ids have to be known before anything is written; the group is not looked up if the user
    // is missing.
    if (!hasUser(userId) || !hasGroup(groupId)) {
        return false;
    }
    if (_database->executeQuery(QStringLiteral("INSERT INTO join_groups_users (userId, groupId) VALUES (?, ?)"),
                                QList<QVariant>() << qlonglong(userId) << qlonglong(groupId))
        == -1) {
        qCCritical(lcKorrinDb) << "Error adding user" << userId << "to group" << groupId;
        return false;
    }
    // Both locks are held together so that no other thread sees the membership at one end only.
    // Keep the order users, then groups, as in load() and removeUserFromGroup().
    QWriteLocker usersLocker(&_usersLock);
    QWriteLocker groupsLocker(&_groupsLock);
    const UserPtr user = _users.value(userId);
    const GroupPtr group = _groups.value(groupId);
    // The test keeps an id from being listed twice, for instance when two threads add the same
    // pair. A null handle means that the user was deleted meanwhile.
    if (user && !user->groups.contains(groupId)) {
        user->groups.append(groupId);
    }
    if (group && !group->members.contains(userId)) {
        group->members.append(userId);
    }
    return true;
}

// Mirrors addUserToGroup(), with the same checks and lock order.
bool SqlUserStorage::removeUserFromGroup(Ice::Long userId, Ice::Long groupId)
{
    if (!hasUser(userId) || !hasGroup(groupId)) {
        return false;
    }
    if (_database->executeQuery(QStringLiteral("DELETE FROM join_groups_users WHERE userId=? and groupId=?"),
                                QList<QVariant>() << qlonglong(userId) << qlonglong(groupId))
        == -1) {
        qCCritical(lcKorrinDb) << "Error removing user" << userId << "from group" << groupId;
        return false;
    }
    QWriteLocker usersLocker(&_usersLock);
    QWriteLocker groupsLocker(&_groupsLock);
    const UserPtr user = _users.value(userId);
    const GroupPtr group = _groups.value(groupId);
    // removeAll() does nothing if the id is not in the list, so a membership already gone from
    // memory does no harm.
    if (user) {
        user->groups.removeAll(groupId);
    }
    if (group) {
        group->members.removeAll(userId);
    }
    return true;
}

// ---- API keys ----

Ice::Long SqlUserStorage::addApiKey(const ApiKeyPtr& key)
{
    requireNotNull(key);
    // SQL placeholders can stand for values but not for a table name, so the name is put in with
    // arg() and the values are bound.
    const qlonglong id = _database->executeQuery(
        QStringLiteral("INSERT INTO %1 (key, userId, description) VALUES (?, ?, ?)").arg(TableApiKeys),
        QList<QVariant>() << key->key << qlonglong(key->userId) << key->description);
    if (id < 0) {
        // The key text is a credential, so it passes through maskSecret() before it reaches the
        // log.
        qCCritical(lcKorrinDb) << "Error adding API key" << SqlPermissionsStorage::maskSecret(key->key)
                               << "to database";
        return 0;
    }
    key->id = id;
    QWriteLocker locker(&_apiKeysLock);
    _apiKeys.insert(key->id, key);
    // The second index must be filled along with the first, or getApiKeyByKey() would not find the
    // new key.
    _apiKeyIdsByKey.insert(key->key, key->id);
    return key->id;
}

// Only the description can change. Key text and owner in the argument are ignored, so the index by
// key text needs no update.
bool SqlUserStorage::updateApiKey(const ApiKeyPtr& key)
{
    requireNotNull(key);
    if (!hasApiKey(key->id)) {
        return false;
    }
    if (_database->executeQuery(QStringLiteral("UPDATE %1 SET description=? WHERE id=?").arg(TableApiKeys),
                                QList<QVariant>() << key->description << qlonglong(key->id))
        == -1) {
        qCCritical(lcKorrinDb) << "Error updating API key" << key->id;
        return false;
    }
    QWriteLocker locker(&_apiKeysLock);
    const ApiKeyPtr cached = _apiKeys.value(key->id);
    if (!cached) {
        return false; // deleted meanwhile
    }
    cached->description = key->description;
    return true;
}

bool SqlUserStorage::deleteApiKey(Ice::Long id)
{
    if (!hasApiKey(id)) {
        return false;
    }
    if (_database->executeQuery(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(TableApiKeys),
                                QList<QVariant>() << qlonglong(id))
        == -1) {
        qCCritical(lcKorrinDb) << "Error deleting API key" << id << "from database";
        return false;
    }
    QWriteLocker locker(&_apiKeysLock);
    // The removed object is still needed for its key text, under which the index entry is stored.
    // If another thread deleted the key first, the result is still true.
    const ApiKeyPtr removed = _apiKeys.take(id);
    if (removed) {
        _apiKeyIdsByKey.remove(removed->key);
    }
    return true;
}

} // namespace Korrin
