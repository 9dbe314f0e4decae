/*
 * Decides who holds which right on a target and who may change the lists that say so. A right test
 * turns the user into subject keys and the object into target keys, then looks for one stored list
 * that grants the right; among set levels the smaller rank stands higher. Changes go through
 * _caller(), which tells client requests from the server's own, then through level and rights
 * checks that themselves rely on the right tests, and end in the storage, whose signals this class
 * relays.
 */
#include "ACLManagerI.h"

#include "ACLStorage.h"
#include <korrin/AccessRightsHelper.h>
#include "Constants.h"
#include "HSetManagerI.h"
#include "MasterI.h"
#include "SessionManagerI.h"
#include "UserManagerI.h"

#include <korrin/Logging.h>

#include <IceUtil/Exception.h>

namespace Korrin
{

ACLManagerI::ACLManagerI(ACLStorage* storage, HSetManagerI* hsetManager, UserManagerI* userManager,
                         const Ice::ObjectAdapterPtr& adapter)
    : _storage(storage), _hsetManager(hsetManager), _userManager(userManager), _adapter(adapter),
      _rightsHelper(new AccessRightsHelper(this))
{
    _identity.name = ACLManagerIdentity.toStdString();
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    _adapter->add(this, _identity);
}

ACLManagerI::~ACLManagerI() = default;

// The first registration of a type id wins: a repeat is logged and touches neither the map that
// getTargetTypes() publishes nor the helper, so the two stay in step.
void ACLManagerI::registerACLTargetType(const QString& sliceTypeId, const QString& typeName)
{
    if (_targetTypes.contains(sliceTypeId)) {
        qCWarning(lcKorrinAcl).noquote() << tr("ACL Target type '%1' is already registered.").arg(sliceTypeId);
        return;
    }
    _targetTypes.insert(sliceTypeId, typeName);
    _rightsHelper->registerTargetType(sliceTypeId, typeName);
}

void ACLManagerI::registerAccessRight(const QString& name)
{
    _rightsHelper->registerRight(name);
}

void ACLManagerI::initStorage()
{
    // Loading comes before the connects, so signals raised by it are not passed on. Call this
    // once: a second call would connect the slots again and announce each later change twice.
    _storage->load(_rightsHelper);
    QObject::connect(_storage, &ACLStorage::aclAdded, this, &ACLManagerI::_aclAddedSlot);
    QObject::connect(_storage, &ACLStorage::aclChanged, this, &ACLManagerI::_aclChangedSlot);
    QObject::connect(_storage, &ACLStorage::aclRemoved, this, &ACLManagerI::_aclRemovedSlot);
}

AccessRightsHelper* ACLManagerI::accessRightsHelper() const
{
    return _rightsHelper;
}

ACLManagerPrx ACLManagerI::proxy() const
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    return ACLManagerPrx::uncheckedCast(_adapter->createProxy(_identity));
}

AccessRightList ACLManagerI::getRegisteredRights(const Ice::Current&)
{
    return _rightsHelper->registeredRights();
}

StringStringMap ACLManagerI::getTargetTypes(const Ice::Current&)
{
    StringStringMap types;
    for (auto it = _targetTypes.constBegin(); it != _targetTypes.constEnd(); ++it) {
        types.insert(it.key(), it.value());
    }
    return types;
}

AccessControlList ACLManagerI::getACL(const QString& target, const QString& subject, const Ice::Current&)
{
    return _storage->getACL(target, subject);
}

QPair<QString, QString> ACLManagerI::_targetDetails(const ACLTargetPtr& object)
{
    QMutexLocker locker(&_helperMutex);
    return _rightsHelper->targetDetailsFromObject(object);
}

// Takes the same lock as _targetDetails(). QMutex is not recursive, so neither may be called with
// _helperMutex already held.
QString ACLManagerI::targetKeyFromObject(const ACLTargetPtr& object)
{
    QMutexLocker locker(&_helperMutex);
    return _rightsHelper->targetKeyFromObject(object);
}

