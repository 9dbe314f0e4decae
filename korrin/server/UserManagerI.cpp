/*
 * Carries out account, group, membership and API key requests against the SQL storage for the user
 * behind an Ice request. A typical change resolves the caller, loads the stored record, has the
 * ACL manager test a named right on it, writes, and only then emits signals, so listeners hear of
 * changes already stored. Larger operations are built from the smaller ones and usually pass the
 * request along, so the inner steps test the same caller again. Listings are narrowed by the
 * caller's rank, and updates use that narrowed view to decide which memberships may be dropped.
 */
#include "UserManagerI.h"


#include "ACLManagerI.h"
#include <korrin/AccessRightsHelper.h>
#include "AuthManagerI.h"
#include "Constants.h"
#include "HSetManagerI.h"
#include "MasterI.h"
#include "RequireNotNull.h"
#include "SessionManagerI.h"
#include "SqlUserStorage.h"

#include <korrin/Logging.h>

#include <IceUtil/Exception.h>

#include <QRegularExpression>
#include <QUuid>

namespace Korrin
{

// Takes ownership of storage once construction has finished. If the constructor throws, the
// destructor does not run and the storage still belongs to whoever passed it in.
UserManagerI::UserManagerI(SqlUserStorage* storage, const Ice::ObjectAdapterPtr& adapter)
    : _storage(storage), _adapter(adapter)
{
    _identity.name = "userManager";
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // From here the adapter holds a reference to this servant and can dispatch requests to it, so
    // the members those requests use have to be set before this line.
    _adapter->add(this, _identity);
}

UserManagerI::~UserManagerI()
{
    delete _storage;
}

UserManagerPrx UserManagerI::proxy() const
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The cast is unchecked because the type is known here: the identity is the one this servant
    // was registered under, so no remote call is spent on asking.
    return UserManagerPrx::uncheckedCast(_adapter->createProxy(_identity));
}

Ice::Long UserManagerI::getUserId(const QString& name)
{
    return _storage->getUserId(name);
}

ApiKeyPtr UserManagerI::getApiKeyByKey(const QString& key)
{
    return _storage->getApiKeyByKey(key);
}

// Resolves the user behind a request through the session manager. The result is null when there is
// no master or session manager, and callers of this method must expect null.
UserPtr UserManagerI::_caller(const Ice::Current& current) const
{
    MasterI* master = MasterI::instance();
    return master && master->sessionManager() ? master->sessionManager()->userFromCurrent(current) : UserPtr();
}

bool UserManagerI::_testRight(const QString& rightName, const UserPtr& caller) const
{
    // Tests a right on user management as a whole, for operations such as adding that have no
    // stored object yet. The master is used unchecked here, unlike in _caller, so it must exist.
    return MasterI::instance()->aclManager()->testRight(UserManagerTarget, caller, rightName);
}

bool UserManagerI::_testRightForObject(const ACLTargetPtr& object, const QString& rightName,
                                       const UserPtr& caller) const
{
    return MasterI::instance()->aclManager()->testRightForObject(object, caller, rightName);
}

bool UserManagerI::_maySetHSet(Ice::Long setId, const UserPtr& caller) const
{
    if (!caller) {
        return true; // the server itself
    }
    MasterI* master = MasterI::instance();
    const HierarchicalSet set = master->hsetManager()->getHSet(setId);
    const HierarchicalSet top = master->hsetManager()->getHSet(master->aclManager()->_getUserTopHSetId(caller));
    // A lower rank number stands higher. With a top set of rank 1 the caller may use sets of rank
    // 1 or 2 but not one of rank 0; an id of -1 marks a set that was not found and refuses the
    // request.
    return set.id != -1 && top.id != -1 && set.rank >= top.rank;
}

UserPtr UserManagerI::getUser(Ice::Long id, const Ice::Current&)
{
    return _storage->getUser(id);
}

GroupPtr UserManagerI::getGroup(Ice::Long id, const Ice::Current&)
{
    return _storage->getGroup(id);
}

// The result reads the other way round from _caller: null lifts the restriction. A client whose
// top set has rank 0 gets null and lists everything, while user 7 with a top set of rank 2 gets
// its own record, so getUsers answers with 7 alone.
UserPtr UserManagerI::_restrictedCaller(const Ice::Current& current) const
{
    if (!SessionManagerI::isClientRequest(current)) {
        return UserPtr();
    }
    const UserPtr caller = _caller(current);
    MasterI* master = MasterI::instance();
    const HierarchicalSet top = master->hsetManager()->getHSet(master->aclManager()->_getUserTopHSetId(caller));
    // A caller without a known set is not a top-level caller.
    return top.id == -1 || top.rank > 0 ? caller : UserPtr();
}

