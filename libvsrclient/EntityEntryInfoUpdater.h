#ifndef VSRCLIENT_ENTITYENTRYINFOUPDATER_H
#define VSRCLIENT_ENTITYENTRYINFOUPDATER_H

#include <common/entity.h>
#include <common/proxies_entityinfo.h>
#include <common/proxies_topologymanager.h>

#include <QObject>
#include <QSharedPointer>

namespace VsrClient
{

class EntityEntry;

class EntityEntryInfoUpdaterPrivate
{
public:
    EntityEntryInfoUpdaterPrivate(EntityEntry* entry,
                                  const QSharedPointer<Vsr::ProxyTopologyManager>& topologyManager);
    virtual ~EntityEntryInfoUpdaterPrivate();

    // Not owned.
    EntityEntry* entry;
    QSharedPointer<Vsr::ProxyEntityInfo> entityInfo;
    QSharedPointer<Vsr::ProxyTopologyManager> topologyManager;
    // Stamp of the last status applied from a push; 0 until one is.
    qint64 lastStamp;
};

// Follows the live status of the entity made from one entity entry, through
// the platform's entity information object, and writes it into the entry.
class EntityEntryInfoUpdater : public QObject
{
    Q_OBJECT

public:
    // Asks the topology manager for the entry's entity information at once.
    EntityEntryInfoUpdater(VsrClient::EntityEntry* entry,
                           QSharedPointer<Vsr::ProxyTopologyManager> topologyManager,
                           QObject* parent);
    ~EntityEntryInfoUpdater() override;

Q_SIGNALS:
    // The entry's live status was written.
    void statusChanged(qlonglong entryID);

public Q_SLOTS:
    void _getEntityInfoSlot(::Vsr::EntityInfoPrx entityInfo);
    void _statusChangedSlot(Ice::Int status, Ice::Long stamp);
    void _getStatusSlot(::Vsr::Status status);

private:
    void applyStatus(int status);

    EntityEntryInfoUpdaterPrivate* const d;
    Q_DISABLE_COPY(EntityEntryInfoUpdater)
};

} // namespace VsrClient

#endif // VSRCLIENT_ENTITYENTRYINFOUPDATER_H