// Runs from the narrowest key to the widest: the object itself, such as u.12 for type u and id 12,
// then the wildcard of its type, then the global one. Without a type or an id the list is empty,
// and a right test over it fails.
QStringList ACLManagerI::_targetsForObject(const ACLTargetPtr& object)
{
    const QPair<QString, QString> details = _targetDetails(object);
    if (details.first.isEmpty() || details.second.isEmpty()) {
        return QStringList();
    }
    return QStringList{ details.first + AclRightNameSeparator + details.second,
                        details.first + AclRightNameSeparator + AclTypeWildcard, AclGlobalWildcard };
}

StringList ACLManagerI::getSubjectsForTarget(const ACLTargetPtr& object, const Ice::Current&)
{
    const QPair<QString, QString> details = _targetDetails(object);
    if (details.first.isEmpty()) {
        return StringList();
    }
    return _storage->getSubjects(details.first + AclRightNameSeparator + details.second);
}

ACLList ACLManagerI::getACLsForTarget(const ACLTargetPtr& object)
{
    const QPair<QString, QString> details = _targetDetails(object);
    return _storage->getACLs(details.first + AclRightNameSeparator + details.second);
}

// Tells three cases apart: the server's own call gives null with refused false, and the permission
// checks are then skipped; a client with a known user gives that user; a client whose user cannot
// be found gives null with refused true. Testing the pointer alone would take the last case for
// the first.
UserPtr ACLManagerI::_caller(const Ice::Current& current, bool* refused)
{
    *refused = false;
    if (!SessionManagerI::isClientRequest(current)) {
        return UserPtr();
    }
    MasterI* master = MasterI::instance();
    const UserPtr caller =
        master && master->sessionManager() ? master->sessionManager()->userFromCurrent(current) : UserPtr();
    *refused = !caller;
    return caller;
}

bool ACLManagerI::setACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                         const Ice::Current& current)
{
    bool refused = false;
    const UserPtr caller = _caller(current, &refused);
    if (refused) {
        return false;
    }
    return _setACL(target, subject, rights, hsetId, caller, false);
}

bool ACLManagerI::setACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                         const UserPtr& user)
{
    return _setACL(target, subject, rights, hsetId, user, true);
}

bool ACLManagerI::removeACL(const QString& target, const QString& subject, const Ice::Current& current)
{
    bool refused = false;
    const UserPtr caller = _caller(current, &refused);
    if (refused) {
        return false;
    }
    // Comes before the permission test because _canUserUpdateAcl() answers true for a list that
    // does not exist.
    if (!_storage->hasACL(target, subject)) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("Could not locate Access Control List for key '%1/%2'").arg(target, subject);
        return false;
    }
    if (caller && !_canUserUpdateAcl(target, subject, caller)) {
        return false;
    }
    return _storage->removeACL(target, subject);
}

void ACLManagerI::targetRemoved(const QString& target, const Ice::Current& current)
{
    // Dropped without an error, since no rights check follows.
    if (SessionManagerI::isClientRequest(current)) {
        return;
    }
    _storage->targetRemoved(target);
}

void ACLManagerI::subjectRemoved(const QString& subject, const Ice::Current& current)
{
    if (SessionManagerI::isClientRequest(current)) {
        return;
    }
    _storage->subjectRemoved(subject);
}

bool ACLManagerI::testRightForObject(const ACLTargetPtr& object, const UserPtr& user, Ice::Long right,
                                     const Ice::Current&)
{
    const QPair<QString, QString> details = _targetDetails(object);
    if (details.first.isEmpty()) {
        qCCritical(lcKorrinAcl).noquote() << tr("Trying to test right for an unregistered object. Aborting...");
        return false;
    }
    const QStringList targets = _targetsForObject(object);
    const HierarchicalSet objectSet = _hsetManager->getHSet(object->hSetId);
    if (objectSet.id == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("Trying to test right for object with Id '%1' which has an invalid Hierachical set. Aborting...")
                   .arg(details.second);
        return false;
    }
    return _testRight(targets, user, right, objectSet.rank);
}

bool ACLManagerI::testRight(const QString& target, const UserPtr& user, Ice::Long right, const Ice::Current&)
{
    // Without an object there is no rank to compare with, so -1 switches off the level test of the
    // lists. The wildcard of the target's type is not asked, only the given key and the global
    // one.
    return _testRight(QStringList{ target, AclGlobalWildcard }, user, right, -1);
}

bool ACLManagerI::testRightForObject(const ACLTargetPtr& object, const UserPtr& user, const QString& rightName)
{
    const Ice::Long id = _rightsHelper->rightId(rightName);
    return id != 0 && testRightForObject(object, user, id, Ice::emptyCurrent);
}

