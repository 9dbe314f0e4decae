#pragma once

#include <korrin/usermanager.h>

#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <QString>

class QSqlRecord;

namespace Korrin
{

class SqlDatabase;

/// The framework's users, groups, memberships and API keys: read into
/// memory once, answered from memory, and every change written to the
/// database first and mirrored into memory only when the statement
/// succeeded. Names and rights are the user manager's business.
class SqlUserStorage
{
public:
    /// A loaded storage on database (not owned); load failures propagate
    /// as std::runtime_error.
    static SqlUserStorage* create(SqlDatabase* database);

    UserPtr getUser(Ice::Long id);
    Ice::Long getUserId(const QString& name);
    LongList getUserIds();
    GroupPtr getGroup(Ice::Long id);
    LongList getGroupIds();
    ApiKeyPtr getApiKey(Ice::Long id);
    ApiKeyPtr getApiKeyByKey(const QString& key);
    LongList getApiKeyIds();
    bool isBuiltinApiKey(Ice::Long id);

    Ice::Long addUser(const UserPtr& user);
    bool updateUser(const UserPtr& user);
    bool deleteUser(Ice::Long id);
    Ice::Long addGroup(const GroupPtr& group);
    bool updateGroup(const GroupPtr& group);
    bool deleteGroup(Ice::Long id);
    bool addUserToGroup(Ice::Long userId, Ice::Long groupId);
    bool removeUserFromGroup(Ice::Long userId, Ice::Long groupId);
    Ice::Long addApiKey(const ApiKeyPtr& key);
    bool updateApiKey(const ApiKeyPtr& key);
    bool deleteApiKey(Ice::Long id);

private:
    explicit SqlUserStorage(SqlDatabase* database);
    void load();
    static Ice::Long now();
    /// Every row statement gives; a failing statement throws
    /// std::runtime_error(failure).
    QList<QSqlRecord> selectAll(const QString& statement, const char* failure);
    /// Whether the object with id is in memory; a missing one is logged.
    bool hasUser(Ice::Long id);
    bool hasGroup(Ice::Long id);
    bool hasApiKey(Ice::Long id);

    SqlDatabase* _database;
    QHash<Ice::Long, UserPtr> _users;
    QHash<QString, Ice::Long> _userIdsByName;
    QHash<Ice::Long, GroupPtr> _groups;
    QHash<Ice::Long, ApiKeyPtr> _apiKeys;
    QHash<QString, Ice::Long> _apiKeyIdsByKey;
    QList<Ice::Long> _builtinApiKeys;
    QReadWriteLock _usersLock;
    QReadWriteLock _groupsLock;
    QReadWriteLock _apiKeysLock;
};

} // namespace Korrin
