#pragma once

#include <korrin/qiceobj_usermanager.h>

#include <Ice/ObjectAdapter.h>

namespace Korrin
{

class SqlUserStorage;

/// Administers users, groups, memberships and API keys: every change is
/// tested against the caller's rights, written through the user storage,
/// pushed to subscribed clients and announced inside the daemon by the
/// servant's own signals.
class UserManagerI : public _Korrin_UserManager
{
    Q_OBJECT

public:
    UserManagerI(SqlUserStorage* storage, const Ice::ObjectAdapterPtr& adapter);
    ~UserManagerI() override;

    // The pushed signals of the base stay visible beside the own overloads.
    using _Korrin_UserManager::apiKeyAdded;
    using _Korrin_UserManager::apiKeyRemoved;
    using _Korrin_UserManager::userRemoved;

    Ice::Long addUser(const UserPtr& user, const QString& password, const Ice::Current& current) override;
    LongList cloneUser(const UserPtr& user, Ice::Int count, const QString& password,
                       const Ice::Current& current) override;
    bool deleteUser(Ice::Long id, const Ice::Current& current) override;
    UserPtr getUser(Ice::Long id, const Ice::Current& current = Ice::emptyCurrent) override;
    bool updateUser(const UserPtr& user, const QString& password, const Ice::Current& current) override;
    Ice::Long addGroup(const GroupPtr& group, const Ice::Current& current) override;
    bool deleteGroup(Ice::Long id, const Ice::Current& current) override;
    GroupPtr getGroup(Ice::Long id, const Ice::Current& current = Ice::emptyCurrent) override;
    bool updateGroup(const GroupPtr& group, const Ice::Current& current) override;
    Ice::Long addApiKey(const ApiKeyPtr& key, const Ice::Current& current) override;
    bool deleteApiKey(Ice::Long id, const Ice::Current& current) override;
    ApiKeyPtr getApiKey(Ice::Long id, const Ice::Current& current) override;
    bool updateApiKey(const ApiKeyPtr& key, const Ice::Current& current) override;
    LongList getUsers(const Ice::Current& current) override;
    LongList getGroups(const Ice::Current& current) override;
    LongList getApiKeys(const Ice::Current& current) override;

    bool addUserToGroup(Ice::Long userId, Ice::Long groupId, const Ice::Current& current);
    bool removeUserFromGroup(Ice::Long userId, Ice::Long groupId, const Ice::Current& current);

    UserManagerPrx proxy() const;
    Ice::Long getUserId(const QString& name);
    ApiKeyPtr getApiKeyByKey(const QString& key);

    Ice::Long _addGroup(const GroupPtr& group, bool inCallerSet, const UserPtr& caller, const Ice::Current& current);
    bool _userNameExists(const QString& name);

signals:
    void userDisabled(Ice::Long id);
    void userAdminRightsRemoved(Ice::Long id);
    void userRenamed(QString oldName, QString newName);
    void userRemoved(QString name);
    void apiKeyAdded(QString key);
    void apiKeyRemoved(QString key);

private:
    UserPtr _caller(const Ice::Current& current) const;
    /// Whether caller may put an object into the set setId: the set exists
    /// and does not stand above the caller's own top set.
    bool _maySetHSet(Ice::Long setId, const UserPtr& caller) const;
    bool _testRight(const QString& rightName, const UserPtr& caller) const;
    bool _testRightForObject(const ACLTargetPtr& object, const QString& rightName, const UserPtr& caller) const;
    /// The users and groups the request may list: all of them for requests
    /// from inside the daemon and for clients of the first rank; a client
    /// below it sees only itself and its own groups.
    LongList _visibleUserIds(const Ice::Current& current) const;
    LongList _visibleGroupIds(const Ice::Current& current) const;
    /// Null when the request sees every user and group, else the caller.
    UserPtr _restrictedCaller(const Ice::Current& current) const;

    SqlUserStorage* _storage;
    Ice::Identity _identity;
    Ice::ObjectAdapterPtr _adapter;
};

} // namespace Korrin