LongList UserManagerI::_visibleUserIds(const Ice::Current& current) const
{
    const UserPtr restricted = _restrictedCaller(current);
    // The ids come from the caller's record rather than from a filtered scan, so a restricted
    // caller costs no pass over the storage.
    return restricted ? LongList{ restricted->id } : _storage->getUserIds();
}

LongList UserManagerI::_visibleGroupIds(const Ice::Current& current) const
{
    const UserPtr restricted = _restrictedCaller(current);
    return restricted ? restricted->groups : _storage->getGroupIds();
}

LongList UserManagerI::getUsers(const Ice::Current& current)
{
    return _visibleUserIds(current);
}

LongList UserManagerI::getGroups(const Ice::Current& current)
{
    return _visibleGroupIds(current);
}

// Reads each stored user until one matches, so the cost grows with the number of accounts. The
// comparison is exact, including case.
bool UserManagerI::_userNameExists(const QString& name)
{
    for (Ice::Long id : _storage->getUserIds()) {
        const UserPtr user = _storage->getUser(id);
        if (user && user->name == name) {
            return true;
        }
    }
    return false;
}

// ---- groups ----

Ice::Long UserManagerI::_addGroup(const GroupPtr& group, bool inCallerSet, const UserPtr& caller,
                                  const Ice::Current& current)
{
    // Shared by addGroup and addUser, and does no right test for the group itself: the public
    // method must have tested its own right before. Returns the new id, or 0 when the storage
    // refuses the group.
    requireNotNull(group);
    if (inCallerSet) {
        requireNotNull(caller);
        // Overwrites whatever set the client sent. addUser passes false instead, because a main
        // group takes the set of the new account and not that of its creator.
        group->hSetId = caller->hSetId;
    }
    // The copy has to be taken before the list is cleared. The clearing changes the object that
    // was passed in, so its owner sees an empty member list afterwards.
    const LongList members = group->members;
    // Memberships are added one by one below, each under its own right.
    group->members.clear();
    const Ice::Long id = _storage->addGroup(group);
    if (id == 0) {
        return 0;
    }
    // Announced before the members are added, so the groupChanged signals sent by addUserToGroup
    // concern a group that listeners already know.
    emit groupAdded(id);
    for (Ice::Long userId : members) {
        // A refused or failed membership does not undo the group; the id is still returned.
        addUserToGroup(userId, id, current);
    }
    return id;
}

