/*
 * Keeps access-control lists in a hash by (target, subject), plus an index from each target to its
 * subjects, and lets a subclass persist them. One read-write lock covers both containers. Adding,
 * updating and removing ask the subclass's table first and touch memory only when that succeeded,
 * so a failed write leaves the cache as it was. Each subject stands once in its target's index
 * entry, and an entry that runs empty is erased.
 */
#include "ACLStorage.h"

#include "LogCategories.h"

#include <QReadLocker>
#include <QWriteLocker>

namespace Korrin
{

using Server::lcKorrinAcl;

namespace
{
AccessControlList makeAcl(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId)
{
    AccessControlList acl;
    acl.target = target;
    acl.subject = subject;
    acl.rights = rights;
    acl.hSetId = hsetId;
    return acl;
}
} // namespace

ACLStorage::ACLStorage(QObject* parent) : QObject(parent), _rightsHelper(nullptr) {}

// The subclass fills the cache from _storageLoad() while the write lock is held here. It has to
// use _insertACL() for that, since addACL() would wait for the same lock, which is not recursive.
void ACLStorage::load(AccessRightsHelper* helper)
{
    QWriteLocker locker(&_lock);
    // Set before loading, so that the subclass can already translate right names while it reads
    // its rows.
    _rightsHelper = helper;
    _storageLoad();
}

bool ACLStorage::hasACL(const QString& target, const QString& subject)
{
    QReadLocker locker(&_lock);
    return _acls.contains(Key(target, subject));
}

AccessControlList ACLStorage::getACL(const QString& target, const QString& subject)
{
    QReadLocker locker(&_lock);
    const auto it = _acls.constFind(Key(target, subject));
    if (it == _acls.constEnd()) {
        AccessControlList empty;
        empty.hSetId = 0;
        return empty;
    }
    return it.value();
}

ACLList ACLStorage::getACLs(const QString& target)
{
    QReadLocker locker(&_lock);
    ACLList result;
    // value() leaves the hash alone for an unknown target, which is what a read lock permits;
    // operator[] would insert an empty entry.
    const QStringList subjects = _subjectsByTarget.value(target);
    for (const QString& subject : subjects) {
        result.append(_acls.value(Key(target, subject)));
    }
    return result;
}

StringList ACLStorage::getSubjects(const QString& target)
{
    QReadLocker locker(&_lock);
    return _subjectsByTarget.value(target);
}

bool ACLStorage::_insertACL(const AccessControlList& acl, bool silent)
{
    const Key key(acl.target, acl.subject);
    if (_acls.contains(key)) {
        qCWarning(lcKorrinAcl).noquote()
            << tr("Duplicate Access Control List found for key '%1/%2'.").arg(acl.target, acl.subject);
        return false;
    }
    _acls.insert(key, acl);
    _subjectsByTarget[acl.target].append(acl.subject);
    if (!silent) {
        // The signal goes out with the write lock still held, so a directly connected slot must
        // not call back into this object.
        emit aclAdded(acl.target, acl.subject);
    }
    return true;
}

bool ACLStorage::addACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId,
                        bool silent)
{
    QWriteLocker locker(&_lock);
    const AccessControlList acl = makeAcl(target, subject, rights, hsetId);
    // A pair that is already stored is refused before the table is touched:
    // removing a second row afterwards would remove the first one too.
    if (_acls.contains(Key(target, subject))) {
        qCWarning(lcKorrinAcl).noquote()
            << tr("Duplicate Access Control List found for key '%1/%2'.").arg(target, subject);
        return false;
    }
    if (!_storageAddAcl(acl)) {
        return false;
    }
    // Should the cache refuse the list after all, the row just written is taken out again, so that
    // table and memory stay equal.
    if (!_insertACL(acl, silent)) {
        _storageRemoveAcl(target, subject);
        return false;
    }
    return true;
}

bool ACLStorage::updateACL(const QString& target, const QString& subject, const LongList& rights, Ice::Long hsetId)
{
    QWriteLocker locker(&_lock);
    const Key key(target, subject);
    // Only a stored pair can be replaced: the table has no row to update
    // for any other, and the list would vanish at the next start.
    if (!_acls.contains(key)) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not locate Access Control List for key '%1/%2'").arg(target, subject);
        return false;
    }
    const AccessControlList acl = makeAcl(target, subject, rights, hsetId);
    if (!_storageUpdateAcl(acl)) {
        return false;
    }
    // Replaces the value under an existing key; the subject index already names this pair and
    // needs no change.
    _acls.insert(key, acl);
    emit aclChanged(target, subject);
    return true;
}

bool ACLStorage::removeACL(const QString& target, const QString& subject)
{
    QWriteLocker locker(&_lock);
    if (!_storageRemoveAcl(target, subject)) {
        return false;
    }
    auto it = _subjectsByTarget.find(target);
    if (it != _subjectsByTarget.end()) {
        it->removeAll(subject);
        // With subjects [a, b], removing a leaves [b]; removing b as well drops the target's entry
        // altogether.
        if (it->isEmpty()) {
            _subjectsByTarget.erase(it);
        }
    }
    _acls.remove(Key(target, subject));
    emit aclRemoved(target, subject);
    return true;
}

void ACLStorage::subjectRemoved(const QString& subject)
{
    QWriteLocker locker(&_lock);
    if (!_storageRemoveSubject(subject)) {
        return;
    }
    // The index is walked because the hash cannot be searched by subject alone. erase() returns
    // the next position, so the iterator advances only in the other branch.
    for (auto it = _subjectsByTarget.begin(); it != _subjectsByTarget.end();) {
        if (it->removeAll(subject) > 0) {
            _acls.remove(Key(it.key(), subject));
        }
        if (it->isEmpty()) {
            it = _subjectsByTarget.erase(it);
        } else {
            ++it;
        }
    }
}

void ACLStorage::targetRemoved(const QString& target)
{
    Q_UNUSED(target);
    qCDebug(lcKorrinAcl) << "TODO: ACLStorage::targetRemoved";
}

} // namespace Korrin