bool ACLManagerI::testRight(const QString& target, const UserPtr& user, const QString& rightName)
{
    const Ice::Long id = _rightsHelper->rightId(rightName);
    return id != 0 && testRight(target, user, id, Ice::emptyCurrent);
}

// One list holding the right or an ancestor of it, for any pair of subject and target, is enough.
// No list can deny, so the order of the loops does not change the answer. A null user throws.
bool ACLManagerI::_testRight(const QStringList& targets, const UserPtr& user, Ice::Long right, Ice::Long maxRank)
{
    if (!user) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    QStringList subjects{ QStringLiteral("u.%1").arg(user->id) };
    for (Ice::Long group : user->groups) {
        subjects.append(QStringLiteral("g.%1").arg(group));
    }
    subjects.append(QStringLiteral("o"));

    const HierarchicalSet userSet = _hsetManager->getHSet(user->hSetId);
    if (userSet.id == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("Trying to test right for user with Id '%1' who has an invalid Hierachical set. Aborting...")
                   .arg(user->id);
        return false;
    }
    // The user's set counts as a subject only when it stands strictly above the object: with
    // maxRank 5 a user of rank 3 adds it, a user of rank 5 does not.
    if (userSet.rank < maxRank) {
        subjects.append(QStringLiteral("h.%1").arg(userSet.id));
    }

    const LongList chain = _rightsHelper->rightWithAncestors(right);
    for (const QString& subject : qAsConst(subjects)) {
        for (const QString& target : targets) {
            const AccessControlList acl = _storage->getACL(target, subject);
            if (acl.target.isEmpty()) {
                continue;
            }
            const HierarchicalSet aclSet = _hsetManager->getHSet(acl.hSetId);
            if (aclSet.id == -1) {
                qCWarning(lcKorrinAcl).noquote()
                    << tr("Trying to test an ACL with key '%1/%2' which has an invalid Hierachical set. Ignoring ACL...")
                           .arg(target, subject);
                continue;
            }
            // A list from a level below the object's does not apply to it: with maxRank 5 a list
            // of rank 6 is skipped, one of rank 5 counts.
            if (maxRank != -1 && aclSet.rank > maxRank) {
                qCWarning(lcKorrinAcl).noquote()
                    << tr("Found an invalid ACL which match key '%1/%2'. Ignoring ACL...").arg(target, subject);
                continue;
            }
            for (Ice::Long id : chain) {
                if (acl.rights.contains(id)) {
                    return true;
                }
            }
        }
    }
    return false;
}

