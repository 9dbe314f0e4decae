/*
 * Keeps one entry's status in step with the platform through a chain of asynchronous calls. The
 * constructor asks the topology manager for the entity information object, whose arrival starts a
 * status query and a subscription to pushes. The query's answer and the pushes both end in
 * applyStatus, which writes the entry and then signals; the stamp of the last push decides which
 * may still write.
 */
#include <libvsrclient/EntityEntryInfoUpdater.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <QtIce/QIceObjectProxy.h>

namespace VsrClient
{

EntityEntryInfoUpdaterPrivate::EntityEntryInfoUpdaterPrivate(
    EntityEntry* entry, const QSharedPointer<Vsr::ProxyTopologyManager>& topologyManager)
    : entry(entry)
    , topologyManager(topologyManager)
    , lastStamp(0)
{
}

EntityEntryInfoUpdaterPrivate::~EntityEntryInfoUpdaterPrivate() = default;

EntityEntryInfoUpdater::EntityEntryInfoUpdater(VsrClient::EntityEntry* entry,
                                               QSharedPointer<Vsr::ProxyTopologyManager> topologyManager,
                                               QObject* parent)
    : QObject(parent)
    , d(new EntityEntryInfoUpdaterPrivate(entry, topologyManager))
{
    // With either one null nothing is requested, and the updater stays idle.
    if (entry && topologyManager)
        topologyManager->begin_getEntityInfo(entry->id(), this, &EntityEntryInfoUpdater::_getEntityInfoSlot);
}

EntityEntryInfoUpdater::~EntityEntryInfoUpdater()
{
    delete d;
}

void EntityEntryInfoUpdater::_getEntityInfoSlot(::Vsr::EntityInfoPrx entityInfo)
{
    if (!entityInfo)
        return;
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    if (!accessor)
        return;
    d->entityInfo = QSharedPointer<Vsr::ProxyEntityInfo>(
        new Vsr::ProxyEntityInfo(entityInfo, accessor->objectAdapter()), deleteQIceObjectProxy);
    d->entityInfo->begin_getStatus(this, &EntityEntryInfoUpdater::_getStatusSlot);
    connect(d->entityInfo.data(), &Vsr::ProxyEntityInfo::statusChanged, this,
            &EntityEntryInfoUpdater::_statusChangedSlot);
}

void EntityEntryInfoUpdater::_statusChangedSlot(Ice::Int status, Ice::Long stamp)
{
    // Pushes may overtake each other: only a newer stamp counts.
    if (static_cast<qint64>(stamp) <= d->lastStamp)
        return;
    // If stamps 5, 7, 6 arrive, 5 and 7 are applied and 6 is dropped, as a second 7 would be.
    d->lastStamp = stamp;
    applyStatus(status);
}

void EntityEntryInfoUpdater::_getStatusSlot(::Vsr::Status status)
{
    // An answer that arrives after a push is older than what the push said.
    if (d->lastStamp != 0)
        return;
    // The stamp stays 0 here, so a later push with a positive stamp still replaces this answer.
    applyStatus(static_cast<int>(status));
}

void EntityEntryInfoUpdater::applyStatus(int status)
{
    if (!d->entry)
        return;
    // Written before the signal, which carries only the id; it is emitted even if the status is
    // unchanged.
    d->entry->setEntityStatus(status);
    Q_EMIT statusChanged(d->entry->id());
}

} // namespace VsrClient