Ice::Long UserManagerI::addGroup(const GroupPtr& group, const Ice::Current& current)
{
    requireNotNull(group);
    const UserPtr caller = _caller(current);
    if (!_testRight(RightGroupAdd, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("addGroup: permission denied");
        return 0;
    }
    return _addGroup(group, true, caller, current);
}

bool UserManagerI::updateGroup(const GroupPtr& group, const Ice::Current& current)
{
    requireNotNull(group);
    // The right is tested on the stored record, not on the one received, because the client fills
    // in the latter and could name another set in it.
    const GroupPtr stored = _storage->getGroup(group->id);
    if (!stored) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateGroup: no group with id %1").arg(group->id);
        return false;
    }
    const UserPtr caller = _caller(current);
    if (!_testRightForObject(stored, RightGroupEdit, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateGroup: permission denied");
        return false;
    }
    // Moving a group needs more than the edit right: the new set must exist and must not stand
    // above the caller. An unchanged set is not tested, so a group can be edited where it is.
    if (group->hSetId != stored->hSetId && !_maySetHSet(group->hSetId, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateGroup: permission denied");
        return false;
    }
    if (!_storage->updateGroup(group)) {
        return false;
    }
    // The caller sends the members it can see: those it cannot see stay.
    const LongList visible = _visibleUserIds(current);
    // For example, the stored members are 1, 2 and 3, and a restricted caller with id 1 sends only
    // 4. Member 1 is visible and missing, so it is removed; 2 and 3 are not visible and stay; 4 is
    // added by the next loop. Each step still needs the right to remove or add members.
    for (Ice::Long userId : stored->members) {
        if (!group->members.contains(userId) && visible.contains(userId)) {
            removeUserFromGroup(userId, group->id, current);
        }
    }
    for (Ice::Long userId : group->members) {
        if (!stored->members.contains(userId)) {
            addUserToGroup(userId, group->id, current);
        }
    }
    emit groupChanged(group->id);
    // True means that the group record was written. The results of the single membership changes
    // are not part of it.
    return true;
}

bool UserManagerI::deleteGroup(Ice::Long id, const Ice::Current& current)
{
    const GroupPtr stored = _storage->getGroup(id);
    if (!stored) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteGroup: no group with id %1").arg(id);
        return false;
    }
    const UserPtr caller = _caller(current);
    if (!_testRightForObject(stored, RightGroupDelete, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteGroup: permission denied");
        return false;
    }
    // Members have to be removed first, each under the right for that, so deleting a group cannot
    // be used to drop memberships unnoticed.
    if (!stored->members.isEmpty()) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteGroup: the group is not empty");
        return false;
    }
    if (!_storage->deleteGroup(id)) {
        return false;
    }
    ACLManagerI* acls = MasterI::instance()->aclManager();
    // The key is computed from the record loaded before the deletion, since the storage no longer
    // has the group at this point. Ice::emptyCurrent marks the call as the daemon's own rather
    // than the client's.
    acls->subjectRemoved(acls->targetKeyFromObject(stored), Ice::emptyCurrent);
    emit groupRemoved(id);
    return true;
}

// Adds one membership and is the step that addUser, updateUser, updateGroup and _addGroup rely on.
// The right is tested on the group, not on the user, so the right to edit an account alone does
// not let a caller put it into a group.
bool UserManagerI::addUserToGroup(Ice::Long userId, Ice::Long groupId, const Ice::Current& current)
{
    const GroupPtr group = _storage->getGroup(groupId);
    if (!group) {
        qCWarning(lcKorrinUsers).noquote() << tr("addUserToGroup: no group with id %1").arg(groupId);
        return false;
    }
    if (!_testRightForObject(group, RightGroupUsersAdd, _caller(current))) {
        qCWarning(lcKorrinUsers).noquote() << tr("addUserToGroup: permission denied");
        return false;
    }
    if (!_storage->getUser(userId)) {
        qCWarning(lcKorrinUsers).noquote() << tr("addUserToGroup: no user with id %1").arg(userId);
        return false;
    }
    if (!_storage->addUserToGroup(userId, groupId)) {
        return false;
    }
    // A membership shows in both records, the user's list of groups and the group's list of
    // members, so both are announced.
    emit userChanged(userId);
    emit groupChanged(groupId);
    return true;
}

bool UserManagerI::removeUserFromGroup(Ice::Long userId, Ice::Long groupId, const Ice::Current& current)
{
    const GroupPtr group = _storage->getGroup(groupId);
    if (!group) {
        qCWarning(lcKorrinUsers).noquote() << tr("removeUserFromGroup: no group with id %1").arg(groupId);
        return false;
    }
    // Removing has its own right: a caller who may add members to a group may still be refused
    // here.
    if (!_testRightForObject(group, RightGroupUsersRemove, _caller(current))) {
        qCWarning(lcKorrinUsers).noquote() << tr("removeUserFromGroup: permission denied");
        return false;
    }
    if (!_storage->getUser(userId)) {
        qCWarning(lcKorrinUsers).noquote() << tr("removeUserFromGroup: no user with id %1").arg(userId);
        return false;
    }
    if (!_storage->removeUserFromGroup(userId, groupId)) {
        return false;
    }
    emit userChanged(userId);
    emit groupChanged(groupId);
    return true;
}

// ---- API keys ----

Ice::Long UserManagerI::addApiKey(const ApiKeyPtr& key, const Ice::Current& current)
{
    requireNotNull(key);
    const UserPtr caller = _caller(current);
    const UserPtr owner = _storage->getUser(key->userId);
    if (!owner) {
        qCWarning(lcKorrinUsers).noquote() << tr("addApiKey: unable to find user with id %1").arg(key->userId);
        return 0;
    }
    // The caller's id is read below and the caller is later granted rights on the key, so a
    // request without a user cannot add one.
    requireNotNull(caller);
    // Users add keys for themselves without a special right: user 5 adding a key for user 5 is not
    // tested, while user 5 adding one for user 8 needs RightApiKeyAdd.
    if (owner->id != caller->id && !_testRight(RightApiKeyAdd, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("addApiKey: permission denied");
        return 0;
    }
    // Replaces any key text the client sent. QUuid writes the value in braces, and removing them
    // leaves the 36 characters of digits and hyphens.
    key->key = QUuid::createUuid().toString().remove(QRegularExpression(QStringLiteral("\\{|\\}")));
    // The key lives in the set of its owner, even when somebody else creates it.
    key->hSetId = owner->hSetId;
    const Ice::Long id = _storage->addApiKey(key);
    if (id == 0) {
        return 0;
    }
    // The key is read back so that the rights are granted on the record as stored, with its final
    // id.
    MasterI::instance()->grantNewApiKeyRights(_storage->getApiKey(id), caller);
    // The overload with the id is the base's pushed signal; the one with the key text is the
    // servant's own, for listeners inside the daemon that know a key by its text.
    emit apiKeyAdded(id);
    emit apiKeyAdded(key->key);
    return id;
}

ApiKeyPtr UserManagerI::getApiKey(Ice::Long id, const Ice::Current& current)
{
    const ApiKeyPtr stored = _storage->getApiKey(id);
    if (!stored) {
        qCWarning(lcKorrinUsers).noquote() << tr("getApiKey: no API key with id %1").arg(id);
        return ApiKeyPtr();
    }
    // Reading a key asks for the edit right, as the record contains the key text. A refusal gives
    // null without a log entry, so a client cannot tell it from an unknown id.
    if (_testRightForObject(stored, RightApiKeyEdit, _caller(current))) {
        return stored;
    }
    return ApiKeyPtr();
}

bool UserManagerI::updateApiKey(const ApiKeyPtr& key, const Ice::Current& current)
{
    requireNotNull(key);
    const ApiKeyPtr stored = _storage->getApiKey(key->id);
    if (!stored) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateApiKey: no API key %1").arg(key->id);
        return false;
    }
    if (!_testRightForObject(stored, RightApiKeyEdit, _caller(current))) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateApiKey: permission denied");
        return false;
    }
    if (!_storage->updateApiKey(key)) {
        return false;
    }
    emit apiKeyChanged(key->id);
    return true;
}

