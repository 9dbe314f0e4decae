/*
 * Keeps raw EntityInfo pointers in one hash keyed by entity id, for lookup, insertion and removal
 * with a signal.
 */
#include <libvsrclient/EntityInfoHash.h>

#include <libvsrclient/EntityInfo.h>

#include <QDebug>

namespace VsrClient
{

EntityInfoHash::EntityInfoHash(QObject* parent)
    : QObject(parent)
    , d(new EntityInfoHashPrivate)
{
}

EntityInfoHash::~EntityInfoHash()
{
    qDeleteAll(d->entityInfos);
    delete d;
}

EntityInfo* EntityInfoHash::entityInfo(qlonglong entityId) const
{
    return d->entityInfos.value(entityId, nullptr);
}

bool EntityInfoHash::contains(qlonglong entityId) const
{
    return d->entityInfos.contains(entityId);
}

void EntityInfoHash::_addEntityInfo(EntityInfo* entityInfo)
{
    // The key is read once, here, so load() must have set the id before; until then it is 0.
    const qlonglong entityId = entityInfo->entityId();
    if (d->entityInfos.contains(entityId)) {
        qWarning() << tr("EntityInfo for entity with Id %1 already in cache").arg(entityId);
        return;
    }
    d->entityInfos.insert(entityId, entityInfo);
}

void EntityInfoHash::_removeEntityInfo(qlonglong entityId)
{
    if (d->entityInfos.isEmpty())
        return;
    // The signal follows the removal, so a slot that looks the id up gets nullptr; an unknown id
    // emits nothing.
    if (d->entityInfos.remove(entityId) > 0)
        Q_EMIT entityInfoRemoved(entityId);
}

} // namespace VsrClient
