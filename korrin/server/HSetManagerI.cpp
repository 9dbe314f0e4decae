/*
 * Puts the ladder of sets behind an Ice servant. Calls that change it pass _mayChange() first and
 * then go to the storage, while reads go there directly. The answer to the caller is the storage's
 * return value; the news of a change takes another path, from the storage's signals through the
 * private slots to this object's own signals. A refused change is logged and answered with -1 or
 * false, not with an exception.
 */
#include "HSetManagerI.h"

#include "ACLManagerI.h"
#include "Constants.h"
#include "HSetStorage.h"
#include "MasterI.h"
#include "SessionManagerI.h"

#include <korrin/Logging.h>

#include <IceUtil/Exception.h>

namespace Korrin
{

HSetManagerI::HSetManagerI(HSetStorage* storage, const Ice::ObjectAdapterPtr& adapter)
    : _storage(storage), _adapter(adapter)
{
    _identity.name = HSetManagerIdentity.toStdString();
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    _adapter->add(this, _identity);
    // With Qt's default connection type a relay slot runs at once if the change is made in this
    // object's thread, and is queued to that thread otherwise. Run at once, it is still inside the
    // storage's write lock, so whatever is connected directly behind it must not call the storage.
    QObject::connect(_storage, &HSetStorage::hSetAdded, this, &HSetManagerI::_hSetAddedSlot);
    QObject::connect(_storage, &HSetStorage::hSetChanged, this, &HSetManagerI::_hSetChangedSlot);
    QObject::connect(_storage, &HSetStorage::hSetRemoved, this, &HSetManagerI::_hSetRemovedSlot);
    // Loading calls virtual methods of the storage's subclass, so it has to wait until the storage
    // is fully constructed and cannot be done in the base constructor.
    _storage->_init();
}

HSetManagerI::~HSetManagerI() = default;

// Calls that did not come from a client pass unchecked. For a client everything must be present:
// without a master, session manager, ACL manager or known user the answer is no.
bool HSetManagerI::_mayChange(const Ice::Current& current, const char* operation) const
{
    // The ladder decides every rank comparison of the framework: a client
    // changes it only when it holds the root right on every target.
    if (!SessionManagerI::isClientRequest(current)) {
        return true;
    }
    MasterI* master = MasterI::instance();
    SessionManagerI* sessions = master ? master->sessionManager() : nullptr;
    ACLManagerI* acls = master ? master->aclManager() : nullptr;
    const UserPtr caller = sessions ? sessions->userFromCurrent(current) : UserPtr();
    if (caller && acls && acls->testRight(AclGlobalWildcard, caller, AclRightRoot)) {
        return true;
    }
    qCWarning(lcKorrinAcl).noquote() << tr("%1: permission denied").arg(QLatin1String(operation));
    return false;
}

Ice::Long HSetManagerI::addHSet(Ice::Long rank, const QString& name, const QString& description,
                                const Ice::Current& current)
{
    if (!_mayChange(current, "addHSet")) {
        return -1;
    }
    return _storage->addHSet(rank, name, description);
}

bool HSetManagerI::updateHSet(const HierarchicalSet& hSet, const Ice::Current& current)
{
    if (!_mayChange(current, "updateHSet")) {
        return false;
    }
    return _storage->updateHSet(hSet);
}

bool HSetManagerI::removeHSet(Ice::Long id, const Ice::Current& current)
{
    if (!_mayChange(current, "removeHSet")) {
        return false;
    }
    return _storage->removeHSet(id);
}

// An unknown id yields a set whose id is -1, so callers test the id.
HierarchicalSet HSetManagerI::getHSet(Ice::Long id, const Ice::Current&)
{
    return _storage->getHSet(id);
}

HierarchicalSetList HSetManagerI::getHSets(const Ice::Current&)
{
    return _storage->getHSets();
}

HSetManagerPrx HSetManagerI::proxy() const
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The unchecked cast makes no remote call; the servant was registered under this identity in
    // the constructor.
    return HSetManagerPrx::uncheckedCast(_adapter->createProxy(_identity));
}

Ice::Long HSetManagerI::getLastRankedHSetId()
{
    return _storage->getLastRankedHSetId();
}

Ice::Long HSetManagerI::getFirstRankedHSetId()
{
    return _storage->getFirstRankedHSetId();
}

// The ids come in the storage's hash order, not by rank.
LongList HSetManagerI::getHSetIds()
{
    LongList ids;
    for (const HierarchicalSet& set : getHSets()) {
        ids.append(set.id);
    }
    return ids;
}

void HSetManagerI::_hSetAddedSlot(qlonglong hSetId)
{
    emit hSetAdded(hSetId);
}

void HSetManagerI::_hSetChangedSlot(qlonglong hSetId)
{
    emit hSetChanged(hSetId);
}

void HSetManagerI::_hSetRemovedSlot(qlonglong hSetId)
{
    emit hSetRemoved(hSetId);
}

} // namespace Korrin