bool UserManagerI::deleteApiKey(Ice::Long id, const Ice::Current& current)
{
    const ApiKeyPtr stored = _storage->getApiKey(id);
    if (!stored) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteApiKey: no API key with id %1").arg(id);
        return false;
    }
    if (!_testRightForObject(stored, RightApiKeyDelete, _caller(current))) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteApiKey: permission denied");
        return false;
    }
    if (!_storage->deleteApiKey(id)) {
        return false;
    }
    // Drops the owner's list for the key. For key 12 of user 5 the target is k.12 and the subject
    // u.5. The owner's id and the key text come from the record loaded before the deletion.
    MasterI::instance()->aclManager()->removeACL(QStringLiteral("k.%1").arg(id),
                                                 QStringLiteral("u.%1").arg(stored->userId), Ice::emptyCurrent);
    emit apiKeyRemoved(id);
    emit apiKeyRemoved(stored->key);
    return true;
}

LongList UserManagerI::getApiKeys(const Ice::Current& current)
{
    const UserPtr caller = _caller(current);
    LongList ids;
    for (Ice::Long id : _storage->getApiKeyIds()) {
        // Built-in keys are left out before any right is looked at, so even a caller with every
        // right does not see them here, and deleteUser does not reach them through this list.
        if (_storage->isBuiltinApiKey(id)) {
            continue;
        }
        const ApiKeyPtr key = _storage->getApiKey(id);
        if (key && _testRightForObject(key, RightApiKeyEdit, caller)) {
            ids.append(id);
        }
    }
    return ids;
}

// ---- user accounts ----

