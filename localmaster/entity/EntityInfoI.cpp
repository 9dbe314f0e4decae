#include <localmaster/entity/EntityInfoI.h>

#include <localmaster/core/Platform.h>

#include <QMutexLocker>

namespace LocalMaster
{

EntityInfoI::EntityInfoI(Platform& platform, const Vsr::EntityEntryPtr& entry) :
    _platform(platform), _entryId(entry ? entry->id : 0), _data(dataOf(entry))
{
}

Vsr::Status EntityInfoI::getStatus(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    return _status;
}

Ice::Long EntityInfoI::entryId(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    return _entryId;
}

Vsr::EntityInfoData EntityInfoI::infoData(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    return _data;
}

void EntityInfoI::setStatus(Vsr::Status status, Ice::Long index)
{
    QMutexLocker locker(&_platform.mutex());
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

Vsr::EntityInfoData EntityInfoI::dataOf(const Vsr::EntityEntryPtr& entry)
{
    Vsr::EntityInfoData data;
    if (!entry) {
        return data;
    }
    data.name = entry->name;
    data.toolTip = entry->description.isEmpty() ? entry->name : entry->description;
    data.entryType = QString::fromStdString(entry->ice_id());
    if (Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry)) {
        data.subType = domain->domainType;
    }
    return data;
}

} // namespace LocalMaster
