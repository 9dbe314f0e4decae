/*
 * Keeps a readable copy of one live entity's status, entry id and descriptive texts, and signals
 * changes to subscribers. Updates come in through setStatus and setEntry, while the remote getters
 * hand the values out after a rights check. Both sides meet under the platform's mutex, which
 * guards the stored values.
 */
#include <localmaster/entity/EntityInfoI.h>

#include <localmaster/core/Platform.h>

#include <QLoggingCategory>
#include <QMutexLocker>

namespace LocalMaster
{

Q_LOGGING_CATEGORY(lcEntityInfo, "localmaster.entity.info")

EntityInfoI::EntityInfoI(Platform& platform, Ice::Long entityId, const Vsr::EntityEntryPtr& entry) :
    _platform(platform), _entityId(entityId), _entryId(entry ? entry->id : 0), _data(dataOf(entry))
{
}

void EntityInfoI::connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                          const Ice::Current& current)
{
    if (!_readable(current)) {
        qCWarning(lcEntityInfo) << "connect: permission denied for" << signal.c_str() << "on entity" << _entityId;
        return;
    }
    _Vsr_EntityInfo::connect(forwarder, signal, current);
}

Vsr::Status EntityInfoI::getStatus(const Ice::Current& current)
{
    // The right is checked before the mutex is taken. A refused caller gets UNKNOWN, which differs
    // from the UNDEFINED that a new object starts with.
    if (!_readable(current)) {
        return Vsr::UNKNOWN;
    }
    QMutexLocker locker(&_platform.mutex());
    return _status;
}

Ice::Long EntityInfoI::entryId(const Ice::Current& current)
{
    if (!_readable(current)) {
        return 0;
    }
    QMutexLocker locker(&_platform.mutex());
    return _entryId;
}

Vsr::EntityInfoData EntityInfoI::infoData(const Ice::Current& current)
{
    if (!_readable(current)) {
        return Vsr::EntityInfoData();
    }
    QMutexLocker locker(&_platform.mutex());
    return _data;
}

void EntityInfoI::setStatus(Vsr::Status status, Ice::Long index)
{
    QMutexLocker locker(&_platform.mutex());
    // Late or repeated changes are dropped: after index 5, an update with 4 or 5 alters nothing.
    // The stored index starts at 0, so the first change needs at least 1.
    if (index <= _statusIndex) {
        return;
    }
    _status = status;
    _statusIndex = index;
    emit statusChanged(static_cast<Ice::Int>(status), index);
}

void EntityInfoI::setEntry(const Vsr::EntityEntryPtr& entry)
{
    const Vsr::EntityInfoData data = dataOf(entry);
    QMutexLocker locker(&_platform.mutex());
    if (data.name == _data.name && data.toolTip == _data.toolTip && data.entryType == _data.entryType
        && data.subType == _data.subType) {
        return;
    }
    _data = data;
    emit entryChanged(data);
}

bool EntityInfoI::_readable(const Ice::Current& current) const
{
    return _platform.entityAllows(current, _entityId, QStringLiteral("veslora.entityentry.read"));
}

Vsr::EntityInfoData EntityInfoI::dataOf(const Vsr::EntityEntryPtr& entry)
{
    Vsr::EntityInfoData data;
    if (!entry) {
        return data;
    }
    data.name = entry->name;
    // An entity named web1 with an empty description gets web1 as its tool tip, so the tool tip is
    // blank only when both texts are.
    data.toolTip = entry->description.isEmpty() ? entry->name : entry->description;
    data.entryType = QString::fromStdString(entry->ice_id());
    if (Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry)) {
        data.subType = domain->domainType;
    }
    return data;
}

} // namespace LocalMaster