Ice::Long UserManagerI::addUser(const UserPtr& user, const QString& password, const Ice::Current& current)
{
    requireNotNull(user);
    const UserPtr caller = _caller(current);
    if (!_testRight(RightUserAdd, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("addUser: permission denied");
        return 0;
    }
    // A main group with the user's name is created further down, so a group that already carries
    // the name stops the call. The search covers the groups this request may list.
    for (Ice::Long groupId : getGroups(current)) {
        const GroupPtr group = _storage->getGroup(groupId);
        if (group && group->name == user->name) {
            qCCritical(lcKorrinUsers).noquote()
                << QObject::tr("There is already a group with the name %1, you cannot create a user with the same name")
                       .arg(group->name);
            return 0;
        }
    }
    if (password.isEmpty()) {
        qCCritical(lcKorrinUsers).noquote() << QObject::tr("Can't add a user with an empty password");
        return 0;
    }
    // Names identify accounts at login: they stay unique.
    if (_storage->getUserId(user->name) != 0) {
        qCWarning(lcKorrinUsers).noquote() << tr("addUser: a user named %1 already exists").arg(user->name);
        return 0;
    }
    MasterI* master = MasterI::instance();
    // An id of -1 asks for the default, the last ranked set. That choice is the server's own and
    // is not tested; a set named by the client is.
    if (user->hSetId == -1) {
        user->hSetId = master->hsetManager()->getLastRankedHSetId();
    } else if (!_maySetHSet(user->hSetId, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("addUser: permission denied");
        return 0;
    }

    GroupPtr mainGroup = new Group;
    mainGroup->id = 0;
    mainGroup->name = user->name;
    mainGroup->hSetId = user->hSetId;
    // The new account brings its own group, so _addGroup is called directly and RightGroupAdd is
    // not asked for. The group has no members yet, so the empty request is not used for any
    // membership test.
    const Ice::Long mainGroupId = _addGroup(mainGroup, false, caller, Ice::emptyCurrent);
    if (mainGroupId == 0) {
        qCWarning(lcKorrinUsers).noquote() << tr("addUser: unable to add main group for user %1").arg(user->name);
        return 0;
    }

    // The memberships the client asked for are made by addUserToGroup
    // below, each under the caller's right; until then the stored account
    // belongs to no group.
    const LongList requestedGroups = user->groups;
    user->groups.clear();
    const Ice::Long id = _storage->addUser(user);
    if (id == 0) {
        // The group was stored before the account, so it is handed to deleteGroup when the account
        // cannot be stored. It has no members at this point, which deleteGroup requires.
        deleteGroup(mainGroupId, current);
        return 0;
    }
    emit userAdded(id);
    for (Ice::Long groupId : requestedGroups) {
        // A group that refuses the caller is skipped; the account is still created without it.
        addUserToGroup(id, groupId, current);
    }
    addUserToGroup(id, mainGroupId, current);

    // The password is set by user name, so the account must be stored first. On failure the
    // account is passed to deleteUser and the client gets 0.
    if (!master->authManager()->setPassword(user->name.toStdString(), password.toStdString(), caller)) {
        deleteUser(id, current);
        return 0;
    }
    // Comes last and reads both records again, so that they include the memberships made above.
    master->grantNewUserRights(_storage->getUser(id), _storage->getGroup(mainGroupId), caller);
    return id;
}

// Creates count accounts named after the given one and returns their ids. It stops at the first
// failure and returns those made so far, which remain; a count of zero or less gives an empty
// list.
LongList UserManagerI::cloneUser(const UserPtr& user, Ice::Int count, const QString& password,
                                 const Ice::Current& current)
{
    requireNotNull(user);
    LongList ids;
    const QString baseName = user->name;
    int made = 0;
    int tried = 0;
    while (made < count) {
        UserPtr copy = UserPtr::dynamicCast(user->ice_clone());
        copy->id = 0;
        do {
            // The number keeps rising over all copies, so a name is not tried twice. With the name
            // demo, a count of 2 and an existing demo_1, the copies become demo_2 and demo_3.
            ++tried;
            copy->name = QStringLiteral("%1_%2").arg(baseName).arg(tried);
        } while (_userNameExists(copy->name));
        // The copies do not inherit the memberships of the template; addUser gives each its own
        // main group. The set is kept, and addUser tests it like one sent by a client.
        copy->groups.clear();
        const Ice::Long id = addUser(copy, password, current);
        if (id == 0) {
            qCCritical(lcKorrinUsers).noquote() << tr("Error while cloning user number %1 / %2").arg(made).arg(count);
            break;
        }
        ids.append(id);
        ++made;
    }
    return ids;
}

bool UserManagerI::updateUser(const UserPtr& user, const QString& password, const Ice::Current& current)
{
    requireNotNull(user);
    const UserPtr caller = _caller(current);
    const UserPtr stored = _storage->getUser(user->id);
    if (!stored) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateUser: no user with id %1").arg(user->id);
        return false;
    }
    if (!_testRightForObject(stored, RightUserEdit, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateUser: permission denied");
        return false;
    }
    const bool isCaller = caller && caller->id == user->id;
    // Users cannot change the enabled state of the account they are working with, whatever rights
    // they hold, and so cannot lock themselves out.
    if (user->isEnabled != stored->isEnabled && isCaller) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateUser: trying to disable current user's account. Forbidden...");
        return false;
    }
    // Nobody moves their own account to another set, not even a lower one. For other accounts the
    // new set must pass the same test as for a new user.
    if (user->hSetId != stored->hSetId && (isCaller || !_maySetHSet(user->hSetId, caller))) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateUser: trying to change the hierarchical set. Forbidden...");
        return false;
    }
    // Looked up only when the name changes; otherwise the search would find the account itself and
    // refuse every edit.
    if (user->name != stored->name && _storage->getUserId(user->name) != 0) {
        qCWarning(lcKorrinUsers).noquote() << tr("updateUser: a user named %1 already exists").arg(user->name);
        return false;
    }
    if (!_storage->updateUser(user)) {
        return false;
    }
    // The caller sends the groups it can see: memberships of the others stay.
    const LongList visible = _visibleGroupIds(current);
    // Works like the member loops in updateGroup, seen from the user's side: a group missing from
    // the sent list is left only if the caller can see it, and each change is tested on the group
    // concerned.
    for (Ice::Long groupId : stored->groups) {
        if (!user->groups.contains(groupId) && visible.contains(groupId)) {
            removeUserFromGroup(user->id, groupId, current);
        }
    }
    for (Ice::Long groupId : user->groups) {
        if (!stored->groups.contains(groupId)) {
            addUserToGroup(user->id, groupId, current);
        }
    }
    emit userChanged(user->id);
    if (user->isEnabled != stored->isEnabled) {
        emit userDisabled(user->id);
    }
    if (user->name != stored->name) {
        emit userRenamed(stored->name, user->name);
    }
    // An empty password means that it stays as it is. The new name is used, so this has to follow
    // the storage update; if it fails, the changes above remain although the result is false.
    if (!password.isEmpty()
        && !MasterI::instance()->authManager()->setPassword(user->name.toStdString(), password.toStdString(),
                                                            caller)) {
        qCCritical(lcKorrinUsers).noquote() << QObject::tr("Unable to change password for %1").arg(user->name);
        return false;
    }
    return true;
}