Ice::Long ACLManagerI::_getUserTopHSetId(const UserPtr& user)
{
    if (!user) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // A set that does not exist never counts, least of all as the top one.
    HierarchicalSet best = _hsetManager->getHSet(user->hSetId);
    // A tie keeps the earlier set. Own rank 4 with groups of rank 2 and 3 moves to 2 and stays
    // there. A group that cannot be fetched throws instead of being skipped.
    for (Ice::Long groupId : user->groups) {
        const GroupPtr group = _userManager->getGroup(groupId, Ice::emptyCurrent);
        if (!group) {
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        const HierarchicalSet set = _hsetManager->getHSet(group->hSetId);
        if (set.id != -1 && (best.id == -1 || set.rank < best.rank)) {
            best = set;
        }
    }
    return best.id;
}

bool ACLManagerI::_holdsRights(const QString& target, const LongList& rights, const UserPtr& user)
{
    for (Ice::Long right : rights) {
        if (!testRight(target, user, right, Ice::emptyCurrent)) {
            return false;
        }
    }
    return true;
}

bool ACLManagerI::_canUserUpdateAcl(const QString& target, const QString& subject, const UserPtr& user)
{
    const AccessControlList acl = _storage->getACL(target, subject);
    if (acl.target.isEmpty()) {
        return true;
    }
    const HierarchicalSet aclSet = _hsetManager->getHSet(acl.hSetId);
    const HierarchicalSet userSet = _hsetManager->getHSet(_getUserTopHSetId(user));
    const QPair<AccessRightsHelper::SubjectType, Ice::Long> parsed = _rightsHelper->subjectFromString(subject);
    bool allowed = true;
    if (userSet.id == -1) {
        allowed = false;
    } else if (parsed.first == AccessRightsHelper::SubjectUser && parsed.second == user->id && userSet.rank != 0) {
        // The list naming the caller as a user is closed to it unless its top rank is 0. Lists of
        // its groups are not caught by this test.
        allowed = false;
    } else if (aclSet.id != -1 && aclSet.rank < userSet.rank) {
        // The stored list stands above the caller: list rank 1 against caller rank 2 is refused,
        // rank 2 is not. A list whose set does not exist skips this test but still has to pass the
        // one on rights.
        allowed = false;
    } else if (!_holdsRights(target, acl.rights, user)) {
        // Somebody else's list: only a caller holding all it grants may
        // change or remove it.
        allowed = false;
    }
    if (!allowed) {
        qCWarning(lcKorrinAcl).noquote()
            << tr("User '%1' is trying to update an unauthorized Access Control List with key '%2/%3'.")
                   .arg(user->name, target, subject);
    }
    return allowed;
}

bool ACLManagerI::_setACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                          const UserPtr& user, bool silent)
{
    const bool exists = _storage->hasACL(target, subject);
    // Keeps empty lists out of the storage. The false returned here says only that nothing was
    // stored.
    if (!exists && rights.isEmpty()) {
        qCDebug(lcKorrinAcl).noquote()
            << tr("Skipping empty Access Control List insert (giving no rights) for %1/%2 because it already has no rights.")
                   .arg(target, subject);
        return false;
    }
    // A null user skips this whole block, the default level included, so an hsetId of -1 then
    // reaches the storage as given.
    if (user) {
        // The default is the user's own set, while the check below uses its top set. With own rank
        // 4 and a group of rank 2 the list gets rank 4, which is not above 2 and passes.
        if (hsetId == -1) {
            hsetId = user->hSetId;
        }
        const HierarchicalSet userSet = _hsetManager->getHSet(_getUserTopHSetId(user));
        if (userSet.id == -1) {
            qCCritical(lcKorrinAcl).noquote()
                << tr("Trying to set an Access Control List by a user with Id '%1' who has an invalid Hierachical set. Aborting...")
                       .arg(user->id);
            return false;
        }
        const HierarchicalSet aclSet = _hsetManager->getHSet(hsetId);
        if (aclSet.id == -1) {
            qCCritical(lcKorrinAcl).noquote()
                << tr("Trying to set an Access Control List (Key '%1/%2') with an invalid Hierachical set. Aborting...")
                       .arg(target, subject);
            return false;
        }
        // Tests the level asked for; _canUserUpdateAcl() tests the level already stored. Both are
        // needed, or a caller could take over a higher list by naming a lower set for it.
        if (aclSet.rank < userSet.rank) {
            qCWarning(lcKorrinAcl).noquote()
                << tr("Could not set an Access Control List with an unauthorized Hierarchical Set level.");
            return false;
        }
        if (exists && !_canUserUpdateAcl(target, subject, user)) {
            return false;
        }
        // Nobody grants a right it does not hold itself.
        if (!_holdsRights(target, rights, user)) {
            qCWarning(lcKorrinAcl).noquote()
                << tr("User '%1' is trying to grant rights it does not hold with key '%2/%3'.")
                       .arg(user->name, target, subject);
            return false;
        }
    }
    if (exists) {
        // An empty set of rights clears the key: the list is removed, not kept empty. The rights
        // check above passes trivially for it, so for a user the hold on the old rights is what
        // counts.
        if (rights.isEmpty()) {
            return _storage->removeACL(target, subject);
        }
        return _storage->updateACL(target, subject, rights, hsetId);
    }
    // Only an insert carries silent to the storage; the update and removal above do not.
    return _storage->addACL(target, subject, rights, hsetId, silent);
}

// Repeats the storage's signal as this object's own, so listeners need not know the storage. The
// two slots below do the same.
void ACLManagerI::_aclAddedSlot(QString target, QString subject)
{
    emit aclAdded(target, subject);
}

void ACLManagerI::_aclChangedSlot(QString target, QString subject)
{
    emit aclChanged(target, subject);
}

void ACLManagerI::_aclRemovedSlot(QString target, QString subject)
{
    emit aclRemoved(target, subject);
}

} // namespace Korrin