bool UserManagerI::deleteUser(Ice::Long id, const Ice::Current& current)
{
    const UserPtr caller = _caller(current);
    // Must come before the comparison below, which reads the caller's id. Requests without a user
    // cannot delete accounts.
    requireNotNull(caller);
    if (id == caller->id) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteUser: trying to delete current user's account. Forbidden...");
        return false;
    }
    const UserPtr stored = _storage->getUser(id);
    if (!stored) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteUser: no user with id %1").arg(id);
        return false;
    }
    if (!_testRightForObject(stored, RightUserDelete, caller)) {
        qCWarning(lcKorrinUsers).noquote() << tr("deleteUser: permission denied");
        return false;
    }
    // Keys go before the account while their owner still exists. The list holds those the caller
    // may edit, and deleteApiKey tests the delete right for each one.
    for (Ice::Long keyId : getApiKeys(current)) {
        const ApiKeyPtr key = getApiKey(keyId, current);
        if (key && key->userId == id) {
            deleteApiKey(keyId, current);
        }
    }
    const QString name = stored->name;
    if (!_storage->deleteUser(id)) {
        return false;
    }
    ACLManagerI* acls = MasterI::instance()->aclManager();
    acls->subjectRemoved(acls->targetKeyFromObject(stored), Ice::emptyCurrent);
    for (Ice::Long groupId : stored->groups) {
        // Read again after the deletion, so that the member list no longer depends on the deleted
        // account. A group with the user's name that is now empty is taken for the main group: for
        // user demo in demo and staff, demo goes to deleteGroup and staff is only announced as
        // changed.
        const GroupPtr group = _storage->getGroup(groupId);
        if (group && group->name == name && group->members.isEmpty()) {
            deleteGroup(groupId, current);
        } else {
            emit groupChanged(groupId);
        }
    }
    // Sent in two forms because listeners differ: the base's pushed signal carries the id, the
    // servant's own carries the name.
    emit userRemoved(id);
    emit userRemoved(name);
    return true;
}

} // namespace Korrin
